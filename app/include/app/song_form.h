// The one window of the viewer as plain C++: the shown file, the viewer's state beside it, and the
// controls that show both. Handlers change the state and show what follows from it; the Qt window
// renders the controls and forwards the user's events to the handlers; sondump and the tests
// drive the same handlers directly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "app/form_job.h"
#include "app/song_search.h"
#include "app/viewer_state.h"
#include "midi/midi_export.h"
#include "music/song_timeline.h"
#include "song/checked_song.h"
#include "song/file_range.h"
#include "song/shown_file.h"
#include "song/song_diff.h"
#include "song/refusal.h"
#include "toolkit/chooser.h"
#include "toolkit/controls.h"
#include "toolkit/picture.h"
#include "views/byte_hits.h"
#include "views/byte_map.h"
#include "text/field_text.h"
#include "views/piano_roll.h"

namespace son {

inline constexpr const char* patternColumnsCaption = "Track   Name     Inst.   Ch  Tp Vel Ghost";
// The help page of the side panel, built into the program.
inline constexpr const char* browserPage = "help_page.html";

class SongForm {
public:
    SongForm();
    SongForm(const SongForm&) = delete;
    SongForm& operator=(const SongForm&) = delete;

    // Start-up: the chooser at the start folder, the note names built.
    void start();
    // Opens a song by its path: the chooser follows it (its folder shown, its name selected in the
    // file list), and the song loads.
    void openSong(const std::string& path);
    // Opens a folder in the chooser, or a song as above. A path that does not exist is refused
    // and changes nothing.
    void openPath(const std::string& path);

    // Handlers, named for what they change: a row chosen in a list, by a click or by the program
    // (-1 for none where a list allows it), and what follows from it shown.
    void chooseEntry(int row);
    void chooseSlot(int row);
    void chooseEvent(int row);
    // Whether the event list shows NoteOffs: the chosen slot's track is listed again.
    void showNoteOffs(bool shown);
    // Whether the music plays as the sequencer plays it, with each track header's channel,
    // instrument, transpose and velocity, or as stored: the roll shows it, Play and the exports
    // take it.
    void applyTrackSettings(bool applied);
    void onNextPageClicked();
    void onPreviousPageClicked();
    // The shown folder changed on disk; so may have the song.
    void onFolderContentsChanged();
    // Whether the open song's file is still the one that was read; if not, the status line says
    // so once, and the reload button is offered until a load.
    void checkSongOnDisk();
    // Loads the open song's file again, with its check: a file that no longer loads is refused
    // and the song stays as it was.
    void reload();
    // Opens any file as its bytes, in place of the song: the map at the fault of a refused song,
    // marked and named, its fields named as far as its layout can be followed, and the other
    // views empty, saying why. Offered after a refusal as showBytesButton, for the file refused.
    void openBytes(const std::string& path);

    // The views, named for what they show.
    void showPattern(int pattern, int entry);
    void showEvents(int track);
    // The map of the kilobyte at a 1-based position of the song.
    void showBytes(std::int64_t start);
    // The map as the load showed it, with the paging started afresh.
    void showFirstMap();
    // The song's last page.
    void showLastPage();

    // The track of a slot (1..16) of the chosen arrangement entry, or of the pattern of an entry,
    // as a MIDI file at path; what the export wrote, or why it could not, shows in the status line.
    void exportSlotTrack(int slot, const std::string& path);
    void exportEntryPattern(int entry, const std::string& path);
    // The whole song along its arrangement, likewise; as a job, off the event thread (none
    // without a song), whose finish writes the file with takeExport.
    void exportWholeSong(const std::string& path);
    [[nodiscard]] std::unique_ptr<FormJob> songExportJob(const std::string& path) const;
    void takeExport(const std::string& path, const std::vector<std::uint8_t>& bytes, const std::string& summary);
    // File names for those exports: the song's name and the slot's track, or the entry's pattern;
    // the song's name alone.
    [[nodiscard]] std::string slotExportName(int slot) const;
    [[nodiscard]] std::string entryExportName(int entry) const;
    [[nodiscard]] std::string songExportName() const;

