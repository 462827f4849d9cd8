// Bytes in rows, for any range of any file: the hex rows a hex tool shows, and sondump bytes
// over a range, the whole file, and a file the song check refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "test_support/sondump_run.h"
#include "test_support/song_fixture.h"
#include "views/hex_rows.h"

namespace son {
namespace {

using namespace writer;
using test::sondump;

TEST(HexRows, OffsetHexAndCharactersSixteenToARow) {
    std::vector<std::uint8_t> bytes{'C', 'a', 'f', 0xE9, ' ', 0x00, 0x01, 0x7F, 0x80, 0xFF, 'z', '{', '}', '~', '0', '9', 'A', 0x0D};
    std::string rows;
    appendHexRows(rows, bytes, 17);
    EXPECT_EQ(rows,
              "00000010  43 61 66 E9 20 00 01 7F  80 FF 7A 7B 7D 7E 30 39  Caf\u00E9 \u25E6\u25AB\u2302\u25AF\u00FFz{}~09\n"
              "00000020  41 0D                                             A\u25AB\n");
}

// Whatever the first byte's offset, rows start on multiples of sixteen: the first row's earlier
// cells are blank, its hex and its character where a hex tool shows that offset.
TEST(HexRows, RowsStartOnMultiplesOfSixteenWhereverTheBytesStart) {
    const std::vector<std::uint8_t> bytes(20, 'A');
    for (int residue = 0; residue < hexRowBytes; ++residue) {
        std::string rows;
        appendHexRows(rows, bytes, 0x5CC0 + residue + 1);
        SCOPED_TRACE(residue);
        const std::string first = rows.substr(0, rows.find('\n'));
        EXPECT_EQ(first.substr(0, 8), "00005CC0");
        for (int k = 0; k < hexRowBytes; ++k) {
            EXPECT_EQ(first.substr(static_cast<std::size_t>(hexrow::hexColumn(k)), 2), k < residue ? "  " : "41") << "byte " << k;
            EXPECT_EQ(first[static_cast<std::size_t>(hexrow::glyphColumn(k))], k < residue ? ' ' : 'A') << "byte " << k;
        }
        const auto lines = static_cast<int>(std::count(rows.begin(), rows.end(), '\n'));
        EXPECT_EQ(lines, (residue + 20 + hexRowBytes - 1) / hexRowBytes);
    }
}

// A click anywhere over a row's bytes finds the nearest: its digits and the blank after them, the
// wider middle gap and the gap before the text going to the byte before; nothing over the offset.
TEST(HexRows, EveryColumnOverTheBytesFindsTheNearest) {
    using namespace hexrow;
    const std::pair<int, std::optional<int>> cases[] = {
        {0, std::nullopt},           {hexColumn(0) - 1, std::nullopt}, {hexColumn(0), 0},      {hexColumn(0) + 2, 0},
        {hexColumn(1), 1},           {hexColumn(7) + 3, 7},            {hexColumn(8), 8},      {hexColumn(15) + 2, 15},
        {glyphColumn(0) - 1, 0},     {glyphColumn(0), 0},              {glyphColumn(9), 9},    {glyphColumn(15), 15},
        {glyphColumn(15) + 1, std::nullopt},
    };
    for (const auto& [column, byte] : cases) EXPECT_EQ(nearestByte(column), byte) << "column " << column;
}

TEST(HexRows, NothingForNoBytes) {
    std::string rows;
    appendHexRows(rows, {}, 1);
    EXPECT_EQ(rows, "");
}

// The columns a pointer or a cursor finds bytes by stand where the row shows them: each byte's
// hex digits and its character in the literal row above.
TEST(HexRows, EachColumnFindsTheByteItShows) {
    const std::u32string row =
        U"00000010  43 61 66 E9 20 00 01 7F  80 FF 7A 7B 7D 7E 30 39  Caf\u00E9 \u25E6\u25AB\u2302\u25AF\u00FFz{}~09";
    const std::u32string hex = U"4361 66E9 2000 017F 80FF 7A7B 7D7E 3039";
    const std::u32string glyphs = U"Caf\u00E9 \u25E6\u25AB\u2302\u25AF\u00FFz{}~09";
    ASSERT_EQ(static_cast<int>(row.size()), hexrow::rowChars);
    std::u32string digits;
    for (char32_t c : hex) {
        if (c != U' ') digits += c;
    }
    for (int k = 0; k < hexRowBytes; ++k) {
        const auto at = [&](int column) { return row[static_cast<std::size_t>(column)]; };
        EXPECT_EQ(at(hexrow::hexColumn(k)), digits[static_cast<std::size_t>(2 * k)]) << "byte " << k;
        EXPECT_EQ(at(hexrow::hexColumn(k) + 1), digits[static_cast<std::size_t>(2 * k + 1)]) << "byte " << k;
        EXPECT_EQ(at(hexrow::glyphColumn(k)), glyphs[static_cast<std::size_t>(k)]) << "byte " << k;
    }
    for (int column = 0; column < hexrow::rowChars; ++column) {
        const bool blank = row[static_cast<std::size_t>(column)] == U' ' && column < hexrow::glyphColumn(0);
        const bool offset = column < hexrow::offsetChars;
        EXPECT_EQ(hexrow::byteAtColumn(column).has_value(), !blank && !offset) << "column " << column;
    }
}

struct CopyCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string hex;
    std::string text;
    std::string cArray;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

const CopyCase copyCases[] = {
    {"Nothing", {}, "", "", "const unsigned char bytes[0] = {\n};\n"},
    {"TextAndControls",
     {'H', 'i', 0x00, 0xE9},
     "48 69 00 E9",
     "Hi\u25E6\u00E9",
     "const unsigned char bytes[4] = {\n    0x48, 0x69, 0x00, 0xE9,\n};\n"},
    {"ThirteenBytesTakeTwoLines",
     std::vector<std::uint8_t>(13, 0xAB),
     "AB AB AB AB AB AB AB AB AB AB AB AB AB",
     "\u00AB\u00AB\u00AB\u00AB\u00AB\u00AB\u00AB\u00AB\u00AB\u00AB\u00AB\u00AB\u00AB",
     "const unsigned char bytes[13] = {\n"
     "    0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB,\n"
     "    0xAB,\n};\n"},
};

class HexCopyTest : public testing::TestWithParam<CopyCase> {};

TEST_P(HexCopyTest, CopiesAsHexTextAndCArray) {
    EXPECT_EQ(hexCopy(GetParam().bytes), GetParam().hex);
    EXPECT_EQ(textCopy(GetParam().bytes), GetParam().text);
    EXPECT_EQ(cArrayCopy(GetParam().bytes), GetParam().cArray);
}

INSTANTIATE_TEST_SUITE_P(Selections, HexCopyTest, testing::ValuesIn(copyCases),
                         [](const testing::TestParamInfo<CopyCase>& info) { return info.param.name; });

class SondumpRangeTest : public testing::Test {
protected:
    void SetUp() override {
        song = write(test::smallSong());
        path = folder.write("SONG.SON", song);
        Bytes cut = song;
        cut.resize(9000);  // inside the arrangement: refused
        cutPath = folder.write("CUT.SON", cut);
    }
    // A hex row made here, by printf, for the bytes from a position on.
    std::string hexRow(const Bytes& bytes, std::size_t position, std::size_t count) {
        char text[16];
        std::snprintf(text, sizeof text, "%08zX ", position - 1);
        std::string row = text;
        for (std::size_t k = 0; k < count; ++k) {
            std::snprintf(text, sizeof text, k == 8 ? "  %02X" : " %02X", bytes[position - 1 + k]);
            row += text;
        }
        return row;
    }

