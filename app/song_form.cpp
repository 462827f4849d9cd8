#include "app/song_form.h"

#include <filesystem>
#include <system_error>

#include "views/event_list.h"
#include "views/load_report.h"
#include "views/pattern_view.h"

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

}  // namespace son
