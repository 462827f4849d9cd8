// sondump notes and roll on songs written field by field: the notes as lines and as JSON, the
// piano roll as an SVG document, and what both say to wrong words.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include "test_support/sondump_run.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

namespace fs = std::filesystem;
using namespace writer;
using test::sondump;

// Short name for the tick where bar 1 starts, used in every event time below.
constexpr int b = barOne;

// Reads a whole file as text; a file that cannot be opened gives an empty string.
std::string contentOf(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

int count(const std::string& text, const std::string& word) {
    int found = 0;
    // The search resumes one character past each find, so overlapping occurrences each count.
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++found;
    return found;
}

class SondumpMusicTest : public testing::Test {
protected:
    void SetUp() override {
        Song song = test::smallSong();
        // A note and its NoteOff; an open note on channel byte 1; a stray NoteOff last.
        song.tracks = {LoadedTrack{trackHeader({.name = "Tune"}),
                                   {note(b, 60, 200), noteOff(b + 96, 60), note(b + 192, 64, 100, 1), noteOff(b + 300, 70),
                                    endMarker()}},
                       LoadedTrack{trackHeader({.name = "R&B <1>"}), {note(b, 48), noteOff(b + 48, 48), endMarker()}}};
        // Slots index from 0 and show from 1: Tune goes in slot 1 and R&B <1> in slot 3 of pattern
        // 1.
        song.slots[1][0] = loadedTrackOffset(song, 0);
        song.slots[1][2] = loadedTrackOffset(song, 1);
        path = folder.write("MUSIC.SON", write(song));
    }
    test::TempFolder folder;
    std::string path;
    // The first loaded track is numbered right after the fixed tracks, so this is Tune's number.
    const std::string tune = std::to_string(layout::fixedTrackCount);
};

TEST_F(SondumpMusicTest, NotesOfATrackOneALine) {
    const auto run = sondump({"notes", path, tune});
    EXPECT_EQ(run.status, 0) << run.err;
    // Columns: bar, beat, sixteenth and tick of the start, length, note number and name, velocity,
    // channel, and the events that open and close the note. The velocity shows the written value
    // halved, 200 as 100, and channel byte 1 shows as 2.
    const std::vector<std::string> want{"   1 1 1  1    96  60  C3 100  1  1-2",
                                        "   1 2 1  1   108  64  E3  50  2  3 open",
                                        "   1 2 3 13     -  70 A#3  64  1  4 stray"};
    // The open note's 108 is the span from b + 192 to the stray NoteOff at b + 300, the last timed
    // event. The stray's place follows from 300 = 192 + 2 × 48 + 12: beat 2, sixteenth 3, tick 13
    // counting from 1.
    EXPECT_EQ(test::linesOf(run.out), want);
}

TEST_F(SondumpMusicTest, NotesOfAPatternNameTheirSlots) {
    const auto run = sondump({"notes", path, "--entry", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto lines = test::linesOf(run.out);
    // Three lines from Tune, its stray included, and one from R&B <1>.
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0], "slot  1    1 1 1  1    96  60  C3 100  1  1-2");
    // Lines are in order of start, so slot 3's note at bar 1 comes before Tune's note at beat 2.
    EXPECT_EQ(lines[1], "slot  3    1 1 1  1    48  48  C2 100  1  1-2");
}

TEST_F(SondumpMusicTest, NotesAsJson) {
    const auto track = nlohmann::json::parse(sondump({"notes", path, tune, "--json"}).out);
    EXPECT_EQ(track["name"], "Tune");
    // The stray NoteOff is kept out of notes and listed under strays.
    ASSERT_EQ(track["notes"].size(), 2U);
    EXPECT_EQ(track["notes"][0]["length"], 96);
    EXPECT_EQ(track["notes"][0]["offEvent"], 2);
    EXPECT_EQ(track["notes"][1]["open"], true);
    // An open note has no closing event, so offEvent is present as null.
    EXPECT_TRUE(track["notes"][1]["offEvent"].is_null());
    EXPECT_EQ(track["notes"][1]["channel"], 2);
    EXPECT_EQ(track["strays"][0]["event"], 4);
    EXPECT_EQ(track["strays"][0]["position"], "1 2 3 13");

    const auto pattern = nlohmann::json::parse(sondump({"notes", path, "--entry", "1", "--json"}).out);
    EXPECT_EQ(pattern["pattern"], 1);
    // Only the two filled slots are listed, numbered from 1.
    ASSERT_EQ(pattern["slots"].size(), 2U);
    EXPECT_EQ(pattern["slots"][1]["slot"], 3);
    EXPECT_EQ(pattern["slots"][1]["name"], "R&B <1>");
}

// One rectangle a note, the slots named in the legend with the song's text kept as text, and a
// document any XML reader takes.
// The whole song: the pattern played again at bar 3 by a nested entry of its own name.
class SondumpSongTest : public SondumpMusicTest {
protected:
    void SetUp() override {
        Song song = test::smallSong();
        // At 768 ticks a bar the second entry starts at bar 3; nest 1 puts its block in a second
        // lane.
        song.arrangement = {arrangeEntry({.pattern = 1, .text = "Intro"}),
                            arrangeEntry({.pattern = 1, .start = b + 2 * 768, .nest = 1, .text = "Again"})};
        song.tracks = {LoadedTrack{trackHeader({.name = "Tune"}), {note(b, 60, 200), noteOff(b + 96, 60), endMarker()}}};
        // Both entries play pattern 1, which holds only this track.
        song.slots[1][0] = loadedTrackOffset(song, 0);
        path = folder.write("SONG.SON", write(song));
    }
};

TEST_F(SondumpSongTest, NotesOfTheSongNameTheirEntries) {
    const auto run = sondump({"notes", path, "--song"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The second entry's line is the same note moved to bar 3.
    const std::vector<std::string> want{"entry  1 slot  1    1 1 1  1    96  60  C3 100  1  1-2",
                                        "entry  2 slot  1    3 1 1  1    96  60  C3 100  1  1-2"};
    EXPECT_EQ(test::linesOf(run.out), want);
}

TEST_F(SondumpSongTest, NotesOfTheSongAsJsonPlaceEachEntry) {
    const auto song = nlohmann::json::parse(sondump({"notes", path, "--song", "--json"}).out);
    ASSERT_EQ(song["entries"].size(), 2U);
    // No entry ends the song here, so endEntry is null.
    EXPECT_TRUE(song["endEntry"].is_null());
    const auto& again = song["entries"][1];
    EXPECT_EQ(again["entry"], 2);
    EXPECT_EQ(again["nesting"], 1);
    EXPECT_EQ(again["position"], "3 1 1 1");
    // start counts from the song's start, with the entry's own start added.
    EXPECT_EQ(again["slots"][0]["notes"][0]["start"], b + 2 * 768);
    // The end lies one tick past the second entry's NoteOff at b + 2 × 768 + 96.
    EXPECT_EQ(song["end"], b + 2 * 768 + 97);
}

TEST_F(SondumpSongTest, RollOfTheSongHasABlockForEachEntryOverTheNotes) {
    const std::string svg = folder.path() + "/song.svg";
    // -o names the file the SVG goes to.
    const auto run = sondump({"roll", path, "--song", "-o", svg});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string drawn = contentOf(svg);
    // One block per entry and one rectangle per note played: two of each.
    EXPECT_EQ(count(drawn, "class=\"entry\""), 2);
    EXPECT_EQ(count(drawn, "class=\"note\""), 2);
    EXPECT_NE(drawn.find(">Intro  1  2 bars<"), std::string::npos) << "played to where Again starts";
    EXPECT_NE(drawn.find(">Again  1  1 beat<"), std::string::npos) << "played to its pattern's last event";
    EXPECT_NE(drawn.find("<g transform=\"translate(0,36)\">"), std::string::npos) << "two lanes of blocks, one a nesting level";
}

// A roll past a million pixels keeps its coordinates as plain digits, and is shown scaled to the
// largest side cairo-based viewers draw.
TEST_F(SondumpSongTest, ARollPastTheLargestSideIsShownScaledWithoutExponents) {
    Song song = test::smallSong();
    // The second entry starts at bar 700; at four 192-tick beats a bar and 400 pixels a beat the
    // drawing is over 1.1 million pixels wide.
    song.arrangement = {arrangeEntry({.pattern = 1}), arrangeEntry({.pattern = 1, .start = b + 699 * 768})};
    song.tracks = {LoadedTrack{trackHeader({.name = "Tune"}), {note(b, 60), noteOff(b + 96, 60), endMarker()}}};
    song.slots[1][0] = loadedTrackOffset(song, 0);
    const std::string svg = folder.path() + "/wide.svg";
    const auto run = sondump({"roll", folder.write("WIDE.SON", write(song)), "--song", "--beat-width", "400", "-o", svg});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string drawn = contentOf(svg);
    // Coordinates are written in plain digits; none may take exponent form.
    EXPECT_EQ(drawn.find("e+"), std::string::npos);
    const std::smatch size = [&] {
        std::smatch m;
        // Captures the width attribute and the viewBox width as groups 1 and 2.
        std::regex_search(drawn, m, std::regex("width=\"([0-9.]+)\" height=\"[0-9.]+\" viewBox=\"0 0 ([0-9.]+) "));
        return m;
    }();
    // Three matches mean the pattern was found: the whole match and both groups.
    ASSERT_EQ(size.size(), 3U);
    // The shown width is held to 32767 while the viewBox keeps the drawing's own scale.
    EXPECT_EQ(size[1], "32767");
    EXPECT_GT(std::stod(size[2]), 1e6);
    // The scaling is reported on stderr.
    EXPECT_NE(run.err.find("to stay within 32767 pixels a side"), std::string::npos) << run.err;
}

TEST_F(SondumpMusicTest, RollIsAWellFormedSvgWithABoxANote) {
    const std::string out = folder.path() + "/roll.svg";
    // --entry 1 draws pattern 1: Tune's two notes and R&B <1>'s one; the stray NoteOff draws no
    // rectangle.
    const auto run = sondump({"roll", path, "--entry", "1", "-o", out, "--beat-width", "48", "--key-height", "10"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("drew 3 notes of 2 tracks"), std::string::npos) << run.err;
    const std::string svg = contentOf(out);
    EXPECT_EQ(count(svg, "class=\"note\""), 3);
    EXPECT_EQ(count(svg, "class=\"velocity\""), 3);  // a bar in the velocity lane for each
    // The track name is escaped for XML in the legend.
    EXPECT_NE(svg.find("slot 3, track 18: R&amp;B &lt;1&gt;"), std::string::npos);
    EXPECT_EQ(count(svg, "url(#fade"), 1);  // the open note fades out
    // Runs xmllint on the file; the unique_ptr closes the pipe with pclose.
    const std::unique_ptr<FILE, int (*)(FILE*)> lint(::popen(("xmllint --noout '" + out + "' 2>&1").c_str(), "r"), ::pclose);
    ASSERT_TRUE(lint);
    char complaint[256] = {};
    // xmllint writes nothing for a well-formed file, so the first read must find end of input.
    EXPECT_EQ(std::fgets(complaint, sizeof complaint, lint.get()), nullptr) << complaint;
    // The note at bar 1 stands at the keyboard's edge, a beat wide at 48 pixels a beat.
    EXPECT_TRUE(std::regex_search(svg, std::regex("<rect x=\"44\" y=\"[0-9]+\" width=\"24\" height=\"10\"[^>]*class=\"note\"")));
}

TEST_F(SondumpMusicTest, RollGoesToStdoutAndNeverOverTheSong) {
    // "-o -" sends the SVG to stdout, starting with the XML declaration.
    const auto run = sondump({"roll", path, tune, "-o", "-"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("<?xml", 0), 0U);
    const auto size = fs::file_size(path);
    // Naming the song itself as the output is refused with status 3, and the song keeps its size.
    const auto over = sondump({"roll", path, tune, "-o", path});
    EXPECT_EQ(over.status, 3);
    EXPECT_EQ(fs::file_size(path), size);
}

// A roll of 900 notes is over a hundred kilobytes, written to stdout piece by piece as it
// is drawn: the same bytes as the file written whole, every piece in its place.
TEST(SondumpRoll, ALargeRollOnStdoutIsTheFileWrittenWhole) {
    test::TempFolder folder;
    Song song = test::smallSong();
    LoadedTrack track{trackHeader({.name = "Many"}), {}};
    for (int n = 0; n < 900; ++n) {
        // Pitches cycle through 48 notes from 36 and velocities through even values from 2 to 240.
        const auto pitch = static_cast<std::uint8_t>(36 + n % 48);
        track.events.push_back(note(b + 24 * n, pitch, static_cast<std::uint8_t>(2 + 2 * (n % 120))));
        // Each note lasts 20 ticks and starts 24 after the one before, so no two overlap.
        track.events.push_back(noteOff(b + 24 * n + 20, pitch));
    }
    track.events.push_back(endMarker());
    song.tracks = {track};
    song.slots[1][0] = loadedTrackOffset(song, 0);
    const std::string path = folder.write("MANY.SON", write(song));
    const std::string svg = folder.path() + "/many.svg";
    const std::string tune = std::to_string(layout::fixedTrackCount);
    ASSERT_EQ(sondump({"roll", path, tune, "-o", svg}).status, 0);
    const auto streamed = sondump({"roll", path, tune, "-o", "-"});
    ASSERT_EQ(streamed.status, 0) << streamed.err;
    // More than 131072 bytes, twice 64 KiB.
    EXPECT_GT(streamed.out.size(), std::size_t{2} * (64 << 10));
    // The streamed output must equal the file byte for byte.
    EXPECT_EQ(streamed.out, contentOf(svg));
    EXPECT_EQ(count(streamed.out, "class=\"note\""), 900);
}

struct WrongWords {
    const char* name;
    std::vector<std::string> args;  // after the file
    int status;
    const char* says;
};

void PrintTo(const WrongWords& c, std::ostream* os) { *os << c.name; }

class SondumpMusicWordsTest : public SondumpMusicTest, public testing::WithParamInterface<WrongWords> {};

TEST_P(SondumpMusicWordsTest, SaysWhatIsWrong) {
    const WrongWords& c = GetParam();
    // The first word is the command; the song's path goes right after it, then the rest of the
    // words.
    std::vector<std::string> args{c.args.front(), path};
    args.insert(args.end(), c.args.begin() + 1, c.args.end());
    const auto run = sondump(args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
}

// Wrong words give status 2; a track number the song does not hold gives 1, the status of a
// refused file.
INSTANTIATE_TEST_SUITE_P(
    Words, SondumpMusicWordsTest,
    testing::Values(WrongWords{"BothTrackAndEntry", {"notes", "17", "--entry", "1"}, 2, "notes takes one of TRACK, --entry and --song"},
                    WrongWords{"Neither", {"roll", "-o", "x.svg"}, 2, "roll takes one of TRACK, --entry and --song"},
                    WrongWords{"EntryNotARow", {"notes", "--entry", "9"}, 2, "--entry 9 is not a row"},
                    WrongWords{"TrackNotHeld", {"roll", "150", "-o", "x.svg"}, 1, "holds no track of this song"},
                    WrongWords{"BeatTooNarrow", {"roll", "17", "-o", "x.svg", "--beat-width", "1"}, 2,
                               "--beat-width 1 is out of range: 2 to 400 pixels"},
                    WrongWords{"KeyNotANumber", {"roll", "17", "-o", "x.svg", "--key-height", "tall"}, 2,
                               "--key-height tall is not a number"}),
    [](const testing::TestParamInfo<WrongWords>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace son
