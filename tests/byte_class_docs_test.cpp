// The byte classes are one table; the help page and the manual page say what it says.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "views/byte_map.h"

namespace son {
namespace {

// Reads a file under SONVIEW_SOURCE_DIR into a string; a file that cannot be opened gives an empty
// string, so every lookup below fails instead of the read.
std::string fileText(const std::string& relative) {
    std::ifstream in(std::string(SONVIEW_SOURCE_DIR) + "/" + relative);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lowercase two-digit hex per channel, e.g. {208, 0, 0} gives "#d00000"; eight characters hold
// '#', six digits and the terminator.
std::string hexColour(Rgb rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
    return text;
}

// A class with first 32 and last 122 gives "32 to 122", the form both pages and the spoken words
// use.
std::string range(const ByteClassInfo& info) { return std::to_string(info.first) + " to " + std::to_string(info.last); }

TEST(ByteClassDocs, TheHelpPageShowsEachClassInItsColour) {
    const std::string help = fileText("app/qt/help_page.html");
    for (const ByteClassInfo& info : byteClasses) {
        // The text class appears with its colour name bare, every other class in a font tag of its
        // colour; the row must match character for character.
        const std::string colour = info.cls == ByteClass::text
                                       ? std::string(info.colourName)
                                       : "<font color=\"" + hexColour(info.colour) + "\">" + info.colourName + "</font>";
        const std::string row = "<tr><td>" + range(info) + "</td><td>" + info.shownAs + "</td><td>" + colour + "</td></tr>";
        EXPECT_NE(help.find(row), std::string::npos) << row;
    }
}

TEST(ByteClassDocs, TheManualPageNamesEachClassAndItsColour) {
    const std::string manual = fileText("docs/man/sondump.1.scd");
    for (const ByteClassInfo& info : byteClasses) {
        const auto row = manual.find("|  " + range(info) + "\n");
        ASSERT_NE(row, std::string::npos) << range(info);
        // The cell text runs from the class's row to the next '|', so the colour name has to be in
        // that class's own row, not further on.
        const std::string cells = manual.substr(row, manual.find('|', row + 1) - row);
        EXPECT_NE(cells.find(info.colourName), std::string::npos) << cells;
    }
}

TEST(ByteClassDocs, TheAccessibleWordsNameEveryClass) {
    const std::string words = classesInWords();
    for (const ByteClassInfo& info : byteClasses) {
        // The description of all classes must contain one exact phrase per class, with its range,
        // its shown characters and its colour name.
        EXPECT_NE(words.find("bytes " + range(info) + " as " + info.shownAs + " in " + info.colourName), std::string::npos)
            << words;
    }
}

}  // namespace
}  // namespace son
