// The MIDI export: single events through the mapping, whole exports of songs written field by
// field read back by an independent reader (midicsv), and sondump midi's errors.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "midi/midi_export.h"
#include "sondump/sondump.h"
#include "test_support/midi_rows.h"
#include "test_support/sondump_run.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

namespace fs = std::filesystem;
using namespace writer;
using test::readBack;
using test::rowsOfType;
using Bytes = std::vector<std::uint8_t>;

Bytes textMeta(const std::string& text) {
    Bytes out(text.size() + 3);
    out[0] = 0xFF;
    out[1] = 0x01;
    out[2] = static_cast<std::uint8_t>(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) out[k + 3] = static_cast<std::uint8_t>(text[k]);
    return out;
}

struct MessageCase {
    const char* name;
    EventBytes bytes;
    Bytes want;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class EventMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(EventMessageTest, MapsTheEvent) {
    EXPECT_EQ(midi::eventMessage(GetParam().bytes), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(
    Events, EventMessageTest,
    testing::Values(
        MessageCase{"Note", note(barOne, 60, 200, 3), {0x93, 60, 100}},
        MessageCase{"NoteOff", noteOff(barOne, 60, 128, 0), {0x80, 60, 64}},
        MessageCase{"PolyPressure", event(10, barOne, 61, 20, 1), {0xA1, 61, 10}},
        MessageCase{"Control", control(barOne, 7, 255, 15), {0xBF, 7, 127}},
        MessageCase{"Program", event(12, barOne, 5, 99, 2), {0xC2, 5}},
        MessageCase{"ChannelPressure", event(13, barOne, 77, 99, 2), {0xD2, 77}},
        MessageCase{"PitchWheelCentre", pitchWheel(barOne, 128, 0), {0xE0, 0, 64}},
        MessageCase{"ChannelAbove15Folds", note(barOne, 60, 200, 17), {0x91, 60, 100}},
        MessageCase{"DataAbove127Folds", note(barOne, 200, 200, 0), {0x90, 72, 100}},
        MessageCase{"AbsTempoAsText", pUser(barOne, 1, 240), textMeta("P_USER   1 1 120 abs. Tempo")},
        MessageCase{"Type0AsText", event(0, barOne, 5, 6, 7), textMeta("Event  0 8 5 3")},
        MessageCase{"EndMarkerIsNoEvent", endMarker(), {}},
        MessageCase{"LowEndMarkerIsNoEvent", endMarker(EndForm::low), {}}),
    [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

class MidiExportTest : public testing::Test {
protected:
    void SetUp() override {
        Song song = test::smallSong();
        song.textBlocks[0] = "Demo song";
        // Stored out of time order, with one note a bar and a beat before bar 1.
        song.tracks = {
            LoadedTrack{trackHeader({.name = "Bass"}),
                        {note(tickOf(1, 2), 40, 160, 1), noteOff(tickOf(1, 3), 40, 128, 1),
                         note(tickOf(0, 1), 43, 100, 1), noteOff(tickOf(0, 2), 43, 128, 1), endMarker()}},
            LoadedTrack{trackHeader({.name = "Keys"}),
                        {note(tickOf(1), 60, 200, 18), pUser(tickOf(1), 1, 240), noteOff(tickOf(1, 2), 60, 128, 18),
                         endMarker(EndForm::low)}}};
        song.slots[1][0] = loadedTrackOffset(song, 0);
        song.slots[1][3] = loadedTrackOffset(song, 1);
        path = folder.write("DEMO.SON", write(song));
        viewer.form.openPath(path);
        ASSERT_TRUE(viewer.refusals.empty());
    }
    std::string exportTo(const std::string& name, const midi::MidiFile& file) {
        const std::string out = folder.path() + "/" + name;
        writeFile(out, file.bytes);
        return out;
    }

    test::TempFolder folder;
    test::Viewer viewer;
    std::string path;
};

TEST_F(MidiExportTest, ATrackReadsBackWithItsNotesTimesAndName) {
    const midi::MidiFile file = midi::exportTrack(viewer.tables(), 17);
    const auto rows = readBack(exportTo("bass.mid", file));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), (std::vector<std::string>{"0", "0", "Header", "1", "2", "192"}));
    EXPECT_EQ(rowsOfType(rows, "Title_t").front()[3], "Bass");
    EXPECT_EQ(rowsOfType(rows, "Text_t").front()[3], "Demo song");
    // The earliest note lies in bar 0: time 0 is bar 0, and bar 1 (768 ticks on) is marked.
    EXPECT_EQ(rowsOfType(rows, "Marker_t").front()[1], "768");
    EXPECT_EQ(rowsOfType(rows, "Marker_t").front()[3], "bar 1");
    const auto on = rowsOfType(rows, "Note_on_c");
    ASSERT_EQ(on.size(), 2U);
    EXPECT_EQ(on[0], (std::vector<std::string>{"2", "0", "Note_on_c", "1", "43", "50"}));
    EXPECT_EQ(on[1], (std::vector<std::string>{"2", "960", "Note_on_c", "1", "40", "80"}));
    const auto off = rowsOfType(rows, "Note_off_c");
    ASSERT_EQ(off.size(), 2U);
    EXPECT_EQ(off[0][1], "192");
    EXPECT_EQ(off[1][1], "1152");
    EXPECT_EQ(file.report, (midi::ExportReport{1, 2, 2, 0, 0, 0, 0, 0}));
}

TEST_F(MidiExportTest, APatternHasAChunkForEachSlotWithEvents) {
    const midi::MidiFile file = midi::exportPattern(viewer.tables(), 1);
    const auto rows = readBack(exportTo("pattern.mid", file));
    // The conductor is named for the pattern, each chunk for its slot and track.
    const auto titles = rowsOfType(rows, "Title_t");
    ASSERT_EQ(titles.size(), 3U);
    EXPECT_EQ(titles[0], (std::vector<std::string>{"1", "0", "Title_t", "Verse"}));
    EXPECT_EQ(titles[1][3], "slot 1: Bass");
    EXPECT_EQ(titles[2][3], "slot 4: Keys");
    // Channel byte 18 folds to channel 2; the P_USER tempo is kept as text at its time.
    const auto keys = rowsOfType(rows, "Note_on_c");
    EXPECT_EQ(keys.back(), (std::vector<std::string>{"3", "768", "Note_on_c", "2", "60", "100"}));
    const auto texts = rowsOfType(rows, "Text_t");
    EXPECT_EQ(texts.back()[1], "768");
    EXPECT_EQ(texts.back()[3], "P_USER   1 1 120 abs. Tempo");
    EXPECT_EQ(file.report.foldedChannels, 2);
    EXPECT_EQ(file.report.textEvents, 1);
    EXPECT_NE(midi::reportText(file.report).find("2 channels above 15 folded"), std::string::npos);
}

// An "abs. Tempo" event sets the tempo at its time, in the conductor, at byte 5 halved beats a
// minute, its text kept beside it; a tempo asked for replaces every one of them.
TEST_F(MidiExportTest, TheSongsTempoEventSetsTheTempoUnlessOneIsAsked) {
    const midi::MidiFile file = midi::exportPattern(viewer.tables(), 1);
    const auto rows = readBack(exportTo("tempo.mid", file));
    const std::vector<std::vector<std::string>> tempos{{"1", "768", "Tempo", "500000"}};
    EXPECT_EQ(rowsOfType(rows, "Tempo"), tempos);
    EXPECT_EQ(rowsOfType(rows, "Text_t").back()[3], "P_USER   1 1 120 abs. Tempo");
    EXPECT_EQ(file.report.songTempos, 1);
    EXPECT_NE(midi::reportText(file.report).find("1 of the song's tempo events set the tempo"), std::string::npos);

    const midi::MidiFile asked = midi::exportPattern(viewer.tables(), 1, {Playing::asPlayed, midi::Tempo::ofBpm(60.0)});
    const std::vector<std::vector<std::string>> override{{"1", "0", "Tempo", "1000000"}};
    EXPECT_EQ(rowsOfType(readBack(exportTo("asked.mid", asked)), "Tempo"), override);
    EXPECT_EQ(asked.report.songTempos, 0);
}

// A tempo event slower than a Set Tempo can hold (byte 5 below 8: under 4 beats a minute) sets
// nothing, and the summary counts it; byte 5 = 8 (4 beats a minute) still sets one.
TEST(MidiExportTempoTest, ATempoTooSlowForASetTempoIsCounted) {
    test::TempFolder folder;
    test::Viewer viewer;
    Song song = test::smallSong();
    song.tracks = {LoadedTrack{trackHeader({.name = "Slow"}),
                               {pUser(tickOf(1), 1, 0), pUser(tickOf(2), 1, 7), pUser(tickOf(3), 1, 8), note(tickOf(3), 60),
                                noteOff(tickOf(3, 2), 60), endMarker()}}};
    song.slots[1][0] = loadedTrackOffset(song, 0);
    viewer.form.openPath(folder.write("SLOW.SON", write(song)));
    ASSERT_TRUE(viewer.refusals.empty());
    const midi::MidiFile file = midi::exportPattern(viewer.tables(), 1);
    EXPECT_EQ(file.report.slowTempos, 2);
    EXPECT_EQ(file.report.songTempos, 1);
    EXPECT_NE(midi::reportText(file.report).find("2 tempo events slower than a Set Tempo holds"), std::string::npos);
    const std::vector<std::vector<std::string>> tempos{{"1", std::to_string(2 * 768), "Tempo", "15000000"}};
    EXPECT_EQ(rowsOfType(readBack(folder.write("slow.mid", file.bytes)), "Tempo"), tempos);
}

// A player takes what the file holds: the channel messages of every chunk in time order, and the
// tempo the conductor would set, from time 0.
TEST_F(MidiExportTest, APerformanceHoldsTheFilesChannelMessagesAndTempos) {
    const midi::Performance played = midi::performPattern(viewer.tables(), 1);
    EXPECT_EQ(played.origin, tickOf(0));
    std::vector<std::pair<std::int32_t, std::uint8_t>> statuses;
    for (const midi::TimedMessage& m : played.messages) statuses.emplace_back(m.ticks, m.message.front());
    const std::vector<std::pair<std::int32_t, std::uint8_t>> want{{0, 0x91},   {192, 0x81}, {768, 0x92},
                                                                   {960, 0x91}, {960, 0x82}, {1152, 0x81}};
    EXPECT_EQ(statuses, want);
    ASSERT_EQ(played.tempos.size(), 2U);
    EXPECT_EQ(played.tempos[0].ticks, 0);
    EXPECT_EQ(played.tempos[0].quarterMicroseconds, midi::standardQuarter);
    EXPECT_EQ(played.tempos[1].ticks, 768);
    EXPECT_EQ(played.tempos[1].quarterMicroseconds, 500000U);
    EXPECT_EQ(played.report.songTempos, 1);

    const midi::Performance asked = midi::performPattern(viewer.tables(), 1, {Playing::asPlayed, midi::Tempo::ofBpm(60.0)});
    ASSERT_EQ(asked.tempos.size(), 1U);
    EXPECT_EQ(asked.secondsAt(192), 1.0);
}

// Time follows the tempo changes both ways.
TEST(MidiPerformance, SecondsAndTicksFollowTheTempo) {
    midi::Performance played;
    played.tempos = {{0, 500000}, {384, 1000000}};
    EXPECT_EQ(played.secondsAt(192), 0.5);
    EXPECT_EQ(played.secondsAt(576), 2.0);
    EXPECT_EQ(played.ticksAt(0.5), 192);
    EXPECT_EQ(played.ticksAt(1.5), 480);
    EXPECT_EQ(played.ticksAt(2.0), 576);
}

TEST_F(MidiExportTest, ASongStartingAtBar1HasNoMarkerAndATempoWhenAsked) {
    const midi::MidiFile file = midi::exportTrack(viewer.tables(), 18, {Playing::asPlayed, midi::Tempo::ofBpm(90.0)});
    const auto rows = readBack(exportTo("keys.mid", file));
    EXPECT_TRUE(rowsOfType(rows, "Marker_t").empty());
    EXPECT_EQ(rowsOfType(rows, "Tempo").front()[3], "666667");
    EXPECT_EQ(rowsOfType(rows, "Note_on_c").front()[1], "0");
    EXPECT_EQ(file.report.originBar, 1);
}

// The notes sounding at the end of a file read back: note-ons not yet ended by a note-off (or a
// note-on of velocity 0) of their channel and note.
std::map<std::pair<std::string, std::string>, int> notesLeftOn(const std::vector<std::vector<std::string>>& rows) {
    std::map<std::pair<std::string, std::string>, int> on;
    for (const auto& row : rows) {
        if (row.size() < 6) continue;
        const bool starts = row[2] == "Note_on_c" && row[5] != "0";
        const bool ends = row[2] == "Note_off_c" || (row[2] == "Note_on_c" && row[5] == "0");
        auto& sounding = on[{row[3], row[4]}];
        if (starts) ++sounding;
        if (ends && sounding > 0) --sounding;
        if (sounding == 0) on.erase({row[3], row[4]});
    }
    return on;
}

// A note no NoteOff ends gets a note-off at the track's last event, or a tick after it where
// that is later, and the summary says how many were closed.
TEST(MidiExportNotes, NotesStillOnAtTheEndAreClosed) {
    Song song = test::smallSong();
    song.tracks = {LoadedTrack{trackHeader({.name = "Drums"}),
                               {note(tickOf(1), 36, 200, 9), note(tickOf(1, 2), 38, 200, 9), noteOff(tickOf(1, 3), 38, 128, 9),
                                control(tickOf(2), 7, 200, 9), note(tickOf(2), 42, 200, 9), endMarker()}}};
    test::TempFolder folder;
    test::Viewer viewer;
    viewer.form.openPath(folder.write("OPEN.SON", write(song)));
    ASSERT_TRUE(viewer.refusals.empty());
    const midi::MidiFile file = midi::exportTrack(viewer.tables(), layout::fixedTrackCount);
    const std::string out = folder.path() + "/open.mid";
    writeFile(out, file.bytes);
    const auto rows = readBack(out);
    EXPECT_TRUE(notesLeftOn(rows).empty());
    // Bar 2 is 768 ticks after bar 1, which is time 0; the last note lasts a tick.
    const std::vector<std::vector<std::string>> offs{
        {"2", "384", "Note_off_c", "9", "38", "64"}, {"2", "768", "Note_off_c", "9", "36", "64"}, {"2", "769", "Note_off_c", "9", "42", "64"}};
    EXPECT_EQ(rowsOfType(rows, "Note_off_c"), offs);
    EXPECT_EQ(file.report.closedNotes, 2);
    EXPECT_NE(midi::reportText(file.report).find("2 notes still on at the end closed"), std::string::npos);
}

// Every pattern and every track of the example songs, exported, leaves no note on.
TEST(MidiExportNotes, NoExportOfTheExamplesLeavesANoteOn) {
    test::TempFolder folder;
    for (const auto& song : fs::directory_iterator(SONVIEW_EXAMPLES_DIR)) {
        if (song.path().extension() != ".SON") continue;
        test::Viewer viewer;
        viewer.form.openPath(song.path().string());
        ASSERT_TRUE(viewer.refusals.empty()) << song.path();
        const SongTables& tables = viewer.tables();
        for (int entry = 1; entry <= viewer.form.song()->song().arrangeCount(); ++entry) {
            const std::string out = folder.path() + "/pattern.mid";
            writeFile(out, midi::exportPattern(tables, entry).bytes);
            EXPECT_TRUE(notesLeftOn(readBack(out)).empty()) << song.path() << " entry " << entry;
        }
        for (int track = 0; track < tables.trackCount; ++track) {
            const std::string out = folder.path() + "/track.mid";
            writeFile(out, midi::exportTrack(tables, track).bytes);
            EXPECT_TRUE(notesLeftOn(readBack(out)).empty()) << song.path() << " track " << track;
        }
    }
}

using test::sondump;
using DumpRun = test::DumpResult;

TEST_F(MidiExportTest, SondumpWritesTheFileAndReportsOnStderr) {
    const std::string out = folder.path() + "/out.mid";
    const DumpRun run = sondump({"midi", path, "17", "-o", out});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "sondump: wrote 1 track: 2 notes, 2 note-offs, 0 other channel messages, 0 events kept as text; "
                       "time 0 is bar 0\n");
    EXPECT_EQ(rowsOfType(readBack(out), "Note_on_c").size(), 2U);
    const DumpRun piped = sondump({"midi", path, "--entry", "1", "-o", "-"});
    EXPECT_EQ(piped.status, 0);
    EXPECT_TRUE(piped.out.starts_with("MThd"));
}

TEST_F(MidiExportTest, SondumpRefusesWhatItCannotWrite) {
    const DumpRun terminal = sondump({"midi", path, "17", "-o", "-"}, {.stdoutIsTerminal = true});
    EXPECT_EQ(terminal.status, 2);
    EXPECT_EQ(terminal.out, "");
    const std::string missing = folder.path() + "/no/such/folder/out.mid";
    const DumpRun unwritable = sondump({"midi", path, "17", "-o", missing});
    EXPECT_EQ(unwritable.status, 3);
    EXPECT_EQ(unwritable.err, "sondump: " + missing + ": cannot be written: No such file or directory\n");
    fs::create_directory(folder.path() + "/locked");
    fs::permissions(folder.path() + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
    const DumpRun locked = sondump({"midi", path, "17", "-o", folder.path() + "/locked/out.mid"});
    if (::geteuid() != 0) {
        EXPECT_EQ(locked.status, 3);  // root writes anywhere
    }
    const std::string bad = folder.write("BAD.SON", {1});
    EXPECT_EQ(sondump({"midi", bad, "17", "-o", folder.path() + "/bad.mid"}).status, 1);
    EXPECT_FALSE(fs::exists(folder.path() + "/bad.mid"));
    EXPECT_EQ(sondump({"midi", path, "-o", folder.path() + "/x.mid"}).status, 2);  // neither TRACK nor --entry
    EXPECT_EQ(sondump({"midi", path, "--entry", "7", "-o", folder.path() + "/x.mid"}).status, 2);
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("out.mid.")) << "a partial file is left";
    }
}

// A terminal named by its path gets what "-o -" on a terminal gets: no MIDI bytes (which carry the
// song's texts raw), for midi and render alike.
TEST_F(MidiExportTest, ATerminalNamedAsTheOutputGetsNothing) {
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const std::string device = ::ptsname(terminal);
    for (const std::vector<std::string>& words : {std::vector<std::string>{"midi", path, "--entry", "1", "-o", device},
                                                  std::vector<std::string>{"render", path, "17", "-o", device}}) {
        const DumpRun run = sondump(words);
        EXPECT_EQ(run.status, 2) << words.front();
        EXPECT_NE(run.err.find("is not written to a terminal"), std::string::npos) << run.err;
    }
    ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    char byte = 0;
    EXPECT_LT(::read(terminal, &byte, 1), 1) << "the terminal was written to";
    ::close(terminal);
}

// An existing file is replaced whole: a reader never sees a part of the new one.
TEST_F(MidiExportTest, AnExistingFileIsReplacedWhole) {
    const std::string out = folder.write("old.mid", Bytes(100000, 7));
    EXPECT_EQ(sondump({"midi", path, "17", "-o", out}).status, 0);
    EXPECT_EQ(rowsOfType(readBack(out), "Note_on_c").size(), 2U);
}

}  // namespace
}  // namespace son
