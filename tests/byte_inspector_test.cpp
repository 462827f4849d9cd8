// The data inspector's readings of literal bytes: numbers of each width and byte order, the tick
// position of three bytes, the note name, and what a short end of the file leaves out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "views/byte_inspector.h"

namespace son {
namespace {

const std::vector<std::uint8_t> bytes{0x00, 0x1E, 0x00, 0xFF, 0x80};

struct InspectCase {
    const char* name;
    std::int64_t position;
    std::vector<InspectorRow> rows;
};

void PrintTo(const InspectCase& c, std::ostream* os) { *os << c.name; }

const InspectCase inspectCases[] = {
    {"EveryReadingFromTheStart",
     1,
     {{"8 bits", "0 (0x00), signed 0"},
      {"16 bits, little-endian", "7680 (0x1E00), signed 7680"},
      {"16 bits, big-endian", "30 (0x001E), signed 30"},
      {"32 bits, little-endian", "4278197760 (0xFF001E00), signed -16769536"},
      {"32 bits, big-endian", "1966335 (0x001E00FF), signed 1966335"},
      {"tick position (3 bytes)", "bar 1, beat 1, sixteenth 1, tick 1"},
      {"note", "C."}}},  // as the event list names note 0: its octave digit is the character before '0'
    {"TwoBytesBeforeTheEnd",
     4,
     {{"8 bits", "255 (0xFF), signed -1"},
      {"16 bits, little-endian", "33023 (0x80FF), signed -32513"},
      {"16 bits, big-endian", "65408 (0xFF80), signed -128"},
      {"note", "none (above 131)"}}},
    {"TheLastByte", 5, {{"8 bits", "128 (0x80), signed -128"}, {"note", "G#8"}}},
    {"PastTheEnd", 6, {}},
    {"BeforeTheStart", 0, {}},
};

class ByteInspectorTest : public testing::TestWithParam<InspectCase> {};

TEST_P(ByteInspectorTest, ReadsTheBytesAtThePosition) {
    const std::vector<InspectorRow> rows = inspectBytes(bytes, GetParam().position);
    ASSERT_EQ(rows.size(), GetParam().rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].name, GetParam().rows[k].name);
        EXPECT_EQ(rows[k].value, GetParam().rows[k].value) << rows[k].name;
    }
}

INSTANTIATE_TEST_SUITE_P(Bytes, ByteInspectorTest, testing::ValuesIn(inspectCases),
                         [](const testing::TestParamInfo<InspectCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace son
