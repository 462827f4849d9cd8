#include "app/song_form.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "views/event_list.h"
#include "views/load_report.h"
#include "views/pattern_view.h"

namespace son {

SongForm::SongForm() {
    driveList.onChange = [this] { folderList.setPath(driveList.drive()); };
    folderList.onChange = [this] { fileList.setPath(folderList.path(), folderList.fileNames()); };
    fileList.onClick = [this] { load(tk::joinPath(folderList.path(), fileList.fileName())); };
    arrangementList.onClick = [this](int row) { chooseEntry(row); };
    slotList.onClick = [this](int row) { chooseSlot(row); };
    eventList.onClick = [this](int row) { chooseEvent(row); };
    noteOffCheck.onClick = [this](bool ticked) { showNoteOffs(ticked); };
    nextPageButton.onClick = [this] { onNextPageClicked(); };
    previousPageButton.onClick = [this] { onPreviousPageClicked(); };
    reloadButton.onClick = [this] { reload(); };
    showBytesButton.onClick = [this] { openBytes(refusedPath_); };
    differenceList.onClick = [this](int row) { chooseDifference(row); };
}

void SongForm::start() {
    folderList.setPath(tk::startFolder());
}

namespace {

// What the next file shown keeps of the state: how events are listed and the music plays, and a
// search of the views, which goes on in any song.
ViewerState carriedOver(const ViewerState& state) {
    ViewerState next;
    next.noteOffs = state.noteOffs;
    next.playing = state.playing;
    if (state.search != ViewerState::Search::views) return next;
    next.search = state.search;
    next.query = state.query;
    next.lastFound = state.lastFound;
    return next;
}

// The absolute form of a path, without "." and ".." steps and without a separator at the end.
OrRefusal<std::filesystem::path> absolutePath(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error).lexically_normal();
    if (error) return Refusal{path, "cannot be found: " + error.message()};
    if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
    return absolute;
}

}  // namespace

