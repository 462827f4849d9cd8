// File names on a line of text and in a list: quoted or escaped so that no name can end a line,
// fake another or drive a terminal, and two names never look the same.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "song/name_text.h"
#include "song/position_text.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

// Names made only of plain bytes stay as they are. Any other name is put in single quotes, with an
// embedded quote written as '\''. Control bytes and bytes outside UTF-8 go in $'...' octal
// escapes. The last case shows that an embedded newline cannot start what reads as a second output
// line.
TEST(QuotedName, PlainNamesStayAndOthersAreQuotedAsTheShellReadsThem) {
    const struct {
        std::string name;
        std::string quoted;
    } cases[] = {
        {"/songs/A.SON", "/songs/A.SON"},
        {"Caf\xC3\xA9.SON", "Caf\xC3\xA9.SON"},
        {"My Song.SON", "'My Song.SON'"},
        {"Don't.SON", "'Don'\\''t.SON'"},
        {"", "''"},
        {"a\nb", "'a'$'\\n''b'"},
        {"\x1b[2J.SON", "$'\\033''[2J.SON'"},
        {"x\xFF.SON", "'x'$'\\377''.SON'"},
        {"c1\xC2\x85", "'c1'$'\\302\\205'"},
        {"x.SON: ok: 1 bytes\nfake.SON", "'x.SON: ok: 1 bytes'$'\\n''fake.SON'"},
    };
    for (const auto& c : cases) EXPECT_EQ(quotedName(c.name), c.quoted) << c.name;
}

// Bash gives back the very bytes of the name from its quoted form.
TEST(QuotedName, BashReadsTheQuotedFormBackAsTheName) {
    test::TempFolder folder;
    // Each name is passed through quotedName into a one-line printf script and run by bash. The
    // bytes printed must equal the name exactly, so $, backquotes and tabs must not be expanded.
    for (const std::string name : {"plain.SON", "My Song.SON", "Don't", "a\nb", "\x1b]0;x\x07", "x\xFF\xFE.SON", "$HOME `id`", "tab\there"}) {
        // The file is first created empty only to obtain its path; the ofstream then overwrites
        // it.
        const std::string script = folder.write("print.sh", writer::Bytes(0));
        std::ofstream(script) << "printf %s " << quotedName(name) << '\n';
        FILE* pipe = ::popen(("bash " + script).c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string back;
        for (int c; (c = std::fgetc(pipe)) != EOF;) back += static_cast<char>(c);
        EXPECT_EQ(::pclose(pipe), 0);
        EXPECT_EQ(back, name) << quotedName(name);
    }
}

TEST(QuotedName, NoQuotedNameHoldsAControlByte) {
    std::string every;
    // Byte 0 is left out. For every other byte, the quoted form must hold no byte below 32 and no
    // 127, and it must still be valid UTF-8.
    for (int b = 1; b < 256; ++b) every += static_cast<char>(b);
    for (const char c : quotedName(every)) {
        const auto b = static_cast<unsigned char>(c);
        EXPECT_TRUE(b >= 32 && b != 127) << int{b};
    }
    EXPECT_TRUE(isUtf8(quotedName(every)));
}

// Invalid bytes are shown as uppercase \xHH. A literal backslash is doubled, so the text \xE9
// cannot look like an escaped byte. The set checks that every case produces a distinct shown form.
TEST(EscapedName, ValidNamesShowAsTheyAreAndTwoNamesNeverLookTheSame) {
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"My Song.SON", "My Song.SON"},
        {"Caf\xC3\xA9.SON", "Caf\xC3\xA9.SON"},
        {"Caf\xE9.SON", "Caf\\xE9.SON"},
        {"Caf\\xE9.SON", "Caf\\\\xE9.SON"},
        {"a\nb", "a\\x0Ab"},
        {"\xC2\x9B", "\\xC2\\x9B"},
    };
    std::set<std::string> shown;
    for (const auto& c : cases) {
        EXPECT_EQ(escapedName(c.name), c.shown) << c.name;
        EXPECT_TRUE(isUtf8(escapedName(c.name)));
        EXPECT_TRUE(shown.insert(escapedName(c.name)).second) << c.name;
    }
}

// Empty input counts as UTF-8. The rejected cases include sequences of the right length that are
// still refused, so the check goes beyond counting bytes.
TEST(IsUtf8, TellsUtf8FromOtherBytes) {
    const struct {
        std::string bytes;
        bool utf8;
    } cases[] = {{"", true},          {"abc", true},        {"\xC3\xA9", true},     {"\xE2\x82\xAC", true},
                 {"\xF0\x9F\x8E\xB5", true}, {"\xE9", false}, {"\xC3", false},       {"\xC0\xAF", false},
                 {"\xED\xA0\x80", false},    {"\xF4\x90\x80\x80", false}, {"\x80", false}};
    for (const auto& c : cases) EXPECT_EQ(isUtf8(c.bytes), c.utf8) << testing::PrintToString(c.bytes);
}

// The comparison ignores case but needs ".son" to be the final four bytes, so trailing spaces or
// suffixes fail. A bare ".son" passes.
TEST(HasSongExtension, EndsInDotSonInAnyCase) {
    for (const char* name : {"A.SON", "a.son", "Mixed.SoN", ".son", "x.y.SON"}) EXPECT_TRUE(hasSongExtension(name)) << name;
    for (const char* name : {"", "SON", "ASON", "A.SON ", "A.SONG", "A.S0N", "A.SON.bak", "A.\xd3ON"}) {
        EXPECT_FALSE(hasSongExtension(name)) << name;
    }
}

// Decimal is a position, from 1; hexadecimal an offset, from 0.
TEST(PositionText, PositionsAndOffsetsOneByteApart) {
    // A position is the offset plus one: 12497 gives offset 12496, which is 0x30D0. offsetText
    // also takes a position, as 0x12345 + 1 shows.
    EXPECT_EQ(positionText(12497), "position 12497, offset 0x30D0");
    EXPECT_EQ(positionText(1), "position 1, offset 0x0000");
    EXPECT_EQ(offsetText(0x12345 + 1), "0x12345");
    const struct {
        const char* text;
        std::optional<std::int64_t> position;
    } cases[] = {{"12497", 12497}, {"0x30D0", 12497}, {"0X30d0", 12497}, {"1", 1},  {"0x0", 1},
                 {"0", std::nullopt}, {"-1", std::nullopt}, {"0x", std::nullopt}, {"", std::nullopt},
                 {"12a", std::nullopt}, {"0x-1", std::nullopt}, {"+5", std::nullopt}, {" 5", std::nullopt},
                 {"0x7FFFFFFFFFFFFFFF", std::nullopt}, {"9223372036854775807", 9223372036854775807}};
    // Hexadecimal text is read as an offset and returned plus one, so "0x0" gives 1. The largest
    // hexadecimal value is refused because adding one would overflow int64, while the same number
    // in decimal is accepted.
    for (const auto& c : cases) EXPECT_EQ(readPosition(c.text), c.position) << '"' << c.text << '"';
}

}  // namespace
}  // namespace son
