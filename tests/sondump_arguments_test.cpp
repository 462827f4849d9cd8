// sondump's answers to wrong arguments, one plain sentence each, and what midi refuses to write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sondump/sondump.h"
#include "test_support/sondump_run.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using test::DumpResult;
using test::sondump;

// The song has one track named "Tune": a note, its note-off 40 later, and an end marker. out names
// a MIDI file that no failing case may create.
class SondumpArgumentsTest : public testing::Test {
protected:
    void SetUp() override {
        writer::Song song = test::smallSong();
        song.tracks = {writer::LoadedTrack{writer::trackHeader({.name = "Tune"}),
                                           {writer::note(writer::barOne, 60), writer::noteOff(writer::barOne + 40, 60),
                                            writer::endMarker()}}};
        path = folder.write("ARGS.SON", writer::write(song));
        out = folder.path() + "/out.mid";
    }
    // The words with the song's path in the place of "S" and the output's in the place of "O".
    [[nodiscard]] std::vector<std::string> words(std::vector<std::string> args) const {
        // "S" becomes the song's path and "O" the output path. Every other word, "T" included, is
        // passed through unchanged.
        for (auto& a : args) a = a == "S" ? path : a == "O" ? out : a;
        return args;
    }
    test::TempFolder folder;
    std::string path, out;
};

// Every case must give status 2, exactly one "sondump: " sentence on stderr, empty stdout, and no
// output file. Positions are 1-based and the song is 23274 bytes long. A hex POS counts from 0, so
// 0x5AEA (23274) is reported as position 23275.
TEST_F(SondumpArgumentsTest, EachWrongArgumentIsOnePlainSentenceWithStatus2) {
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"pattern", "S", "17x"}, "ENTRY 17x is not a whole number"},
        {{"pattern", "S", "2"}, "ENTRY 2 is not a row of the arrangement list (0..1)"},
        {{"pattern", "S", "100"}, "ENTRY 100 is out of range: 0 to 99"},
        {{"events", "S", "201"}, "TRACK 201 is out of range: 0 to 200"},
        {{"events", "S", "-1"}, "TRACK -1 is out of range: 0 to 200"},
        {{"events", "S", ""}, "TRACK '' is not a whole number"},
        {{"where", "S", "9223372036854775808"}, "POS 9223372036854775808 lies outside the file: 1 to 23274"},
        {{"where", "S", "0"}, "POS 0 lies outside the file: 1 to 23274"},
        {{"bytes", "S", "--start", "0"}, "--start 0 lies outside the file: 1 to 23274"},
        {{"bytes", "S", "--page", "0"}, "--page 0 lies outside the file: 1 to 23"},
        {{"where", "S", "0x"}, "POS 0x is no offset (0x3038)"},
        {{"where", "S", "0x5G"}, "POS 0x5G is no offset (0x3038)"},
        {{"where", "S", "0x7FFFFFFFFFFFFFFF"}, "POS 0x7FFFFFFFFFFFFFFF is no offset (0x3038)"},
        {{"where", "S", "0x5AEA"}, "POS 23275 lies outside the file: 1 to 23274"},
        {{"where", "S", "99999"}, "POS 99999 lies outside the file: 1 to 23274"},
        {{"report", ""}, "FILE is empty: name a song file"},
        {{"scan", ""}, "a PATH is empty: name a song file or a folder"},
        {{"bytes", "S"}, "bytes takes one of --start, --page and --all"},
        {{"bytes", "S", "--start", "1", "--page", "1"}, "bytes takes one of --start, --page and --all"},
        {{"bytes", "S", "--page", "x"}, "--page x is not a whole number"},
        {{"bytes", "S", "--page", "24"}, "--page 24 lies outside the file: 1 to 23"},
        {{"bytes", "S", "--start", "23275"}, "--start 23275 lies outside the file: 1 to 23274"},
        {{"bytes", "S", "--start", "1", "--color", "pink"}, "--color takes auto, always or never, not pink"},
        {{"report", "S", "--text", "latin1"}, "--text takes auto, utf8 or raw, not latin1"},
        {{"midi", "S", "-o", "O"}, "midi takes one of TRACK, --entry and --song"},
        {{"midi", "S", "17", "--entry", "1", "-o", "O"}, "midi takes one of TRACK, --entry and --song"},
        {{"render", "S", "--entry", "1", "--song", "-o", "O"}, "render takes one of TRACK, --entry and --song"},
        {{"midi", "S", "17", "-o", ""}, "-o is empty: name the MIDI file to write, or - for stdout"},
        {{"midi", "S", "--entry", "3", "-o", "O"}, "--entry 3 is not a row of the arrangement list (0..1)"},
        {{"midi", "S", "17", "-o", "O", "--tempo", "fast"}, "--tempo fast is not a number"},
        {{"midi", "S", "17", "-o", "O", "--tempo", "nan"}, "--tempo nan is not a number"},
        {{"midi", "S", "17", "-o", "O", "--tempo", "inf"}, "--tempo inf is out of range: 3.5763 to 60000000 beats a minute"},
        {{"midi", "S", "17", "-o", "O", "--tempo", "3.5762"}, "--tempo 3.5762 is out of range: 3.5763 to 60000000 beats a minute"},
        {{"midi", "S", "17", "-o", "O", "--tempo", "60000000.5"},
         "--tempo 60000000.5 is out of range: 3.5763 to 60000000 beats a minute"},
        {{"repot", "S"}, "repot is no command; the commands are report, channels, arrangement, pattern, events, bytes, "
                         "midi, notes, roll, render, where, fields, find, check, diff, scan, export, catalog"},
        {{"export", "T", "-o", ""}, "-o is empty: name the folder to write into"},
    };
    for (const auto& c : cases) {
        const DumpResult run = sondump(words(c.args));
        EXPECT_EQ(run.status, 2) << testing::PrintToString(c.args);
        EXPECT_EQ(run.err, "sondump: " + c.err + "\n") << testing::PrintToString(c.args);
        EXPECT_EQ(run.out, "") << testing::PrintToString(c.args);
        EXPECT_FALSE(std::filesystem::exists(out)) << testing::PrintToString(c.args);
    }
}