    // Linked views. The file range of the record a row shows: an arrangement row's entry, a slot
    // row's track header, an event row's event record; none for a row without one.
    [[nodiscard]] std::optional<FileRange> entryRecord(int row) const;
    [[nodiscard]] std::optional<FileRange> slotRecord(int row) const;
    [[nodiscard]] std::optional<FileRange> eventRecord(int row) const;
    // What an event row is beyond its text: the end marker's row says that the track ends there;
    // other rows say nothing.
    [[nodiscard]] std::string eventRowNote(int row) const;
    // A row's record drawn in the byte map and marked, with paging going on from there; a row
    // without one says so in the status line.
    void showEntryRecord(int row);
    void showSlotRecord(int row);
    void showEventRecord(int row);
    // The row that shows the record holding a position: the arrangement row, or the slot and the
    // event row of a track's event; else the status line names the field.
    void showRowOf(std::int64_t position);
    // Bytes first..last marked, as a selection of the hex view marks them, with the map at the
    // page that holds `at`.
    void markBytes(std::int64_t first, std::int64_t last, std::int64_t at);
    // "12345", "0x3049" or "p12": the map at that position (marked) or page.
    void goTo(const std::string& where);
    // Finds text in the song's arrangement rows, pattern and track names, shown event rows and
    // text blocks, and shows the first place that holds it; the status line says where, and how
    // many places hold it. findNext shows the place after the last one found, from the first
    // again after the last.
    void find(const std::string& text);
    void findNext();
    // Finds a text (in the song's 8-bit characters, also where only the low seven bits match),
    // a note name's Notes and NoteOffs, or with hex bytes written in hex ("3E 90"), in the bytes
    // of the file shown: every hit is marked in hitMarks, the first from the map's start on is
    // shown marked, and the status line says which of how many, where and in what field.
    // findNext and findPrevious go on through the hits of the last search, of either kind.
    void findInBytes(const std::string& pattern, bool hex);
    // The same as work that may run on another thread; none where the pattern is wrong or no
    // file is shown (the status line says so).
    [[nodiscard]] std::unique_ptr<FormJob> findInBytesJob(const std::string& pattern, bool hex);
    void findPrevious();
    // Compares the file shown with the file at path, field by field: the differences fill
    // differenceList, and every byte that differs is marked in differenceMarks; the status line
    // says how many differ, or that the two hold the same. A click on a difference shows its
    // bytes in this file marked; nextDifference and previousDifference go round the list.
    void compareWith(const std::string& path);
    [[nodiscard]] std::unique_ptr<FormJob> compareJob(const std::string& path);
    // Where the jobs' results land: a search's hits, named as the status line names the search,
    // and a comparison's differences from the file at path (broken says how it was compared
    // where it is no song that loads).
    void takeByteHits(std::vector<Hit> hits, std::string query);
    void takeDifferences(std::vector<Difference> differences, const std::string& path, const std::string& broken);
    // The file shown, song or bytes, kept alive for as long as whoever asks holds it; none
    // before the first load.
    [[nodiscard]] std::shared_ptr<const ShownFile> keepShown() const { return shown_; }
    void chooseDifference(int row);
    void nextDifference();
    void previousDifference();
    // A note of the piano roll chosen: its slot row and its event row chosen, as clicks on them
    // would, and its record shown in the map.
    void chooseNote(int slot, int event);
    // What a note of the roll is: its slot, track and event row.
    [[nodiscard]] std::string noteReadout(int slot, int track, int event) const;

    // What Play plays, as the MIDI export would write it: the chosen slot's track, or the shown
    // pattern while no slot is chosen; none without a chosen arrangement row. `what` names it.
    struct Playable {
        midi::Performance performance;
        std::string what;
        // Of the whole song: its time line, along which the window follows the entry that sounds,
        // and whether it plays again from its start when it ends.
        std::optional<SongTimeline> timeline{};
        bool loops = false;
    };
    [[nodiscard]] std::optional<Playable> playable() const;
    // The song along its arrangement, from the chosen arrangement row (from the start on row 0)
    // to its end, or the loop between two bars, over and over; none where nothing sounds there.
    [[nodiscard]] std::optional<Playable> songPlayable() const;
    // The same, worked out off the event thread (the largest song's takes a second): its finish
    // lands it with takeSongPlayable, and preparedSong hands it over once.
    [[nodiscard]] std::unique_ptr<FormJob> songPlayJob() const;
    void takeSongPlayable(std::optional<Playable> playable);
    [[nodiscard]] std::optional<Playable> preparedSong();
    // The bars between two song ticks, whole bars from the one that holds `from` to the one that
    // holds `to`, become the loop; playOn() takes it away.
    void loopBars(std::int32_t from, std::int32_t to);
    void playOn();
    // The listed event row sounding at a tick of the song: the last one at or before it; -1 for
    // none.
    [[nodiscard]] int eventRowAt(std::int32_t tick) const;
    // What lies at a position of the song shown, and a record's range with its bytes in hex.
    [[nodiscard]] std::string positionReadout(std::int64_t position) const;
    [[nodiscard]] std::string recordReadout(const FileRange& range) const;

