// sondump: what each command writes, and its exit status.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

#include "test_support/open_watch.h"
#include "test_support/song_fixture.h"
#include "song/song_layout.h"
#include "sondump/sondump.h"
#include "test_support/sondump_run.h"
#include "views/byte_map.h"

namespace son {
namespace {

using test::DumpResult;
using test::linesOf;
using test::sondump;

class SondumpTest : public testing::Test {
protected:
    void SetUp() override {
        writer::Song song = test::smallSong();
        // Transpose 129 shows as "pattern transpose:  1" in the pattern listing below.
        song.arrangement.push_back(writer::arrangeEntry({.pattern = 2, .transpose = 129, .text = "Second"}));
        song.patternNames[2] = "Two";
        writer::LoadedTrack track{writer::trackHeader({.channel = 4, .name = "Tune"}),
                                  {writer::note(writer::barOne, 60), writer::noteOff(writer::barOne + 40, 60),
                                   writer::endMarker()}};
        song.tracks = {track};
        // Puts the track in slot 1 of pattern 2.
        song.slots[2][0] = writer::loadedTrackOffset(song, 0);
        // Built with + because a literal holding \0 would be cut at the NUL by the const char*
        // constructor; the block ends with a NUL and 0xC8.
        song.textBlocks[0] = std::string("Hi!") + '\0' + '\xC8';
        path = folder.write("DUMP.SON", writer::write(song));
        // The viewer opens the same file, so its texts can be compared with sondump's output.
        viewer.form.openPath(path);
        ASSERT_TRUE(viewer.refusals.empty());
    }
    test::TempFolder folder;
    test::Viewer viewer;
    std::string path;
};

TEST_F(SondumpTest, ReportChannelsAndArrangementAreTheFormsTextsByteForByte) {
    // sondump must write exactly the text the form shows, with nothing added.
    EXPECT_EQ(sondump({"report", path}).out, viewer.form.reportBox.text());
    EXPECT_EQ(sondump({"channels", path}).out, viewer.form.channelCaptionLabel.caption());
    std::string rows;
    // The list's rows, each ending in a newline, make the expected arrangement output.
    for (const auto& row : viewer.form.arrangementList.rows()) rows += row + "\n";
    const DumpResult run = sondump({"arrangement", path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, rows);
    EXPECT_EQ(run.err, "");
}

TEST_F(SondumpTest, EachCommandReadsTheSongOnceAndItsFolderNever) {
    // A folder apart from the song's, so writing the MIDI file opens nothing in the song's folder.
    const test::TempFolder output;  // the MIDI file's own folder
    const std::vector<std::vector<std::string>> commands = {
        {"report", path},          {"pattern", path, "1"},           {"events", path, "17"},
        {"bytes", path, "--page", "2"}, {"bytes", path, "--start", "9000"}, {"where", path, "9000"},
        {"fields", path},          {"midi", path, "17", "-o", output.path() + "/out.mid"},
    };
    for (const auto& command : commands) {
        // Both watches are made afresh for each command, so every count starts at zero.
        test::OpenWatch folderOpens(folder.path());
        test::OpenWatch songOpens(path);
        EXPECT_EQ(sondump(command).status, 0) << command[0];
        EXPECT_EQ(folderOpens.opens(), 0) << command[0];
        EXPECT_EQ(songOpens.opens(), 1) << command[0];
    }
}

TEST_F(SondumpTest, PatternWritesNumberNameInfoAndSlots) {
    const DumpResult run = sondump({"pattern", path, "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> got = linesOf(run.out);
    // Number, name, info lines, then the slot lines: 20 in all.
    ASSERT_EQ(got.size(), 20U);
    EXPECT_EQ(got[0], "2");
    // The name is padded to eight characters.
    EXPECT_EQ(got[1], "Two     ");
    EXPECT_EQ(got[2], "   1 1 1  1  upbeat");
    EXPECT_EQ(got[3], "pattern transpose:  1");
    // The first slot line begins with its marks, the slot number 1 and the padded track name.
    EXPECT_EQ(got[4].substr(0, 14), std::string(" *\x7f 1 Tune    "));
}

TEST_F(SondumpTest, EventsWithAndWithoutNoteOffs) {
    EXPECT_EQ(sondump({"events", path, "17"}).out,
              "   1 1 1  1  Note     C3 1 100\n   1 1 1 41  NoteOff  C3 1 64\n1356 2 2 16  Event  15 1 127 0\n");
    // --hide-noteoff drops only the NoteOff line; the other two lines stay the same.
    EXPECT_EQ(sondump({"events", path, "17", "--hide-noteoff"}).out,
              "   1 1 1  1  Note     C3 1 100\n1356 2 2 16  Event  15 1 127 0\n");
}

TEST_F(SondumpTest, EventsOfAFixedRecordAreItsOneEvent) {
    // The small song's fixed records hold zero bytes: one NoteOff-free event of type 0 at tick 0.
    const DumpResult run = sondump({"events", path, "16"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "  -9 1 1  1  Event  0 1 0 0\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(SondumpTest, EventsOfAnIndexTheSongDoesNotFillSayWhyOnStderr) {
    for (const char* track : {"18", "200"}) {
        // Index 18 is past the song's one loaded track and 200 is in range but unfilled: neither
        // is a usage error, so the status stays 0 and only stderr speaks, while 201 below gives
        // status 2.
        const DumpResult run = sondump({"events", path, track});
        EXPECT_EQ(run.status, 0) << track;
        EXPECT_EQ(run.out, "") << track;
        EXPECT_EQ(run.err, std::string("sondump: track index ") + track + " holds no track of this song\n");
    }
}

TEST_F(SondumpTest, BytesAsTextFromAStartPosition) {
    // 12153 is the first byte of the first text block here, so the text starts with "Hi!".
    const DumpResult run = sondump({"bytes", path, "--start", "12153"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> got = linesOf(run.out);
    // The caption, a blank line and 17 lines of the map.
    ASSERT_EQ(got.size(), 19U);
    EXPECT_EQ(got[0], "Start Position:  12153");
    EXPECT_EQ(got[1], "");
    EXPECT_EQ(got[2].substr(0, 3), "Hi!");
    EXPECT_EQ(got[3].substr(0, 6), "Hi!0C ");  // 0 shows as "0", 200 as "C"
}

TEST_F(SondumpTest, BytesAsJsonFromAPage) {
    const DumpResult run = sondump({"bytes", path, "--page", "12", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto j = nlohmann::json::parse(run.out);
    // Page 12 starts at 11 × 1024 + 1 = 11265.
    EXPECT_EQ(j["start_caption"], "Start Position:  11265");
    EXPECT_EQ(j["page_caption"], numText(static_cast<std::int64_t>(std::filesystem::file_size(path))) +
                                     " bytes, page  12 of  23");
    // A page holds 1024 cells, 64 a row, so cell 64 opens row 1.
    EXPECT_EQ(j["cells"].size(), 1024U);
    EXPECT_EQ(j["cells"][64]["row"], 1);
    EXPECT_EQ(j["cells"][64]["col"], 0);
    // Page 12 of 23 is neither first nor last, so both buttons are on.
    EXPECT_TRUE(j["next_enabled"]);
    EXPECT_TRUE(j["previous_enabled"]);
}

// Every byte value reaches the JSON reader as the character the map shows for it, and the text
// caption as its own character: quotes and backslashes among them.
TEST(SondumpJson, EveryByteValueReadsBackAsTheCharacterTheMapShows) {
    writer::Song song = test::smallSong();
    for (auto& block : song.textBlocks) block.clear();
    // Byte b goes into block b / 64, so the four blocks hold the 256 values in order, read below
    // as 256 cells from the first block's start.
    for (int b = 0; b < 256; ++b) song.textBlocks[static_cast<std::size_t>(b / 64)] += static_cast<char>(b);
    test::TempFolder folder;
    const std::string path = folder.write("ALL.SON", writer::write(song));
    const int entries = static_cast<int>(song.arrangement.size());
    // The first text block lies after the arrangement entries, so its position depends on their
    // count.
    const DumpResult run = sondump({"bytes", path, "--start", std::to_string(layout::textBlockPos(entries)), "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto cells = nlohmann::json::parse(run.out)["cells"];
    for (int b = 0; b < 256; ++b) {
        // byteLook gives the character the map draws for a byte.
        const auto shown = static_cast<unsigned char>(byteLook(static_cast<std::uint8_t>(b)).ch);
        const auto text = cells[static_cast<std::size_t>(b)]["char"].get<std::string>();
        // The string holds one code point: one byte below 128, else two.
        const char32_t decoded = shown < 0x80 ? static_cast<unsigned char>(text[0])
                                              : ((static_cast<unsigned char>(text[0]) & 0x1F) << 6) |
                                                    (static_cast<unsigned char>(text[1]) & 0x3F);
        EXPECT_EQ(text.size(), shown < 0x80 ? 1U : 2U) << "byte " << b;
        // For 0xE9 the two bytes are C3 A9: (0xC3 & 0x1F) << 6 is 0xC0, and with 0xA9 & 0x3F =
        // 0x29 that gives 0xE9.
        EXPECT_EQ(decoded, char32_t{shown}) << "byte " << b;
    }
    std::string printable;
    // Every character from space to 'z', in order: the caption must begin with them.
    for (char c = ' '; c <= 'z'; ++c) printable += c;
    EXPECT_EQ(nlohmann::json::parse(run.out)["text_caption"].get<std::string>().substr(0, printable.size()), printable);
}

TEST_F(SondumpTest, JsonStringsMapEachByteToTheCodePointOfTheSameNumber) {
    const DumpResult run = sondump({"bytes", path, "--start", "12153", "--json"});
    const auto j = nlohmann::json::parse(run.out);
    // Cell 3 is the NUL after "Hi!", drawn as "0" on green; cell 4 is 0xC8.
    EXPECT_EQ(j["cells"][3]["char"], "0");
    EXPECT_EQ(j["cells"][3]["rgb"], nlohmann::json::array({0, 128, 0}));
    EXPECT_EQ(j["cells"][4]["rgb"], nlohmann::json::array({208, 0, 0}));
    EXPECT_EQ(j["text_caption"].get<std::string>().substr(0, 3), "Hi!");
}

TEST_F(SondumpTest, ARefusedFileGoesToStderrWithStatus1) {
    // Three bytes, far short of the 8382 the fixed blocks need.
    const std::string bad = folder.write("BAD.SON", {1, 2, 3});
    const DumpResult run = sondump({"report", bad});
    EXPECT_EQ(run.status, 1);
    // A refusal writes nothing to stdout.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "sondump: " + bad + ": is 3 bytes long, too short for a song file (its fixed blocks take 8382 bytes)\n");
}

TEST_F(SondumpTest, UsageErrorsGiveStatus2) {
    // Each has one fault: no arguments, an unknown command, no path, a track above 200 or below 0,
    // pattern 3 or -1, bytes with neither --page nor --start, a page or start of 0, both at once,
    // and numbers past 32-bit or 64-bit range.
    const std::vector<std::vector<std::string>> usages = {
        {},
        {"nonsense", path},
        {"report"},
        {"events", path, "201"},
        {"events", path, "-1"},
        {"pattern", path, "3"},
        {"pattern", path, "-1"},
        {"bytes", path},
        {"bytes", path, "--page", "0"},
        {"bytes", path, "--start", "0"},
        {"bytes", path, "--start", "1", "--page", "1"},
        {"bytes", path, "--page", "2147483648"},
        {"bytes", path, "--start", "99999999999999999999"},
        {"pattern", path, "99999999999"},
    };
    for (const auto& args : usages) {
        const DumpResult run = sondump(args);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(args);
        EXPECT_EQ(run.out, "") << testing::PrintToString(args);
        EXPECT_NE(run.err, "") << testing::PrintToString(args);
    }
}

// The last page may lie wholly past the end (a length that is a whole number of kilobytes); a
// page or a start beyond the file is a wrong argument, as a position is for where.
TEST_F(SondumpTest, PagesAndStartsReachTheEndOfTheFileAndNoFurther) {
    const auto length = static_cast<std::int64_t>(std::filesystem::file_size(path));
    // One page past the last full kilobyte; when the length is a multiple of 1024 that page holds
    // no byte, yet it is still accepted.
    const std::int64_t pages = length / 1024 + 1;
    const struct {
        std::string option;
        std::int64_t value;
        int status;
    } cases[] = {{"--page", pages, 0}, {"--page", pages + 1, 2}, {"--page", 2147483647, 2},
                 {"--start", length, 0}, {"--start", length + 1, 2}};
    // A start equal to the length is the last byte, since positions count from 1; one more lies
    // outside.
    for (const auto& c : cases) {
        const DumpResult run = sondump({"bytes", path, c.option, std::to_string(c.value)});
        EXPECT_EQ(run.status, c.status) << c.option << ' ' << c.value << ": " << run.err;
        // A rejected page or start writes nothing to stdout and says why on stderr.
        if (c.status == 2) {
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find("lies outside the file"), std::string::npos) << run.err;
        }
    }
}

// A stream whose every write fails, as stdout does on a full disk.
class FailingBuffer : public std::streambuf {
protected:
    // Returning eof makes every single-character write fail and sets badbit on the stream.
    int_type overflow(int_type) override { return traits_type::eof(); }
    // Taking 0 of the bytes asked for makes every block write fail too.
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST_F(SondumpTest, AFailureWhileWritingGivesStatus3WithTheFileAndTheReason) {
    FailingBuffer buffer;
    std::ostream out(&buffer);
    // With badbit as an exception the first failing write throws inside the report, and the
    // message names the file.
    out.exceptions(std::ios::badbit);
    std::ostringstream err;
    // runSondump takes the output and error streams as arguments, so the failing stream receives
    // the output.
    const int status = runSondump({"report", path}, out, err);
    EXPECT_EQ(status, 3);
    EXPECT_TRUE(err.str().starts_with("sondump: " + path + ": ")) << err.str();
    EXPECT_TRUE(err.str().ends_with("\n"));
}

TEST_F(SondumpTest, OutputThatCannotBeWrittenGivesStatus3) {
    FailingBuffer buffer;
    std::ostream out(&buffer);
    // With no exceptions set the failure shows only in the stream's state, and the message names
    // standard output instead of the file.
    std::ostringstream err;
    EXPECT_EQ(runSondump({"arrangement", path}, out, err), 3);
    EXPECT_EQ(err.str(), "sondump: standard output cannot be written\n");
}

TEST(Sondump, HelpAndVersion) {
    const DumpResult help = sondump({"--help"});
    EXPECT_EQ(help.status, 0);
    // The help text must at least name the arrangement command.
    EXPECT_NE(help.out.find("arrangement"), std::string::npos);
    const DumpResult version = sondump({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find("sondump "), std::string::npos);
}

}  // namespace
}  // namespace son