// The largest numbers the words take, where a sum of them could overflow: each is answered with
// a status and, where it asks for bytes, with just the bytes the file holds. (The sanitizer
// build stops at any overflow.)
TEST_F(SondumpArgumentsTest, ExtremeNumbersNeverOverflow) {
    // With the largest --length, only the bytes that exist are dumped. For 23274 bytes, plain
    // output at 64 per line gives (23274 + 63) / 64 = 364 lines. --hex from position 2 covers
    // 23273 bytes at 16 per line, giving 1455 lines. Starting at the last byte gives one line.
    const std::string size = std::to_string(std::filesystem::file_size(path));
    const std::string int64Max = "9223372036854775807";
    const std::string int32Max = "2147483647";
    const struct {
        std::vector<std::string> args;
        int status;
        std::size_t outLines;  // lines written to stdout
    } cases[] = {
        {{"bytes", "S", "--start", size, "--length", int64Max, "--hex"}, 0, 1},
        {{"bytes", "S", "--start", "1", "--length", int64Max}, 0, (std::stoul(size) + 63) / 64},
        {{"bytes", "S", "--start", "2", "--length", int64Max, "--hex"}, 0, (std::stoul(size) - 1 + 15) / 16},
        {{"bytes", "S", "--start", int32Max, "--length", int64Max}, 2, 0},
        {{"bytes", "S", "--page", int32Max}, 2, 0},
        {{"bytes", "S", "--start", "1", "--length", "9223372036854775808"}, 2, 0},
        {{"where", "S", int64Max}, 2, 0},
        {{"where", "S", "0x7FFFFFFFFFFFFFFF"}, 2, 0},
        {{"midi", "S", "--entry", "99999999999999999999", "-o", "O"}, 2, 0},
        {{"roll", "S", "17", "-o", "O", "--beat-width", "1e308"}, 2, 0},
        {{"render", "S", "17", "-o", "O", "--max-length", "1e308h"}, 2, 0},
        {{"render", "S", "17", "-o", "O", "--tempo", "1e308"}, 2, 0},
    };
    for (const auto& c : cases) {
        const DumpResult run = sondump(words(c.args));
        // Only the third and fourth words are printed on failure. That is enough to tell the cases
        // apart.
        EXPECT_EQ(run.status, c.status) << c.args[2] << ' ' << c.args[3] << ": " << run.err;
        EXPECT_EQ(test::linesOf(run.out).size(), c.outLines) << c.args[2] << ' ' << c.args[3];
    }
}

// As grep does, a search that finds nothing, and a track or pattern with nothing to list, play or
// draw, answer with status 1 and a sentence, and write no file.
TEST_F(SondumpArgumentsTest, NothingThereIsStatus1WithASentence) {
    // As with grep, finding nothing is status 1, not an error of usage. The final check shows that
    // the same search path returns status 0 for text the song does hold ("Tune").
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"find", "S", "no such words"}, "nothing in the file holds 'no such words'"},
        {{"find", "S", "--json", "EE EE EE"}, "nothing in the file holds 'EE EE EE'"},
        {{"notes", "S", "1"}, "track index 1 holds no notes"},
        {{"notes", "S", "--entry", "0"}, "the pattern of arrangement row 0 holds no notes"},
        {{"roll", "S", "1", "-o", "O"}, "track index 1 holds no notes to draw"},
        {{"midi", "S", "--entry", "0", "-o", "O"}, "the pattern of arrangement row 0 holds no events to export"},
        {{"render", "S", "--entry", "0", "-o", "O"}, "the pattern of arrangement row 0 holds nothing to play"},
    };
    for (const auto& c : cases) {
        const DumpResult run = sondump(words(c.args));
        EXPECT_EQ(run.status, 1) << testing::PrintToString(c.args);
        EXPECT_EQ(run.err, "sondump: " + c.err + "\n");
        EXPECT_FALSE(std::filesystem::exists(out)) << testing::PrintToString(c.args);
    }
    EXPECT_EQ(sondump(words({"find", "S", "Tune"})).status, 0);
}

