// Finding things in a song: texts in either case and by their low seven bits, byte strings, and
// the Notes and NoteOffs of a note name, each place with its position, offset and field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "song/byte_search.h"
#include "song/song_layout.h"
#include "test_support/sondump_run.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;
using test::sondump;

// Copies the characters of s one to one as bytes.
std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST(ByteSearch, TextInEitherCaseAndByItsLowSevenBits) {
    const auto file = bytesOf("xx Caf\xC9 \xC3horus CHORUS");
    const std::vector<ByteHit> cafe = findText(file, bytesOf("caf\xE9"));
    // Positions count from 1: "xx " fills 1 to 3, so the match starts at 4 and runs 4 bytes.
    EXPECT_EQ(cafe, (std::vector<ByteHit>{{4, 4, false}}));
    const std::vector<ByteHit> chorus = findText(file, bytesOf("chorus"));
    // The hit at 9 begins with 0xC3, whose low seven bits are 0x43, so it is flagged true as a
    // seven-bit match; the one at 16 matches by case alone and is flagged false.
    EXPECT_EQ(chorus, (std::vector<ByteHit>{{9, 6, true}, {16, 6, false}}));
    EXPECT_TRUE(findText(file, bytesOf("choir")).empty());
    // An empty pattern finds nothing instead of matching at every place.
    EXPECT_TRUE(findText(file, {}).empty());
    // Bytes stand as they are: no case, no seven bits.
    EXPECT_EQ(findBytes(file, bytesOf("\xC3h")), (std::vector<ByteHit>{{9, 2, false}}));
    // As exact bytes, lower-case "ch" occurs nowhere: both places hold an upper-case or a high-bit
    // first byte.
    EXPECT_TRUE(findBytes(file, bytesOf("ch")).empty());
}

class SondumpFindTest : public testing::Test {
protected:
    void SetUp() override {
        Song song = test::smallSong();
        song.textBlocks[1] = "Bass line";
        // The literal is split so the hex escape ends at C2 and does not take the following "a" as
        // another hex digit; 0xC2 has the low seven bits of "B", so this text matches BASS only by
        // seven bits.
        song.arrangement.push_back(arrangeEntry({.pattern = 2, .text = "\xC2" "ass 2"}));
        song.tracks = {LoadedTrack{trackHeader({.name = "Tune"}), {note(barOne, 60), noteOff(barOne + 40, 60), note(barOne + 96, 62), endMarker()}}};
        // Slots index from 0: this puts the loaded track into slot 1 of pattern 1.
        song.slots[1][0] = loadedTrackOffset(song, 0);
        // The track offset counts from 0 and positions from 1, hence the added 1; past the header
        // lies the first event, whose first byte is its note number.
        eventPos = loadedTrackOffset(song, 0) + 1 + layout::trackHeaderSize;
        path = folder.write("FIND.SON", write(song));
    }
    test::TempFolder folder;
    std::string path;
    std::int64_t eventPos = 0;
};

TEST_F(SondumpFindTest, ATextWithItsFieldsInFileOrder) {
    const auto run = sondump({"find", path, "BASS"});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto lines = test::linesOf(run.out);
    ASSERT_EQ(lines.size(), 2U);
    // The arrangement entry lies before the text blocks in the file, so it comes first; the pushed
    // entry follows the small song's one entry and shows as entry 2.
    EXPECT_NE(lines[0].find("arrangement entry 2, field 13 (text, character 1) (7-bit text)"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("text block 2, character 1 (text)"), std::string::npos) << lines[1];
}

// A note name finds the Notes and NoteOffs of that note number, at their note bytes.
TEST_F(SondumpFindTest, ANoteNameFindsItsNotes) {
    const auto j = nlohmann::json::parse(sondump({"find", path, "C3", "--json"}).out);
    ASSERT_EQ(j.size(), 2U);
    EXPECT_EQ(j[0]["position"], eventPos);
    EXPECT_EQ(j[0]["kind"], "note");
    EXPECT_EQ(j[0]["field"], "track 17, event 1, byte 1 (note number)");
    // The NoteOff's note byte lies 6 bytes on, in the second event; the Note of 62 is not found.
    EXPECT_EQ(j[1]["position"], eventPos + 6);
    EXPECT_EQ(j[1]["length"], 1);
}

TEST_F(SondumpFindTest, BytesInHex) {
    const auto j = nlohmann::json::parse(sondump({"find", path, "--hex", "3e 90", "--json"}).out);
    // Only the second Note's note byte, 0x3E, is followed by 0x90; it lies in event 3, 12 bytes
    // past the first.
    ASSERT_EQ(j.size(), 1U);
    EXPECT_EQ(j[0]["position"], eventPos + 12);  // the second note: note number 62, type 9
    EXPECT_EQ(j[0]["kind"], "bytes");
    // A byte string found nowhere prints no line.
    EXPECT_TRUE(test::linesOf(sondump({"find", path, "--hex", "FE FD FC"}).out).empty());
}

struct WrongPattern {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

void PrintTo(const WrongPattern& c, std::ostream* os) { *os << c.name; }

// Reuses the song of SondumpFindTest, so each wrong pattern is tried against a real file.
class SondumpFindWordsTest : public SondumpFindTest, public testing::WithParamInterface<WrongPattern> {};

TEST_P(SondumpFindWordsTest, SaysWhatIsWrong) {
    std::vector<std::string> args{"find", path};
    // The case's words follow the command and the path.
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const auto run = sondump(args);
    // Every wrong pattern is a usage error, status 2, said on stderr.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
}

// "3E 9" leaves half a byte, "zz" holds no hex digit, U+2192 lies above the 256 values a byte of
// text can hold, and an empty pattern is refused outright.
INSTANTIATE_TEST_SUITE_P(
    Words, SondumpFindWordsTest,
    testing::Values(WrongPattern{"HalfAByte", {"--hex", "3E 9"}, "is no whole bytes in hex"},
                    WrongPattern{"NoHex", {"--hex", "zz"}, "is no bytes in hex"},
                    WrongPattern{"BeyondLatin1", {"\u2192"}, "holds a character no 8-bit song text holds"},
                    WrongPattern{"Empty", {""}, "PATTERN is empty"}),
    [](const testing::TestParamInfo<WrongPattern>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace son