// The chooser follows first, so that the load marks the name it shows as loaded or refused.
void SongForm::openSong(const std::string& path) {
    auto absolute = absolutePath(path);
    if (auto* refusal = std::get_if<Refusal>(&absolute)) return refuse(*refusal);
    const auto& song = std::get<std::filesystem::path>(absolute);
    const std::string folder = song.parent_path().string();
    driveList.follow(folder);
    folderList.setPath(folder);
    fileList.follow(song.filename().string());
    load(song.string());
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

void SongForm::onFolderContentsChanged() {
    folderList.relist();
    fileList.relist(folderList.fileNames());
    checkSongOnDisk();
}

void SongForm::checkSongOnDisk() {
    if (!shown_ || state_.changedOnDisk || !shown_->changedOnDisk()) return;
    state_.changedOnDisk = true;
    reloadButton.setEnabled(true);
    statusLine.show(quotedName(shown_->path()) + " changed on disk", tk::StatusLine::Kind::warning);
}

// A file shown as bytes is read again as bytes: it may load as a song now, which a click on it
// shows.
void SongForm::reload() {
    if (!shown_) return;
    // A copy: the load replaces the file that holds the path.
    const std::string path = shown_->path();
    if (song()) return load(path);
    openBytes(path);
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
    show(std::make_shared<const ShownFile>(std::move(std::get<CheckedSong>(read))));
    const CheckedSong& song = this->song()->song();
    const SongTables& tables = this->song()->tables();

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

    // Entry 1 is shown; a song without entries has only row 0.
    chooseEntry(song.arrangeCount() >= 1 ? 1 : 0);
    showFirstMap();
}

void SongForm::openBytes(const std::string& path) {
    auto read = ShownFile::readBytes(path);
    if (auto* refusal = std::get_if<Refusal>(&read)) return refuse(*refusal);
    show(std::move(std::get<std::shared_ptr<const ShownFile>>(read)));
    const std::optional<Refusal>& fault = shown_->fault();
    songPathLabel.setCaption(shown_->path());
    emptySongViews(fault ? quotedName(path) + " is no song that loads: " + fault->reason +
                               ". Its bytes are shown as they are, their fields named as far as the layout can be followed."
                         : quotedName(path) + " is shown as its bytes, their fields named by the song's layout.");
    const std::optional<std::int64_t> at = shown_->faultPosition();
    if (at) {
        showPageMarking(*at, *at);
    } else {
        showPage(1);
    }
    if (fault) {
        statusLine.show(fault->reason + (at ? "; the fault is marked: " + shown_->fields().nameOf(*at) : std::string()),
                        tk::StatusLine::Kind::error);
    } else {
        statusLine.clear();
    }
}

// A file shown afresh: nothing chosen in it yet but how events are listed, and what belonged to
// the file shown before goes: its searches, its comparison, its mark and the offers to reload it
// or show its bytes.
void SongForm::show(std::shared_ptr<const ShownFile> file) {
    shown_ = std::move(file);
    state_ = carriedOver(state_);
    hitMarks.clear();
    differenceList.setRows({});
    differenceMarks.clear();
    reloadButton.setEnabled(false);
    showBytesButton.setEnabled(false);
    byteMark.clear();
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
    eventList.setRows({});
    eventListHint.setCaption("no song is loaded: the file is shown as its bytes");
    pianoRoll.show({});
    rollMark.show({});
}

std::span<const std::uint8_t> SongForm::shownBytes() const { return shown_ ? shown_->bytes() : std::span<const std::uint8_t>{}; }

int SongForm::trackOfSlot(int slot) const {
    if (!song() || state_.entry < 0) return 0;
    return son::trackOfSlot(song()->tables(), state_.entry, slot);
}

bool SongForm::slotFlagged(int slot) const { return song() && state_.entry >= 0 && slotFlagOf(song()->tables(), state_.entry, slot); }

// A new entry shows its pattern with no slot chosen, so the event list waits for a slot: it never
// shows a track of another pattern, whatever opened the song.
void SongForm::chooseEntry(int row) {
    if (!song() || row < 0 || row >= arrangementList.listCount()) return;
    arrangementList.select(row);
    showPattern(patternOf(song()->tables(), row), row);
    listNoTrack("choose a slot to list its track");
    markFollows(RecordList::entry, row);
}

void SongForm::chooseSlot(int row) { showSlot(row, false); }

// A slot chosen: its track listed, and the roll showing that track alone or the pattern with the
// slot in focus.
void SongForm::showSlot(int row, bool rollShowsPattern) {
    // No arrangement entry chosen: no pattern to take a track from.
    if (!song() || state_.entry < 0 || row < 0 || row >= slotList.listCount()) return;
    state_.slot = row;
    slotList.select(row);
    const int track = trackOfSlot(row + 1);
    const bool held = holdsTrack(song()->tables(), track);
    const std::string noTrack = "slot " + std::to_string(row + 1) + " plays no track of this song";
    showEvents(track);
    state_.rollShowsPattern = rollShowsPattern;
    showRoll();
    eventListHint.setCaption(held ? "" : noTrack);
    // A note of an earlier slot goes; a refusal stays until the next load or refusal.
    if (!held) {
        statusLine.show(noTrack, tk::StatusLine::Kind::note);
    } else {
        statusLine.replaceNote("");
    }
    markFollows(RecordList::slot, row);
}

void SongForm::chooseEvent(int row) {
    if (!song() || row < 0 || row >= static_cast<int>(state_.listedEvents.size())) return;
    state_.eventRow = row;
    eventList.select(row);
    markFollows(RecordList::event, row);
    rollMark.show({state_.track, state_.listedEvents[static_cast<std::size_t>(row)]});
}

// The chosen slot's track is listed again; with no slot chosen there is nothing to list.
void SongForm::showNoteOffs(bool shown) {
    state_.noteOffs = shown;
    noteOffCheck.setValue(shown ? 1 : 0);
    if (song() && state_.track != ViewerState::none && state_.track < song()->tables().trackCount) {
        showEvents(state_.track);
        dropMark(RecordList::event);
    }
}

void SongForm::applyTrackSettings(bool applied) {
    state_.playing = applied ? Playing::asPlayed : Playing::asStored;
    showRoll();
}

// The roll: the chosen entry's pattern (the chosen slot in focus), or the chosen slot's track
// alone, as the music plays; nothing for a slot that plays no track of the song.
void SongForm::showRoll() {
    if (!song() || state_.entry < 0) return;
    const SongTables& tables = song()->tables();
    const int slot = state_.slot + 1;
    if (state_.rollShowsPattern) return pianoRoll.show(roll::patternContent(tables, state_.entry, state_.playing, std::max(slot, 0)));
    const bool held = holdsTrack(tables, trackOfSlot(slot));
    pianoRoll.show(held ? roll::trackContent(tables, slotPart(tables, state_.entry, slot, state_.playing), slot) : roll::Content{});
}

void SongForm::listNoTrack(const std::string& hint) {
    state_.track = ViewerState::none;
    state_.eventRow = ViewerState::none;
    state_.listedEvents.clear();
    eventList.clear();
    eventListHint.setCaption(hint);
}

// The pages after and before the map's start, wherever the map starts.
void SongForm::onNextPageClicked() {
    if (shown_) showPage(pageAfter(state_.mapStart));
}

void SongForm::onPreviousPageClicked() {
    if (shown_ && state_.mapStart > 1) showPage(pageBefore(state_.mapStart));
}

void SongForm::showPattern(int pattern, int entry) {
    if (!song()) return;
    state_.entry = entry;
    state_.slot = ViewerState::none;
    state_.rollShowsPattern = true;
    PatternView view = patternView(song()->tables(), pattern, entry);
    patternNumberBox.setText(std::move(view.number));
    patternNameBox.setText(std::move(view.name));
    patternInfoList.setRows(std::move(view.infoRows));
    slotList.setRows(std::move(view.slotRows));
    showRoll();
    rollMark.show({});
}

void SongForm::showEvents(int track) {
    if (!song()) return;
    state_.track = track;
    state_.eventRow = ViewerState::none;
    ListedEvents listed = listEvents(song()->tables(), track, state_.noteOffs);
    state_.listedEvents = std::move(listed.events);
    eventList.setRows(std::move(listed.rows));
    rollMark.show({});
}

void SongForm::showBytes(std::int64_t start) {
    if (shown_) drawMap(mapView(shownBytes(), start, state_.page));
}

// The first map starts at the first text block: the song's own words are what a reader
// recognises first.
void SongForm::showFirstMap() {
    if (song()) showMap(layout::textBlockPos(song()->song().arrangeCount()), 0);
}

void SongForm::showLastPage() {
    if (shown_) showPage(pageCount(shownLength()));
}

void SongForm::showPage(std::int64_t page) { showMap(pageStart(page), page); }

void SongForm::showMap(std::int64_t start, std::int64_t page) {
    state_.page = page;
    MapView view = mapView(shownBytes(), start, page);
    pageCaptionLabel.setCaption(view.pageCaption);
    nextPageButton.setEnabled(view.nextPage);
    previousPageButton.setEnabled(view.previousPage);
    drawMap(std::move(view));
}

// The map and the captions that follow it; the page caption and the buttons stay.
void SongForm::drawMap(MapView view) {
    state_.mapStart = view.map.start();
    startCaptionLabel.setCaption(view.startCaption);
    textCaptionLabel.setCaption(view.textCaption);
    byteMap.show(std::move(view.map));
}

}  // namespace son