// The song's arrangement list has two rows, and both 0 and 1 name a pattern.
TEST_F(SondumpArgumentsTest, TheFirstRowOfATwoRowSongIsAPattern) {
    EXPECT_EQ(sondump(words({"pattern", "S", "0"})).status, 0);
    EXPECT_EQ(sondump(words({"pattern", "S", "1"})).status, 0);
}

// The Set Tempo event's three bytes, from a MIDI file.
std::uint32_t setTempoOf(const std::string& path) {
    // Reads the whole file and finds the first FF 51 03 (MIDI meta type 51, length 3). It then
    // joins the three bytes after it, big-endian. It returns 0 when no such event exists.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto at = bytes.find("\xFF\x51\x03");
    if (at == std::string::npos) return 0;
    // Each byte goes through unsigned char so that bytes at or above 0x80 are not sign-extended
    // before shifting.
    const auto byte = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3 + k])); };
    return byte(0) << 16 | byte(1) << 8 | byte(2);
}

// The event holds microseconds per beat: 60,000,000 divided by the tempo, rounded. For example 90
// gives 666666.7, stored as 666667, and "1e3" is read as 1000, giving 60000. The lowest allowed
// tempo, 3.5763, gives 16777116, which still fits in the three bytes (at most 16777215).
TEST_F(SondumpArgumentsTest, TheTempoIsWhatASetTempoEventHolds) {
    const struct {
        const char* bpm;
        std::uint32_t microseconds;
    } cases[] = {{"120", 500000}, {"90", 666667}, {"3.5763", 16777116}, {"60000000", 1}, {"1e3", 60000}};
    for (const auto& c : cases) {
        const DumpResult run = sondump(words({"midi", "S", "17", "-o", "O", "--tempo", c.bpm}));
        ASSERT_EQ(run.status, 0) << c.bpm << ": " << run.err;
        EXPECT_EQ(setTempoOf(out), c.microseconds) << c.bpm;
    }
}

// For a track index with no track, midi refuses with events' own sentence and status 1, and writes
// no file.
TEST_F(SondumpArgumentsTest, AnIndexWithoutATrackIsRefusedAsEventsSaysIt) {
    const DumpResult events = sondump(words({"events", "S", "50"}));
    const DumpResult midi = sondump(words({"midi", "S", "50", "-o", "O"}));
    EXPECT_EQ(midi.status, 1);
    EXPECT_EQ(midi.err, events.err);
    EXPECT_EQ(midi.err, "sondump: track index 50 holds no track of this song\n");
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(SondumpArgumentsTest, NothingIsCalledWrittenBeforeItIs) {
    std::ostringstream err;
    std::ostream failing(nullptr);
    // "-o -" sends the MIDI data to stdout. When that stream fails, the only stderr line is the
    // write failure, with status 3.
    EXPECT_EQ(runSondump(words({"midi", "S", "17", "-o", "-"}), failing, err), 3);
    EXPECT_EQ(err.str(), "sondump: standard output cannot be written\n");
}

// The song's bytes are read before and after the run. Naming the song as the output must give
// status 3 and leave every byte unchanged.
TEST_F(SondumpArgumentsTest, AnExportOntoTheSongIsRefusedAndTheSongStays) {
    const writer::Bytes before = [&] {
        std::ifstream in(path, std::ios::binary);
        return writer::Bytes(std::istreambuf_iterator<char>(in), {});
    }();
    const DumpResult run = sondump(words({"midi", "S", "17", "-o", "S"}));
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "sondump: " + path + ": is the song the export is made from: it is never overwritten\n");
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(writer::Bytes(std::istreambuf_iterator<char>(in), {}), before);
}

TEST(SondumpMessages, FileNamesInMessagesAreQuoted) {
    // The path holds ESC, BEL and a newline. The message shows them as shell $'…' escapes inside
    // quotes, so no raw control byte reaches stderr.
    const DumpResult run = sondump({"report", "/nowhere/\x1b]0;x\x07\n.SON"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "sondump: '/nowhere/'$'\\033'']0;x'$'\\a\\n''.SON': cannot be opened: No such file or directory\n");
}

}  // namespace
}  // namespace son