    // The file shown, a song or any file's bytes; none before the first load.
    [[nodiscard]] const ShownFile* shown() const { return shown_.get(); }
    // The song shown; none before the first load, and none while a file is shown as bytes.
    [[nodiscard]] const OpenSong* song() const { return shown_ ? shown_->song() : nullptr; }
    // What the viewer has chosen to look at in it.
    [[nodiscard]] const ViewerState& state() const { return state_; }
    // The bytes the map, the hex view, paging and readouts show, and their length; none, 0 before
    // the first load.
    [[nodiscard]] std::span<const std::uint8_t> shownBytes() const;
    [[nodiscard]] std::int64_t shownLength() const { return static_cast<std::int64_t>(shownBytes().size()); }
    // The track slot s (1..16) of the chosen entry's pattern plays, and whether the entry flags it.
    [[nodiscard]] int trackOfSlot(int slot) const;
    [[nodiscard]] bool slotFlagged(int slot) const;


    tk::DriveList driveList;
    tk::FolderList folderList;
    tk::FileList fileList;
    tk::ListBox arrangementList, slotList, eventList, patternInfoList;
    tk::Label songPathLabel;
    tk::Label textCaptionLabel{"text-range bytes only display"};
    tk::Label pageCaptionLabel{"No File Selected"};
    tk::Label startCaptionLabel;
    tk::Label channelCaptionLabel{"Channel Instruments"};
    tk::Label columnCaptionLabel{patternColumnsCaption};
    // What the empty event list is waiting for; empty while it lists a track.
    tk::Label eventListHint;
    tk::TextBox reportBox, patternNameBox, patternNumberBox;
    // The byte map: its start, its bytes and where each one stands.
    tk::Picture<ByteMapModel> byteMap;
    // The piano roll: the chosen slot's track, or every slot of the shown pattern while no slot
    // is chosen; and the note of the chosen event row.
    tk::Picture<roll::Content> pianoRoll;
    tk::Picture<roll::Mark> rollMark;
    tk::PushButton nextPageButton{"Next Kilobyte"};
    tk::PushButton previousPageButton{"Previous Kilobyte"};
    tk::CheckBox noteOffCheck{"Display NoteOff Events", 1};
    tk::PushButton reloadButton{"Reload"};
    tk::PushButton showBytesButton{"Show its bytes"};
    // One line under the controls: what a click could not show, or what was refused and why.
    tk::StatusLine statusLine;

    // The record marked in the byte map.
    tk::PositionMark byteMark;
    // The hits of the last search in the bytes, marked in the map and the hex view.
    tk::PositionMarks hitMarks;
    // The differences from the file last compared with, and the bytes of this file they take.
    tk::ListBox differenceList;
    tk::PositionMarks differenceMarks;

    // Where a refused file or an unreadable page goes: the window shows it, sondump prints it.
    std::function<void(const Refusal&)> onRefusal;
    // Where the warnings of a song that loads go, after the status line.
    std::function<void(const LoadWarning&)> onWarning;

    // Shows what went wrong where the user looks for it, and tells onRefusal.
    void refuse(const Refusal& refusal);

private:
    void load(const std::string& path);
    void show(std::shared_ptr<const ShownFile> file);
    void showPage(std::int64_t page);
    void showMap(std::int64_t start, std::int64_t page);
    void drawMap(MapView view);
    void save(const std::string& path, const std::vector<std::uint8_t>& bytes, const std::string& summary);
    [[nodiscard]] std::string songStem() const;

    [[nodiscard]] std::optional<FileRange> recordOf(RecordList list, int row) const;
    void showRecord(RecordList list, int row);
    // A row chosen in a list: a mark of that list's record moves to the row's record, a mark of a
    // list whose rows follow from it goes.
    void markFollows(RecordList list, int row);
    // The mark goes if it is of a record of that list or of a list whose rows follow from it.
    void dropMark(RecordList from);
    void listNoTrack(const std::string& hint);
    void showSlot(int row, bool rollShowsPattern);
    void showRoll();
    // The event list's row of an event of the listed track; none where it is not listed.
    [[nodiscard]] int listedRowOf(int event) const;
    void showPageMarking(std::int64_t first, std::int64_t last);

    [[nodiscard]] const FieldMap* shownFields() const { return shown_ ? &shown_->fields() : nullptr; }
    [[nodiscard]] const SongTables* shownTables() const { return shown_ ? shown_->tables() : nullptr; }
    void emptySongViews(const std::string& why);
    void forgetShownFile();

    void showFound(const FoundPlace& place);
    void stepFound(int step);
    void showHit(std::size_t index);

    // Shared with the jobs that read it, which may outlive its showing.
    std::shared_ptr<const ShownFile> shown_;
    std::optional<Playable> preparedSong_;
    ViewerState state_;
    // The file the last refusal was of, which showBytesButton opens.
    std::string refusedPath_;
};

}  // namespace son
