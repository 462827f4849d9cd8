#include "app/song_form.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <filesystem>
#include <system_error>

#include "midi/midi_export.h"
#include "output/save_file.h"
#include "song/checked_song.h"
#include "song/name_text.h"
#include "song/song_file.h"
#include "song/song_layout.h"
#include "song/song_load.h"
#include "song/song_records.h"
#include "views/event_list.h"
#include "views/load_report.h"
#include "views/pattern_view.h"

namespace son {

SongForm::SongForm(SongTables& t) : tables(t) {
    driveList.onChange = [this] { onDriveChanged(); };
    folderList.onChange = [this] { onFolderChanged(); };
    fileList.onClick = [this] { onFileClicked(); };
    arrangementList.onClick = [this] { onEntryClicked(); };
    slotList.onClick = [this] { onSlotClicked(); };
    noteOffCheck.onClick = [this] { onNoteOffClicked(); };
    nextPageButton.onClick = [this] { onNextPageClicked(); };
    previousPageButton.onClick = [this] { onPreviousPageClicked(); };
}

void SongForm::start() {
    folderList.setPath(tk::startFolder());
    buildNoteNames(noteNames);
}

namespace {

// The absolute form of a path, without "." and ".." steps and without a separator at the end.
OrRefusal<std::filesystem::path> absolutePath(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    if (error) return Refusal{path, "cannot be found: " + error.message()};
    if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
    return absolute;
}

}  // namespace

void SongForm::openSong(const std::string& path) {
    auto absolute = absolutePath(path);
    if (auto* refusal = std::get_if<Refusal>(&absolute)) return refuse(*refusal);
    const auto& song = std::get<std::filesystem::path>(absolute);
    const std::string folder = song.parent_path().string();
    driveList.follow(folder);
    folderList.setPath(folder);
    fileList.setFileName(song.filename().string());
}

void SongForm::openPath(const std::string& path) {
    auto absolute = absolutePath(path);
    if (auto* refusal = std::get_if<Refusal>(&absolute)) return refuse(*refusal);
    const auto& target = std::get<std::filesystem::path>(absolute);
    std::error_code error;
    const auto status = std::filesystem::status(target, error);
    // A link that leads nowhere exists as a name: the load says why it cannot be read.
    if (error && !std::filesystem::is_symlink(std::filesystem::symlink_status(target, error))) {
        return refuse({path, "does not exist"});
    }
    if (!std::filesystem::is_directory(status)) return openSong(path);
    driveList.follow(target.string());
    folderList.setPath(target.string());
}

void SongForm::onDriveChanged() { folderList.setPath(driveList.drive()); }

void SongForm::onFolderChanged() { fileList.setPath(folderList.path(), folderList.fileNames()); }

void SongForm::onFolderContentsChanged() {
    folderList.relist();
    fileList.relist(folderList.fileNames());
}

// The load. The whole file is read and checked first, and every view of the load, the first byte
// map included, comes from those same bytes: a refused file changes nothing, neither the tables
// nor any control, and a file changed on disk meanwhile cannot split one load in two.
void SongForm::onFileClicked() {
    auto read = readSong(tk::joinPath(folderList.path(), fileList.fileName()));
    if (auto* refusal = std::get_if<Refusal>(&read)) return refuse(*refusal);
    shown_ = std::make_unique<const ShownSong>(std::move(std::get<CheckedSong>(read)));
    const CheckedSong& song = shown_->song;

    nextPageButton.setEnabled(false);
    previousPageButton.setEnabled(false);
    loadSong(tables, song);
    const LoadTexts texts = loadTexts(tables, song);
    // The event list showed a track of the song before; this song's tracks wait for a slot click.
    eventList.clear();
    listedEvents_.clear();
    byteMark.clear();
    statusLine.clear();
    if (fileList.path() == folderList.path()) fileList.markLoaded(fileList.fileName(), !song.warnings().empty());
    for (const LoadWarning& warning : song.warnings()) {
        statusLine.show(warning.message(), tk::StatusLine::Kind::warning);
        if (onWarning) onWarning(warning);
    }
    songPathLabel.setCaption(tables.songPath);
    pageCaptionLabel.setCaption("");
    channelCaptionLabel.setCaption(texts.channelCaption);
    reportBox.setText(texts.report);
    arrangementList.setRows(texts.arrangeRows);

    // Entry 1 is shown; a song without entries has only row 0 to show.
    const int entry = song.arrangeCount() >= 1 ? 1 : 0;
    arrangementList.setListIndex(entry);
    showPattern(tables.arrange[layout::entryField::pattern][entry], entry);
    // The first map starts at the first text block: the song's own words are what a reader
    // recognises first.
    firstMap_ = ByteMapModel::ofFile(song.bytes(), layout::textBlockPos(song.arrangeCount()));
    shownLength_ = song.length();
    showFirstMap();
}

void SongForm::onEntryClicked() {
    const int entry = arrangementList.listIndex();
    showPattern(tables.arrange[layout::entryField::pattern][entry], entry);
}

void SongForm::onSlotClicked() {
    const int slot = slotList.listIndex() + 1;
    const int entry = arrangementList.listIndex();
    if (entry < 0) return;  // no arrangement entry chosen: no pattern to take a track from
    tables.curTrack = static_cast<std::int16_t>(slotTrack(slot, entry));
    showEvents(tables.curTrack);
    // A note of an earlier slot goes; a refusal stays until the next load or refusal.
    if (!holdsTrack(tables, tables.curTrack)) {
        statusLine.show("slot " + std::to_string(slot) + " plays no track of this song", tk::StatusLine::Kind::note);
    } else if (statusLine.kind() == tk::StatusLine::Kind::note) {
        statusLine.clear();
    }
}

void SongForm::onNoteOffClicked() {
    if (tables.curTrack < tables.trackCount) showEvents(tables.curTrack);
}

void SongForm::onNextPageClicked() { showPage(tables.pageNo + 1); }

void SongForm::onPreviousPageClicked() { showPage(tables.pageNo > 1 ? tables.pageNo - 1 : tables.pageNo); }

void SongForm::showPattern(int pattern, int entry) {
    PatternView view = patternView(tables, pattern, entry);
    shownSlotFlags_ = view.slotFlags;
    patternNumberBox.setText(std::move(view.number));
    patternNameBox.setText(std::move(view.name));
    patternInfoList.setRows(std::move(view.infoRows));
    slotList.setRows(std::move(view.slotRows));
}

void SongForm::showEvents(int track) {
    ListedEvents listed = listEvents(tables, noteNames, track, noteOffCheck.value() == 1);
    listedEvents_ = std::move(listed.events);
    eventList.setRows(std::move(listed.rows));
}

// A file that cannot be read leaves the map and its captions as they were.
void SongForm::showBytes(std::int64_t start) {
    auto read = readKilobyte(tables.songPath, start);
    if (auto* refusal = std::get_if<Refusal>(&read)) return refuse(*refusal);
    drawMap(std::move(std::get<FileKilobyte>(read).map));
}

void SongForm::showFirstMap() {
    nextPageButton.setEnabled(false);
    previousPageButton.setEnabled(false);
    tables.pageNo = 0;
    pageCaptionLabel.setCaption("");
    drawMap(firstMap_);
    setPagingButtons(shownLength_);
}

void SongForm::showLastPage() {
    auto opened = SongFile::open(tables.songPath);
    if (auto* refusal = std::get_if<Refusal>(&opened)) return refuse(*refusal);
    showPage(pageCount(std::get<SongFile>(opened).length()));
}

// Paging reads the file anew. A page is read before anything changes, so an unreadable file
// keeps the page number, the map, its captions and the buttons as they were.
void SongForm::showPage(std::int64_t page) {
    auto read = readKilobyte(tables.songPath, pageStart(page));
    if (auto* refusal = std::get_if<Refusal>(&read)) return refuse(*refusal);
    FileKilobyte& kilobyte = std::get<FileKilobyte>(read);

    nextPageButton.setEnabled(false);
    previousPageButton.setEnabled(false);
    tables.pageNo = static_cast<std::int32_t>(page);
    shownLength_ = kilobyte.length;
    pageCaptionLabel.setCaption(pageCaption(kilobyte.length, page));
    drawMap(std::move(kilobyte.map));
    setPagingButtons(kilobyte.length);
}

void SongForm::drawMap(ByteMapModel map) {
    startCaptionLabel.setCaption(startCaption(map.start()));
    textCaptionLabel.setCaption(textRangeCaption(map));
    byteMap.show(std::move(map));
}

// "Next" while a later page exists, "Previous" from page 2 on.
void SongForm::setPagingButtons(std::int64_t length) {
    nextPageButton.setEnabled(tables.pageNo < pageCount(length));
    previousPageButton.setEnabled(tables.pageNo > 1);
}

void SongForm::exportSlotTrack(int slot, const std::string& path) {
    const int entry = arrangementList.listIndex();
    if (tables.songPath.empty() || entry < 0) return refuse({path, "no song is shown to export from"});
    const int track = slotTrack(slot, entry);
    const midi::MidiFile file = midi::exportTrack(tables, noteNames, track);
    save(path, file.bytes, midi::reportText(file.report));
}

void SongForm::exportEntryPattern(int entry, const std::string& path) {
    if (tables.songPath.empty()) return refuse({path, "no song is shown to export from"});
    const midi::MidiFile file = midi::exportPattern(tables, noteNames, entry);
    save(path, file.bytes, midi::reportText(file.report));
}

void SongForm::save(const std::string& path, const std::vector<std::uint8_t>& bytes, const std::string& summary) {
    if (auto refusal = saveFile(path, bytes, tables.songPath)) return refuse(*refusal);
    statusLine.show(quotedName(path) + ": " + summary, tk::StatusLine::Kind::note);
}

int SongForm::slotTrack(int slot, int entry) const {
    return tables.slotTrack[slot][tables.arrange[layout::entryField::pattern][entry]];
}

std::string SongForm::songStem() const { return std::filesystem::path(tables.songPath).stem().string(); }

std::string SongForm::slotExportName(int slot) const {
    const int entry = std::max(arrangementList.listIndex(), 0);
    const int track = slotTrack(slot, entry);
    std::string name = unpadded(tables.trackName[track]);
    // A name is bytes of the song: none of them may make a folder or end the file's name.
    std::replace(name.begin(), name.end(), '/', '-');
    std::replace(name.begin(), name.end(), '\0', '_');
    return songStem() + " slot " + std::to_string(slot) + (name.empty() ? "" : " " + name) + ".mid";
}

std::string SongForm::entryExportName(int entry) const {
    return songStem() + " pattern " + std::to_string(tables.arrange[layout::entryField::pattern][entry]) + ".mid";
}

namespace {

// The header of a track, as the file holds it: its header offset is 0-based.
FileRange headerRange(const SongTables& t, int track) {
    const std::int64_t first = std::int64_t{t.trackOffset[track]} + 1;
    return {first, first + layout::trackHeaderSize - 1};
}

}  // namespace

std::optional<FileRange> SongForm::entryRecord(int row) const {
    if (!shown_ || row < 1 || row > shown_->song.arrangeCount()) return std::nullopt;
    const std::int64_t first = layout::arrangePos + std::int64_t{layout::arrangeEntrySize} * (row - 1);
    return FileRange{first, first + layout::arrangeEntrySize - 1};
}

std::optional<FileRange> SongForm::slotRecord(int row) const {
    const int entry = arrangementList.listIndex();
    if (!shown_ || entry < 0 || row < 0 || row >= layout::slotsPerPattern) return std::nullopt;
    const int track = slotTrack(row + 1, entry);
    if (!holdsTrack(tables, track)) return std::nullopt;
    return headerRange(tables, track);
}

std::optional<FileRange> SongForm::eventRecord(int row) const {
    if (!shown_ || row < 0 || row >= static_cast<int>(listedEvents_.size()) || !holdsTrack(tables, tables.curTrack)) {
        return std::nullopt;
    }
    const std::int64_t first =
        headerRange(tables, tables.curTrack).last + 1 + std::int64_t{layout::eventSize} * (listedEvents_[static_cast<std::size_t>(row)] - 1);
    return FileRange{first, first + layout::eventSize - 1};
}

void SongForm::showEntryRecord(int row) { showRecord(entryRecord(row), "row " + std::to_string(row) + " shows no arrangement entry"); }

void SongForm::showSlotRecord(int row) {
    showRecord(slotRecord(row), "slot " + std::to_string(row + 1) + " plays no track of this song");
}

void SongForm::showEventRecord(int row) { showRecord(eventRecord(row), "no event is listed in row " + std::to_string(row + 1)); }

void SongForm::showRecord(const std::optional<FileRange>& range, const std::string& missing) {
    if (!range) return statusLine.show(missing, tk::StatusLine::Kind::note);
    showPageMarking(range->first, range->last);
    if (statusLine.kind() == tk::StatusLine::Kind::note) statusLine.show(recordReadout(*range), tk::StatusLine::Kind::note);
}

// The page that holds first, drawn anew, with first..last marked.
void SongForm::showPageMarking(std::int64_t first, std::int64_t last) {
    showPage((first - 1) / bytemap::pageSize + 1);
    if (tables.pageNo == (first - 1) / bytemap::pageSize + 1) byteMark.mark(first, last);
}

void SongForm::showRowOf(std::int64_t position) {
    if (!shown_ || position < 1 || position > shown_->song.length()) return;
    const FieldPlace place = shown_->fields.placeOf(position);
    const std::string name = shown_->fields.nameOf(position);
    if (place.kind == RegionKind::arrangement) return arrangementList.setListIndex(place.record);
    if (place.kind != RegionKind::loadedTrack || place.event == 0) {
        return statusLine.show(name, tk::StatusLine::Kind::note);
    }
    const int entry = arrangementList.listIndex();
    const int pattern = entry < 0 ? -1 : tables.arrange[layout::entryField::pattern][entry];
    for (int s = 1; pattern >= 0 && s <= layout::slotsPerPattern; ++s) {
        if (tables.slotTrack[s][pattern] != place.record) continue;
        slotList.setListIndex(s - 1);
        const auto row = std::find(listedEvents_.begin(), listedEvents_.end(), place.event);
        if (row != listedEvents_.end()) eventList.setListIndex(static_cast<int>(row - listedEvents_.begin()));
        return;
    }
    statusLine.show(name + "; no slot of the shown pattern plays track " + std::to_string(place.record),
                    tk::StatusLine::Kind::note);
}

void SongForm::goTo(const std::string& where) {
    std::int64_t value = 0;
    const bool page = !where.empty() && (where[0] == 'p' || where[0] == 'P');
    const bool hex = !page && where.size() > 2 && where[0] == '0' && (where[1] == 'x' || where[1] == 'X');
    const std::string digits = page ? where.substr(1) : hex ? where.substr(2) : where;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    const bool valid = !digits.empty() && error == std::errc() && end == digits.data() + digits.size() && value >= 1 &&
                       value <= std::numeric_limits<std::int32_t>::max();
    if (!valid || !shown_) {
        return statusLine.show("\"" + where + "\" is no position (12345 or 0x3039) or page (p12) of a song shown",
                               tk::StatusLine::Kind::error);
    }
    if (page) return showPage(value);
    showPageMarking(value, value);
}

std::string SongForm::positionReadout(std::int64_t position) const {
    if (!shown_ || position < 1 || position > shown_->song.length()) return {};
    const std::uint8_t b = shown_->song.at(position);
    const ByteLook& look = byteLook(b);
    std::string shownAs(1, look.ch);
    return "position " + std::to_string(position) + " (0x" + hexText(position, 4) + "): " + std::to_string(b) +
           " (0x" + hexText(b, 2) + ") shown as \"" + shownAs + "\", " + classWords(look.cls) + "; " +
           shown_->fields.nameOf(position);
}

std::string SongForm::recordReadout(const FileRange& range) const {
    if (!shown_) return {};
    std::string text = "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) + " (" +
                       shown_->fields.recordNameOf(range.first) + "):";
    for (std::int64_t pos = range.first; pos <= range.last && pos <= shown_->song.length(); ++pos) {
        text += " " + hexText(shown_->song.at(pos), 2);
    }
    return text;
}

void SongForm::refuse(const Refusal& refusal) {
    statusLine.show(refusal.message(), tk::StatusLine::Kind::error);
    if (refusal.path == tk::joinPath(fileList.path(), fileList.fileName())) fileList.markRefused(fileList.fileName());
    if (onRefusal) onRefusal(refusal);
}

}  // namespace son