    test::TempFolder folder;
    Bytes song;
    std::string path, cutPath;
};

TEST_F(SondumpRangeTest, HexRowsOfARange) {
    // From offset 0x20B0, on a row's start.
    const auto run = sondump({"bytes", path, "--start", "8369", "--length", "20", "--hex"});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto lines = test::linesOf(run.out);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].substr(0, hexRow(song, 8369, 16).size()), hexRow(song, 8369, 16));
    EXPECT_EQ(lines[1].substr(0, hexRow(song, 8385, 4).size()), hexRow(song, 8385, 4));
}

// The whole file in one run: a map row for each 64 bytes, as the pages show them.
TEST_F(SondumpRangeTest, TheWholeFileAsMapRows) {
    const auto all = test::linesOf(sondump({"bytes", path, "--all"}).out);
    EXPECT_EQ(all.size(), (song.size() + 63) / 64);
    const auto page2 = test::linesOf(sondump({"bytes", path, "--page", "2"}).out);
    // The page's map starts after its three captions; its first row is the file's seventeenth.
    EXPECT_EQ(all[16], page2[3]);
    const auto hex = test::linesOf(sondump({"bytes", path, "--all", "--hex"}).out);
    EXPECT_EQ(hex.size(), (song.size() + 15) / 16);
}

// A file the check refuses shows its bytes all the same with --unchecked.
TEST_F(SondumpRangeTest, AnyFileWithUnchecked) {
    EXPECT_EQ(sondump({"bytes", cutPath, "--page", "1"}).status, 1);
    const auto run = sondump({"bytes", cutPath, "--page", "9", "--hex", "--unchecked"});
    EXPECT_EQ(run.status, 0) << run.err;
    const auto lines = test::linesOf(run.out);
    ASSERT_EQ(lines.size(), 51U);  // bytes 8193 to 9000
    EXPECT_EQ(lines.back().substr(0, 8), "00002320");
    EXPECT_EQ(sondump({"bytes", cutPath, "--page", "10", "--unchecked"}).status, 2);  // past the end
}

struct WrongWords {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

void PrintTo(const WrongWords& c, std::ostream* os) { *os << c.name; }

class SondumpRangeWordsTest : public SondumpRangeTest, public testing::WithParamInterface<WrongWords> {};

TEST_P(SondumpRangeWordsTest, SaysWhatIsWrong) {
    std::vector<std::string> args{"bytes", path};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const auto run = sondump(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(GetParam().says), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Words, SondumpRangeWordsTest,
    testing::Values(WrongWords{"TwoStarts", {"--all", "--page", "1"}, "bytes takes one of --start, --page and --all"},
                    WrongWords{"LengthWithoutStart", {"--page", "1", "--length", "5"}, "--length goes with --start"},
                    WrongWords{"JsonOfARange", {"--all", "--json"}, "--json gives one map"},
                    WrongWords{"ZeroLength", {"--start", "1", "--length", "0"}, "--length 0 is out of range"}),
    [](const testing::TestParamInfo<WrongWords>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace son
