#include "app/song_form.h"

#include <algorithm>
#include <limits>
#include <filesystem>
#include <system_error>

#include "midi/midi_export.h"
#include "output/save_file.h"
#include "song/checked_song.h"
#include "song/name_text.h"
#include "song/position_text.h"
#include "song/song_file.h"
#include "song/song_layout.h"
#include "song/song_load.h"
#include "song/song_records.h"
#include "views/hex_rows.h"
#include "views/event_list.h"
#include "views/load_report.h"
#include "views/pattern_view.h"
#include "views/shown_text.h"

namespace son {

SongForm::SongForm() {
    driveList.onChange = [this] { onDriveChanged(); };
    folderList.onChange = [this] { onFolderChanged(); };
    fileList.onClick = [this] { onFileClicked(); };
    arrangementList.onClick = [this] { onEntryClicked(); };
    slotList.onClick = [this] { onSlotClicked(); };
    eventList.onClick = [this] { onEventClicked(); };
    noteOffCheck.onClick = [this] { onNoteOffClicked(); };
    nextPageButton.onClick = [this] { onNextPageClicked(); };
    previousPageButton.onClick = [this] { onPreviousPageClicked(); };
    reloadButton.onClick = [this] { reload(); };
    showBytesButton.onClick = [this] { openBytes(refusedPath_); };
    differenceList.onClick = [this] { onDifferenceClicked(); };
}

void SongForm::start() {
    folderList.setPath(tk::startFolder());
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
    checkSongOnDisk();
}

void SongForm::checkSongOnDisk() {
    const bool changed = song_ ? song_->changedOnDisk() : raw_ && raw_->changedOnDisk();
    if (reloadButton.enabled() || !changed) return;
    reloadButton.setEnabled(true);
    statusLine.show(quotedName(song_ ? song_->path() : raw_->path()) + " changed on disk", tk::StatusLine::Kind::warning);
}

void SongForm::onFileClicked() { load(tk::joinPath(folderList.path(), fileList.fileName())); }

// A file shown as bytes is read again as bytes: it may load as a song now, which a click on it
// shows.
void SongForm::reload() {
    // A copy: the load replaces the song that holds the path.
    if (song_) load(std::string(song_->path()));
    if (raw_) openBytes(std::string(raw_->path()));
}

// The load. The whole file is read and checked first, and every view of the song, each page of
// the map included, comes from those same bytes: a refused file changes nothing, neither the
// song nor any control, and a file changed on disk later cannot show beside what was read.
void SongForm::load(const std::string& path) {
    auto read = readSong(path);
    if (auto* refusal = std::get_if<Refusal>(&read)) {
        refuse(*refusal);
        // A file that can be read can be shown as its bytes.
        if (FileStamp::of(path) && !SongFile::refuseSpecial(path)) {
            refusedPath_ = path;
            showBytesButton.setEnabled(true);
        }
        return;
    }
    raw_.reset();
    song_ = std::make_unique<OpenSong>(std::move(std::get<CheckedSong>(read)));
    forgetShownFile();
    const CheckedSong& song = song_->song();
    const SongTables& tables = song_->tables();

    const LoadTexts texts = loadTexts(tables, song);
    statusLine.clear();
    if (tk::joinPath(fileList.path(), fileList.fileName()) == path) fileList.markLoaded(fileList.fileName(), !song.warnings().empty());
    for (const LoadWarning& warning : song.warnings()) {
        statusLine.show(warning.message(), tk::StatusLine::Kind::warning);
        if (onWarning) onWarning(warning);
    }
    songPathLabel.setCaption(tables.songPath);
    pageCaptionLabel.setCaption("");
    channelCaptionLabel.setCaption(texts.channelCaption);
    reportBox.setText(texts.report);
    arrangementList.setRows(texts.arrangeRows);

    // Entry 1 is shown (its click shows its pattern); a song without entries has only row 0.
    arrangementList.setListIndex(song.arrangeCount() >= 1 ? 1 : 0);
    showFirstMap();
}

void SongForm::openBytes(const std::string& path) {
    auto read = RawFile::read(path);
    if (auto* refusal = std::get_if<Refusal>(&read)) return refuse(*refusal);
    song_.reset();
    raw_ = std::move(std::get<std::unique_ptr<RawFile>>(read));
    forgetShownFile();
    const std::optional<Refusal>& fault = raw_->fault();
    songPathLabel.setCaption(raw_->path());
    emptySongViews(fault ? quotedName(path) + " is no song that loads: " + fault->reason +
                               ". Its bytes are shown as they are, their fields named as far as the layout can be followed."
                         : quotedName(path) + " is shown as its bytes, their fields named by the song's layout.");
    const std::optional<std::int64_t> at = raw_->faultPosition();
    if (at) {
        showPageMarking(*at, *at);
    } else {
        showPage(1);
    }
    if (fault) {
        statusLine.show(fault->reason + (at ? "; the fault is marked: " + raw_->fields().nameOf(*at) : std::string()),
                        tk::StatusLine::Kind::error);
    } else {
        statusLine.clear();
    }
}

// What belonged to the file shown before: its searches, its comparison, its mark and the offers
// to reload it or show its bytes.
void SongForm::forgetShownFile() {
    clearHits();
    clearDifferences();
    reloadButton.setEnabled(false);
    showBytesButton.setEnabled(false);
    byteMark.clear();
    marked_ = RecordList::none;
}

// The views of a song, empty, the report saying why.
void SongForm::emptySongViews(const std::string& why) {
    channelCaptionLabel.setCaption("");
    pageCaptionLabel.setCaption("");
    reportBox.setText(why);
    arrangementList.setRows({});
    patternNumberBox.setText("");
    patternNameBox.setText("");
    patternInfoList.setRows({});
    slotList.setRows({});
    listedEvents_.clear();
    eventList.setRows({});
    eventListHint.setCaption("no song is loaded: the file is shown as its bytes");
    pianoRoll.show({});
    rollMark.show({});
}

std::string SongForm::titleNote() const {
    if (!raw_) return {};
    return raw_->fault() ? "(refused)" : "(bytes)";
}

std::span<const std::uint8_t> SongForm::shownBytes() const {
    if (song_) return song_->bytes();
    if (raw_) return raw_->bytes();
    return {};
}

const FieldMap* SongForm::shownFields() const {
    if (song_) return &song_->fields();
    if (raw_) return &raw_->fields();
    return nullptr;
}

std::int64_t SongForm::shownLength() const { return static_cast<std::int64_t>(shownBytes().size()); }

std::int64_t SongForm::shownPage() const { return song_ ? song_->page() : raw_ ? raw_->page() : 0; }

void SongForm::turnTo(std::int64_t page) {
    if (song_) song_->turnTo(page);
    if (raw_) raw_->turnTo(page);
}

// A new entry shows its pattern with no slot chosen, so the event list waits for a slot: it never
// shows a track of another pattern, whatever opened the song.
void SongForm::onEntryClicked() {
    const int entry = arrangementList.listIndex();
    if (!song_ || entry < 0) return;
    showPattern(patternOf(song_->tables(), entry), entry);
    listNoTrack("choose a slot to list its track");
    markFollows(RecordList::entry, entry);
}

void SongForm::onSlotClicked() {
    const int row = slotList.listIndex();
    // No arrangement entry chosen: no pattern to take a track from.
    if (!song_ || arrangementList.listIndex() < 0 || row < 0) return;
    const int track = song_->trackOfSlot(row + 1);
    const bool held = holdsTrack(song_->tables(), track);
    const std::string noTrack = "slot " + std::to_string(row + 1) + " plays no track of this song";
    showEvents(track);
    pianoRoll.show(held ? roll::trackContent(song_->tables(), track, row + 1) : roll::Content{});
    eventListHint.setCaption(held ? "" : noTrack);
    // A note of an earlier slot goes; a refusal stays until the next load or refusal.
    if (!held) {
        statusLine.show(noTrack, tk::StatusLine::Kind::note);
    } else if (statusLine.kind() == tk::StatusLine::Kind::note) {
        statusLine.clear();
    }
    markFollows(RecordList::slot, row);
}

void SongForm::onEventClicked() {
    const int row = eventList.listIndex();
    if (!song_ || row < 0) return;
    markFollows(RecordList::event, row);
    rollMark.show({song_->track(), listedEvents_[static_cast<std::size_t>(row)]});
}

// The switch lists the chosen slot's track again; with no slot chosen there is nothing to list.
void SongForm::onNoteOffClicked() {
    if (song_ && song_->track() != OpenSong::noTrack && song_->track() < song_->tables().trackCount) {
        showEvents(song_->track());
        dropMark(RecordList::event);
    }
}

void SongForm::listNoTrack(const std::string& hint) {
    song_->chooseTrack(OpenSong::noTrack);
    listedEvents_.clear();
    eventList.clear();
    eventListHint.setCaption(hint);
}

// The pages after and before the map's start, wherever the map starts.
void SongForm::onNextPageClicked() {
    if (shownFields()) showPage(pageAfter(byteMap.content().start()));
}

void SongForm::onPreviousPageClicked() {
    if (shownFields() && byteMap.content().start() > 1) showPage(pageBefore(byteMap.content().start()));
}

void SongForm::showPattern(int pattern, int entry) {
    if (!song_) return;
    song_->chooseEntry(entry);
    PatternView view = patternView(song_->tables(), pattern, entry);
    patternNumberBox.setText(std::move(view.number));
    patternNameBox.setText(std::move(view.name));
    patternInfoList.setRows(std::move(view.infoRows));
    slotList.setRows(std::move(view.slotRows));
    pianoRoll.show(roll::patternContent(song_->tables(), entry));
    rollMark.show({});
}

void SongForm::showEvents(int track) {
    if (!song_) return;
    song_->chooseTrack(track);
    ListedEvents listed = listEvents(song_->tables(), track, noteOffCheck.value() == 1);
    listedEvents_ = std::move(listed.events);
    eventList.setRows(std::move(listed.rows));
    rollMark.show({});
}

void SongForm::showBytes(std::int64_t start) {
    if (shownFields()) drawMap(mapView(shownBytes(), start, shownPage()));
}

// The first map starts at the first text block: the song's own words are what a reader
// recognises first.
void SongForm::showFirstMap() {
    if (song_) showMap(layout::textBlockPos(song_->song().arrangeCount()), 0);
}

void SongForm::showLastPage() {
    if (shownFields()) showPage(pageCount(shownLength()));
}

void SongForm::showPage(std::int64_t page) { showMap(pageStart(page), page); }

void SongForm::showMap(std::int64_t start, std::int64_t page) {
    turnTo(page);
    MapView view = mapView(shownBytes(), start, page);
    pageCaptionLabel.setCaption(view.pageCaption);
    nextPageButton.setEnabled(view.nextPage);
    previousPageButton.setEnabled(view.previousPage);
    drawMap(std::move(view));
}

// The map and the captions that follow it; the page caption and the buttons stay.
void SongForm::drawMap(MapView view) {
    startCaptionLabel.setCaption(view.startCaption);
    textCaptionLabel.setCaption(view.textCaption);
    byteMap.show(std::move(view.map));
}

void SongForm::exportSlotTrack(int slot, const std::string& path) {
    if (!song_ || arrangementList.listIndex() < 0) return refuse({path, "no song is shown to export from"});
    const midi::MidiFile file = midi::exportTrack(song_->tables(), song_->trackOfSlot(slot));
    save(path, file.bytes, midi::reportText(file.report));
}

void SongForm::exportEntryPattern(int entry, const std::string& path) {
    if (!song_) return refuse({path, "no song is shown to export from"});
    const midi::MidiFile file = midi::exportPattern(song_->tables(), entry);
    save(path, file.bytes, midi::reportText(file.report));
}

void SongForm::save(const std::string& path, const std::vector<std::uint8_t>& bytes, const std::string& summary) {
    if (auto refusal = saveFile(path, bytes, song_->path())) return refuse(*refusal);
    statusLine.show(quotedName(path) + ": " + summary, tk::StatusLine::Kind::note);
}

std::string SongForm::songStem() const { return song_ ? std::filesystem::path(song_->path()).stem().string() : ""; }

std::string SongForm::slotExportName(int slot) const {
    if (!song_) return {};
    const int track = song_->trackOfSlot(slot);
    std::string name = unpadded(song_->tables().trackName[track]);
    // A name is bytes of the song: none of them may make a folder or end the file's name.
    std::replace(name.begin(), name.end(), '/', '-');
    std::replace(name.begin(), name.end(), '\0', '_');
    return songStem() + " slot " + std::to_string(slot) + (name.empty() ? "" : " " + name) + ".mid";
}

std::string SongForm::entryExportName(int entry) const {
    if (!song_) return {};
    return songStem() + " pattern " + std::to_string(patternOf(song_->tables(), entry)) + ".mid";
}

std::optional<FileRange> SongForm::entryRecord(int row) const {
    if (!song_) return std::nullopt;
    return song_->fields().entryRange(row);
}

std::optional<FileRange> SongForm::slotRecord(int row) const {
    if (!song_ || arrangementList.listIndex() < 0 || row < 0 || row >= layout::slotsPerPattern) return std::nullopt;
    return song_->fields().headerRange(song_->trackOfSlot(row + 1));
}

std::optional<FileRange> SongForm::eventRecord(int row) const {
    if (!song_ || row < 0 || row >= static_cast<int>(listedEvents_.size())) return std::nullopt;
    return song_->fields().eventRange(song_->track(), listedEvents_[static_cast<std::size_t>(row)]);
}

std::string SongForm::eventRowNote(int row) const {
    if (!song_ || row < 0 || row >= static_cast<int>(listedEvents_.size())) return {};
    const bool ends = decodeEvent(song_->tables(), song_->track(), listedEvents_[static_cast<std::size_t>(row)]).endMarker;
    return ends ? "the end marker: the track's events end here" : "";
}

void SongForm::showEntryRecord(int row) { showRecord(RecordList::entry, row); }

void SongForm::showSlotRecord(int row) { showRecord(RecordList::slot, row); }

void SongForm::showEventRecord(int row) { showRecord(RecordList::event, row); }

std::optional<FileRange> SongForm::recordOf(RecordList list, int row) const {
    if (list == RecordList::entry) return entryRecord(row);
    if (list == RecordList::slot) return slotRecord(row);
    return eventRecord(row);
}

void SongForm::showRecord(RecordList list, int row) {
    const std::optional<FileRange> range = recordOf(list, row);
    if (!range) {
        const std::string missing = list == RecordList::entry  ? "row " + std::to_string(row) + " shows no arrangement entry"
                                    : list == RecordList::slot ? "slot " + std::to_string(row + 1) + " plays no track of this song"
                                                               : "no event is listed in row " + std::to_string(row + 1);
        return statusLine.show(missing, tk::StatusLine::Kind::note);
    }
    showPageMarking(range->first, range->last);
    marked_ = list;
    if (statusLine.kind() == tk::StatusLine::Kind::note) statusLine.show(recordReadout(*range), tk::StatusLine::Kind::note);
}

void SongForm::markFollows(RecordList list, int row) {
    if (marked_ != list) return dropMark(static_cast<RecordList>(static_cast<int>(list) + 1));
    const std::optional<FileRange> range = recordOf(list, row);
    if (!range) return dropMark(list);
    showPageMarking(range->first, range->last);
    marked_ = list;
}

void SongForm::dropMark(RecordList from) {
    if (marked_ == RecordList::none || marked_ < from) return;
    byteMark.clear();
    marked_ = RecordList::none;
}

// The page that holds first, drawn anew, with first..last marked.
void SongForm::showPageMarking(std::int64_t first, std::int64_t last) {
    showPage(pageOf(first));
    byteMark.mark(first, last);
    marked_ = RecordList::none;
}

void SongForm::markBytes(std::int64_t first, std::int64_t last, std::int64_t at) {
    if (!shownFields() || first < 1 || last > shownLength() || first > last) return;
    if (byteMap.content().start() != pageStart(pageOf(at))) showPage(pageOf(at));
    byteMark.mark(first, last);
    marked_ = RecordList::none;
}

void SongForm::showRowOf(std::int64_t position) {
    const FieldMap* fields = shownFields();
    if (fields == nullptr || position < 1 || position > shownLength()) return;
    const FieldPlace place = fields->placeOf(position);
    const std::string name = fields->nameOf(position);
    if (!song_) return statusLine.show(name, tk::StatusLine::Kind::note);
    if (place.kind == RegionKind::arrangement) return arrangementList.setListIndex(place.record);
    if (place.kind != RegionKind::loadedTrack || place.event == 0) {
        return statusLine.show(name, tk::StatusLine::Kind::note);
    }
    for (int s = 1; arrangementList.listIndex() >= 0 && s <= layout::slotsPerPattern; ++s) {
        if (song_->trackOfSlot(s) != place.record) continue;
        slotList.setListIndex(s - 1);
        const auto row = std::find(listedEvents_.begin(), listedEvents_.end(), place.event);
        if (row != listedEvents_.end()) eventList.setListIndex(static_cast<int>(row - listedEvents_.begin()));
        return;
    }
    statusLine.show(name + "; no slot of the shown pattern plays track " + std::to_string(place.record),
                    tk::StatusLine::Kind::note);
}

void SongForm::chooseNote(int slot, int event) {
    if (!song_ || arrangementList.listIndex() < 0 || slot < 1 || slot > layout::slotsPerPattern) return;
    if (slotList.listIndex() != slot - 1) slotList.setListIndex(slot - 1);
    const auto row = std::find(listedEvents_.begin(), listedEvents_.end(), event);
    if (row == listedEvents_.end()) return;
    const int index = static_cast<int>(row - listedEvents_.begin());
    eventList.setListIndex(index);
    showEventRecord(index);
}

std::string SongForm::noteReadout(int slot, int track, int event) const {
    if (!song_ || !holdsTrack(song_->tables(), track) || event < 1 || event > storedEventCount(song_->tables(), track)) {
        return {};
    }
    return "slot " + std::to_string(slot) + ", track " + std::to_string(track) + ", event " + std::to_string(event) + ":" +
           eventRow(decodeEvent(song_->tables(), track, event));
}

std::optional<SongForm::Playable> SongForm::playable() const {
    const int entry = arrangementList.listIndex();
    if (!song_ || entry < 0) return std::nullopt;
    const SongTables& tables = song_->tables();
    const int slot = slotList.listIndex() + 1;
    if (slot >= 1) {
        const int track = song_->trackOfSlot(slot);
        if (!holdsTrack(tables, track)) return std::nullopt;
        return Playable{midi::performTrack(tables, track),
                        "slot " + std::to_string(slot) + ", track " + std::to_string(track) + ": " + unpadded(tables.trackName[track])};
    }
    const int pattern = patternOf(tables, entry);
    return Playable{midi::performPattern(tables, entry),
                    "pattern " + std::to_string(pattern) + ": " + unpadded(tables.patternName[pattern])};
}

int SongForm::eventRowAt(std::int32_t tick) const {
    if (!song_ || song_->track() == OpenSong::noTrack) return -1;
    int row = -1;
    std::int32_t latest = 0;
    for (std::size_t k = 0; k < listedEvents_.size(); ++k) {
        const DecodedEvent e = decodeEvent(song_->tables(), song_->track(), listedEvents_[k]);
        if (e.endMarker || e.ticks > tick || (row >= 0 && e.ticks < latest)) continue;
        row = static_cast<int>(k);
        latest = e.ticks;
    }
    return row;
}

// A page is "p" and its number; anything else is a position or an offset.
void SongForm::goTo(const std::string& where) {
    const bool page = !where.empty() && (where[0] == 'p' || where[0] == 'P');
    const std::string_view rest = page ? std::string_view(where).substr(1) : std::string_view(where);
    // Pages are counted in decimal only.
    const bool hexPage = page && rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X');
    const std::optional<std::int64_t> value = hexPage ? std::nullopt : readPosition(rest);
    if (!value || *value > std::numeric_limits<std::int32_t>::max() || !shownFields()) {
        return statusLine.show("\"" + where + "\" is no position (12345), offset (0x3038) or page (p12) of a song shown",
                               tk::StatusLine::Kind::error);
    }
    if (page) return showPage(*value);
    showPageMarking(*value, *value);
}

void SongForm::find(const std::string& text) {
    query_ = text;
    lastFound_.reset();
    search_ = Search::views;
    stepFound(1);
}

void SongForm::findNext() {
    if (search_ == Search::bytes && !hits_.empty()) return showHit((hitIndex_ + 1) % hits_.size());
    if (search_ == Search::views) stepFound(1);
}

void SongForm::findPrevious() {
    if (search_ == Search::bytes && !hits_.empty()) return showHit((hitIndex_ + hits_.size() - 1) % hits_.size());
    if (search_ == Search::views) stepFound(-1);
}

// The place after (step 1) or before (-1) the last one found, round from the ends.
void SongForm::stepFound(int step) {
    if (!song_ || query_.empty()) return;
    const std::vector<FoundPlace> found = findInSong(*song_, eventList.rows(), query_);
    const std::string quoted = "\"" + shownUtf8(query_, LineEnds::none) + "\"";
    if (found.empty()) {
        return statusLine.show(quoted + " is in no arrangement row, pattern or track name, listed event or text block",
                               tk::StatusLine::Kind::note);
    }
    auto next = found.begin();
    if (lastFound_ && step > 0) {
        next = std::find_if(found.begin(), found.end(), [&](const FoundPlace& place) { return place.key() > lastFound_->key(); });
        if (next == found.end()) next = found.begin();
    } else if (step < 0) {
        const auto before = std::find_if(found.rbegin(), found.rend(), [&](const FoundPlace& place) {
            return !lastFound_ || place.key() < lastFound_->key();
        });
        next = before == found.rend() ? std::prev(found.end()) : std::prev(before.base());
    }
    lastFound_ = *next;
    showFound(*next);
    statusLine.show(quoted + ": " + std::to_string(next - found.begin() + 1) + " of " + std::to_string(found.size()) +
                        ", " + placeWords(*next, *song_),
                    tk::StatusLine::Kind::note);
}

void SongForm::findInBytes(const std::string& pattern, bool hex) {
    if (std::unique_ptr<FormJob> job = findInBytesJob(pattern, hex)) job->runHere(*this);
}

std::unique_ptr<FormJob> SongForm::findInBytesJob(const std::string& pattern, bool hex) {
    const FieldMap* fields = shownFields();
    if (fields == nullptr) {
        statusLine.show("no file is shown to search", tk::StatusLine::Kind::note);
        return nullptr;
    }
    std::optional<std::vector<std::uint8_t>> bytes = hex ? hexPattern(pattern) : std::nullopt;
    if (hex && !bytes) {
        statusLine.show("\"" + shownUtf8(pattern, LineEnds::none) + "\" is no bytes in hex (3E 90)", tk::StatusLine::Kind::error);
        return nullptr;
    }
    if (pattern.empty()) {
        statusLine.show("nothing to find: type a text, a note name or bytes", tk::StatusLine::Kind::note);
        return nullptr;
    }
    const std::string query = hex ? hexCopy(*bytes) : "\"" + shownUtf8(pattern, LineEnds::none) + "\"";
    return byteSearchJob({keepShown(), shownBytes(), song_ ? &song_->tables() : nullptr, fields}, pattern, bytes, query);
}

void SongForm::takeByteHits(std::vector<Hit> hits, std::string query) {
    search_ = Search::bytes;
    hits_ = std::move(hits);
    hitQuery_ = std::move(query);
    std::vector<tk::PositionMarks::Stretch> stretches;
    stretches.reserve(hits_.size());
    for (const Hit& hit : hits_) stretches.push_back({hit.at.position, hit.at.position + hit.at.length - 1});
    hitMarks.mark(std::move(stretches));
    if (hits_.empty()) return statusLine.show(hitQuery_ + " is nowhere in the file", tk::StatusLine::Kind::note);
    // The first hit from the map's start on, else the first of all.
    const auto from = std::find_if(hits_.begin(), hits_.end(), [&](const Hit& h) { return h.at.position >= byteMap.content().start(); });
    showHit(from == hits_.end() ? 0 : static_cast<std::size_t>(from - hits_.begin()));
}

void SongForm::showHit(std::size_t index) {
    hitIndex_ = index;
    const Hit& hit = hits_[index];
    showPageMarking(hit.at.position, hit.at.position + hit.at.length - 1);
    statusLine.show(hitQuery_ + ": " + std::to_string(index + 1) + " of " + std::to_string(hits_.size()) + ", " +
                        positionText(hit.at.position) + ": " + shownFields()->nameOf(hit.at.position) + " (" +
                        hitKindWords(hit.kind) + ")",
                    tk::StatusLine::Kind::note);
}

void SongForm::compareWith(const std::string& path) {
    if (std::unique_ptr<FormJob> job = compareJob(path)) job->runHere(*this);
}

std::unique_ptr<FormJob> SongForm::compareJob(const std::string& path) {
    if (!shownFields()) {
        statusLine.show("no file is shown to compare", tk::StatusLine::Kind::note);
        return nullptr;
    }
    const SongShape& shape = song_ ? song_->song().shape() : raw_->shape();
    return comparisonJob({keepShown(), shownBytes(), song_ ? &song_->tables() : nullptr, shownFields()}, shape, path);
}

void SongForm::takeDifferences(std::vector<Difference> differences, const std::string& path, const std::string& broken) {
    differences_ = std::move(differences);
    std::vector<std::string> rows;
    std::vector<tk::PositionMarks::Stretch> stretches;
    for (const Difference& d : differences_) {
        rows.push_back(differenceText(d));
        if (d.first) stretches.push_back({d.first->range.first, d.first->range.last});
    }
    differenceList.setRows(std::move(rows));
    differenceMarks.mark(std::move(stretches));
    const std::string against = quotedName(path);
    if (differences_.empty()) return statusLine.show("the file holds the same as " + against + broken, tk::StatusLine::Kind::note);
    statusLine.show(std::to_string(differences_.size()) + (differences_.size() == 1 ? " difference" : " differences") + " from " +
                        against + broken + "; F6 goes to the next",
                    tk::StatusLine::Kind::note);
}

std::shared_ptr<const void> SongForm::keepShown() const {
    if (song_) return song_;
    return raw_;
}

// A difference's bytes in this file marked; one this file lacks says so.
void SongForm::onDifferenceClicked() {
    const int row = differenceList.listIndex();
    if (row < 0 || row >= static_cast<int>(differences_.size())) return;
    const Difference& d = differences_[static_cast<std::size_t>(row)];
    if (d.first) showPageMarking(d.first->range.first, d.first->range.last);
    statusLine.show(std::to_string(row + 1) + " of " + std::to_string(differences_.size()) + ": " + differenceText(d),
                    tk::StatusLine::Kind::note);
}

void SongForm::nextDifference() {
    const int count = differenceList.listCount();
    if (count > 0) differenceList.setListIndex((differenceList.listIndex() + 1) % count);
}

void SongForm::previousDifference() {
    const int count = differenceList.listCount();
    if (count > 0) differenceList.setListIndex(differenceList.listIndex() <= 0 ? count - 1 : differenceList.listIndex() - 1);
}

void SongForm::clearDifferences() {
    differences_.clear();
    differenceList.setRows({});
    differenceMarks.clear();
}

void SongForm::clearHits() {
    hits_.clear();
    hitMarks.clear();
    if (search_ == Search::bytes) search_ = Search::none;
}

void SongForm::showFound(const FoundPlace& place) {
    using Kind = FoundPlace::Kind;
    if (place.kind == Kind::entry || (place.kind == Kind::slot && arrangementList.listIndex() != place.entry)) {
        arrangementList.setListIndex(place.entry);
    }
    if (place.kind == Kind::slot) slotList.setListIndex(place.slot - 1);
    if (place.kind == Kind::event) eventList.setListIndex(place.row);
    if (place.kind == Kind::textBlock) {
        const std::int64_t first = layout::textBlockPos(song_->song().arrangeCount()) +
                                   std::int64_t{layout::textBlockLength} * (place.block - 1) + place.at;
        const auto length = std::min<std::int64_t>(static_cast<std::int64_t>(query_.size()), layout::textBlockLength - place.at);
        showPageMarking(first, first + length - 1);
    }
}

std::string SongForm::positionReadout(std::int64_t position) const {
    const FieldMap* fields = shownFields();
    if (fields == nullptr || position < 1 || position > shownLength()) return {};
    const std::uint8_t b = shownBytes()[static_cast<std::size_t>(position - 1)];
    const ByteLook& look = byteLook(b);
    std::string shownAs(1, look.ch);
    return positionText(position) + ": " + std::to_string(b) + " (0x" + hexText(b, 2) + ") shown as \"" + shownAs + "\", " + classWords(look.cls) + "; " +
           fields->nameOf(position);
}

std::string SongForm::recordReadout(const FileRange& range) const {
    const FieldMap* fields = shownFields();
    if (fields == nullptr || range.first < 1 || range.first > shownLength()) return {};
    std::string text = "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) + " (" +
                       fields->recordNameOf(range.first) + "):";
    for (std::int64_t pos = range.first; pos <= range.last && pos <= shownLength(); ++pos) {
        text += " " + hexText(shownBytes()[static_cast<std::size_t>(pos - 1)], 2);
    }
    return text;
}

void SongForm::refuse(const Refusal& refusal) {
    showBytesButton.setEnabled(false);
    statusLine.show(refusal.message(), tk::StatusLine::Kind::error);
    if (refusal.path == tk::joinPath(fileList.path(), fileList.fileName())) fileList.markRefused(fileList.fileName());
    if (onRefusal) onRefusal(refusal);
}

}  // namespace son
