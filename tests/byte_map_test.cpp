// The byte map: classes, cells, captions, and the kilobyte paging.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "test_support/song_fixture.h"
#include "views/byte_map.h"

namespace son {
namespace {

// The four class colours the map must use; red is {208, 0, 0}, not full red.
constexpr Rgb green{0, 128, 0}, black{0, 0, 0}, blue{0, 0, 255}, red{208, 0, 0};

// Bytes at each side of each class border: 0 to 31 green, 32 to 122 text in black, 123 to 195
// blue, 196 to 255 red, each with the character the map shows for it.
TEST(ByteClasses, BordersGiveTheirCharacterAndColour) {
    const struct {
        int b;
        char ch;
        Rgb colour;
        bool text;
    } cases[] = {{0, '0', green, false},  {9, '9', green, false},   {10, 'A', green, false},  {31, 'V', green, false},
                 {32, ' ', black, true},  {122, 'z', black, true},  {123, '3', blue, false},  {195, '{', blue, false},
                 {196, '?', red, false},  {255, 'z', red, false}};
    for (const auto& c : cases) {
        const ByteLook& look = byteLook(static_cast<std::uint8_t>(c.b));
        EXPECT_EQ(look.ch, c.ch) << "byte " << c.b;
        EXPECT_EQ(look.colour, c.colour) << "byte " << c.b;
        EXPECT_EQ(look.cls == ByteClass::text, c.text) << "byte " << c.b;
    }
}

// A map of 1024 steps, 64 to a row, shows file position start + 64 * row + column at a cell.
TEST(ByteMapModel, PositionsAndCellsBothWays) {
    // Start 12105 with the default width 64: 12169 is 12105 + 64 * 1 + 0, so row 1 column 0, and
    // offset 1023 is 64 * 15 + 63, so row 15 column 63.
    const ByteMapModel map(12105, std::vector<std::uint8_t>(1024, 7));
    const struct {
        std::int64_t position;
        CellPlace cell;
    } cases[] = {{12105, {0, 0}}, {12168, {0, 63}}, {12169, {1, 0}}, {12105 + 1023, {15, 63}}};
    for (const auto& c : cases) {
        EXPECT_EQ(map.cellOf(c.position), c.cell) << c.position;
        EXPECT_EQ(map.positionAt(c.cell), c.position) << c.position;
    }
    EXPECT_EQ(map.rowCount(), 16);
    // Positions outside start..start + 1023 and cells outside the 16 by 64 grid, a negative row
    // included, give nullopt both ways.
    EXPECT_EQ(map.cellOf(12104), std::nullopt);
    EXPECT_EQ(map.cellOf(12105 + 1024), std::nullopt);
    EXPECT_EQ(map.positionAt({0, 64}), std::nullopt);
    EXPECT_EQ(map.positionAt({16, 0}), std::nullopt);
    EXPECT_EQ(map.positionAt({-1, 0}), std::nullopt);
}

TEST(ByteMapModel, CellsPastTheEndOfTheFileShowNoPosition) {
    // Width 2: the three bytes fill row 0 and row 1 column 0; rowCount is still 1024 / 2 = 512, so
    // the grid is sized for a whole kilobyte, not for the bytes given.
    const ByteMapModel map(100, {1, 2, 3}, 2);
    EXPECT_EQ(map.positionAt({1, 0}), 102);
    EXPECT_EQ(map.positionAt({1, 1}), std::nullopt);
    EXPECT_EQ(map.cellOf(103), std::nullopt);
    EXPECT_EQ(map.rowCount(), 512);
}

TEST(ByteMapModel, OfAFileTakesTheKilobyteAtItsStart) {
    std::vector<std::uint8_t> file(3000);
    // The byte at position p is (p - 1) % 251, which gives the expected first bytes: start 2500
    // shows 3000 - 2499 = 501 bytes, the first being 2499 % 251.
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i % 251);
    const struct {
        const char* name;
        std::int64_t start;
        std::size_t shown;
        std::uint8_t first;
    } cases[] = {{"first byte", 1, 1024, 0}, {"last whole kilobyte", 1977, 1024, 1976 % 251},
                 {"runs past the end", 2500, 501, 2499 % 251}, {"last byte", 3000, 1, 2999 % 251}};
    for (const auto& c : cases) {
        const ByteMapModel map = ByteMapModel::ofFile(file, c.start);
        EXPECT_EQ(map.start(), c.start) << c.name;
        ASSERT_EQ(map.bytes().size(), c.shown) << c.name;
        EXPECT_EQ(map.bytes().front(), c.first) << c.name;
    }
    // Start 3001 is one past the last byte, which gives an empty map rather than a failure.
    EXPECT_TRUE(ByteMapModel::ofFile(file, 3001).bytes().empty());
}

TEST(MapCells, HiShowsThreeBlackCellsAndAGreenZeroAndItsTextRange) {
    // The caption keeps only text-class bytes, so the 0 drops out of "Hi!", while the map row
    // shows it with its character '0'.
    const ByteMapModel map{1, {72, 105, 0, 33}};
    EXPECT_EQ(textRangeCaption(map), "Hi!");
    EXPECT_EQ(mapTextRows(map).front().substr(0, 4), "Hi0!");
    const struct {
        std::int64_t position;
        CellPlace cell;
        Rgb colour;
    } cases[] = {{1, {0, 0}, black}, {2, {0, 1}, black}, {3, {0, 2}, green}, {4, {0, 3}, black}};
    for (const auto& c : cases) {
        EXPECT_EQ(map.cellOf(c.position), c.cell) << c.position;
        EXPECT_EQ(byteLook(map.bytes()[static_cast<std::size_t>(c.position - 1)]).colour, c.colour) << c.position;
    }
    EXPECT_EQ(map.cellOf(5), std::nullopt);
}

TEST(MapCells, AFullKilobyteIs16RowsOf64Cells) {
    std::vector<std::uint8_t> bytes(1024);
    // i * 7 wraps modulo 256 on the cast, so the kilobyte holds bytes of every class.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    const ByteMapModel map{1, bytes};
    EXPECT_EQ(map.rowCount(), 16);
    for (std::int64_t position = 1; position <= 1024; ++position) {
        const auto cell = map.cellOf(position);
        ASSERT_TRUE(cell.has_value()) << position;
        EXPECT_EQ(cell->column, static_cast<int>((position - 1) % 64)) << position;
        EXPECT_EQ(cell->row, static_cast<int>((position - 1) / 64)) << position;
    }
    EXPECT_EQ(map.cellOf(1024), (CellPlace{15, 63}));
    // The caption's length equals the number of bytes 32 to 122: one character per text byte and
    // none for the others.
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(bytes.begin(), bytes.end(), [](auto b) { return b >= 32 && b <= 122; })),
              textRangeCaption(map).size());
}

TEST(MapCells, RowsOfOtherWidths) {
    // Position 5 is index 4, row 4 / 2 = 2, column 0, so the third text row holds only "E".
    const ByteMapModel map{1, {65, 66, 67, 68, 69}, 2};
    EXPECT_EQ(map.cellOf(5), (CellPlace{2, 0}));
    EXPECT_EQ(mapTextRows(map)[2], "E");
}

TEST(Captions, StartAndPage) {
    EXPECT_EQ(startCaption(12105), "Start Position:  12105");
    // 5000 / 1024 + 1 gives 5 pages; numbers are padded to width 2.
    EXPECT_EQ(pageCaption(5000, 1), " 5000 bytes, page  1 of  5");
    EXPECT_EQ(pageCount(0), 1);
    EXPECT_EQ(pageCount(1023), 1);
    // A file of exactly 1024 bytes counts two pages, and page p starts at 1 + 1024 * (p - 1),
    // which gives 1025 for page 2.
    EXPECT_EQ(pageCount(1024), 2);
    EXPECT_EQ(pageCount(2048), 3);
    EXPECT_EQ(pageStart(2), 1025);
}

// What the map's part of the window shows of a file's bytes, page by page.
TEST(MapView, CaptionsBytesAndButtonsOfEachPage) {
    // A file whose byte at position p is 65 + (p - 1) / 1024: page 1 shows "A"s, page 2 "B"s.
    const auto fileOf = [](std::size_t length) {
        std::vector<std::uint8_t> bytes(length);
        for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(65 + i / 1024);
        return bytes;
    };
    // Page 0 means a map from a start position rather than a page. From 1500, page 2 ends at 2048,
    // so 549 'B's, then 1024 - 549 = 475 'C's; from 2100 there are 3000 - 2100 + 1 = 901 bytes.
    const struct {
        const char* what;
        std::size_t length;
        std::int64_t start;
        std::int64_t page;  // 0: the map before any page
        const char* pageCaption;
        std::string textCaption;  // here every byte is text: the bytes the map shows
        bool next, previous;
    } cases[] = {
        {"page 1 of 3", 2048, 1, 1, " 2048 bytes, page  1 of  3", std::string(1024, 'A'), true, false},
        {"page 2 of 3", 2048, 1025, 2, " 2048 bytes, page  2 of  3", std::string(1024, 'B'), true, true},
        {"page 3 of 3, past the end", 2048, 2049, 3, " 2048 bytes, page  3 of  3", "", false, true},
        {"the one page of a small file", 100, 1, 1, " 100 bytes, page  1 of  1", std::string(100, 'A'), false, false},
        {"a map from a position", 3000, 1500, 0, "", std::string(549, 'B') + std::string(475, 'C'), true, true},
        {"a map from a position in the last page", 3000, 2100, 0, "", std::string(901, 'C'), false, true},
        {"a map from the first byte", 3000, 1, 0, "", std::string(1024, 'A'), true, false},
        {"a map from a position past the end", 10, 50, 0, "", "", false, true},
    };
    for (const auto& c : cases) {
        const auto file = fileOf(c.length);
        const MapView view = mapView(file, c.start, c.page);
        EXPECT_EQ(view.startCaption, "Start Position:  " + std::to_string(c.start)) << c.what;
        EXPECT_EQ(view.pageCaption, c.pageCaption) << c.what;
        EXPECT_EQ(view.textCaption, c.textCaption) << c.what;
        EXPECT_EQ(view.map.start(), c.start) << c.what;
        // Comparing the map's bytes with the text caption works only because every byte of these
        // files is in the text class.
        EXPECT_EQ(std::string(view.map.bytes().begin(), view.map.bytes().end()), c.textCaption) << c.what;
        EXPECT_EQ(view.nextPage, c.next) << c.what;
        EXPECT_EQ(view.previousPage, c.previous) << c.what;
    }
}

// Paging through a song on the form: the song's bytes, page by page.
class PagingTest : public testing::Test {
protected:
    void SetUp() override {
        writer::Song song = test::smallSong();
        // 500 note events and the end marker make the file span several kilobytes; the ASSERT
        // stops the test if the file did not load as a song.
        song.tracks = {writer::LoadedTrack{writer::trackHeader({}), std::vector<writer::Event>(500, writer::note(writer::barOne, 60))}};
        song.tracks[0].events.push_back(writer::endMarker());
        bytes = writer::write(song);
        f.openPath(folder.write("PAGED.SON", bytes));
        ASSERT_NE(f.song(), nullptr);
    }
    // The same count as pageCount: size / 1024 + 1.
    [[nodiscard]] std::int64_t pages() const { return static_cast<std::int64_t>(bytes.size()) / 1024 + 1; }
    bool next() const { return viewer.form.nextPageButton.enabled(); }
    bool previous() const { return viewer.form.previousPageButton.enabled(); }

    test::TempFolder folder;
    test::Viewer viewer;
    // A reference into viewer; viewer is declared on the line before, so it is constructed first.
    SongForm& f = viewer.form;
    writer::Bytes bytes;
};

TEST_F(PagingTest, PagesForwardAndBackThroughTheSong) {
    f.goTo("p1");
    EXPECT_EQ(f.state().page, 1);
    EXPECT_EQ(f.startCaptionLabel.caption(), "Start Position:  1");
    EXPECT_FALSE(previous());
    f.onNextPageClicked();
    f.onNextPageClicked();
    EXPECT_EQ(f.state().page, 3);
    EXPECT_EQ(f.startCaptionLabel.caption(), "Start Position:  2049");
    // Page 3 starts at position 2049, index 2048, so the map holds indexes 2048 to 3071.
    EXPECT_EQ(f.byteMap.content().bytes(), std::vector<std::uint8_t>(bytes.begin() + 2048, bytes.begin() + 3072));
    EXPECT_TRUE(previous());
    f.onPreviousPageClicked();
    EXPECT_EQ(f.state().page, 2);
    f.showLastPage();
    EXPECT_EQ(f.state().page, pages());
    EXPECT_FALSE(next());
    EXPECT_TRUE(previous());
}

TEST_F(PagingTest, PreviousOnPage1ChangesNothing) {
    f.goTo("p1");
    // A snapshot of the whole form state, so Previous on page 1 must leave every part of it
    // unchanged.
    const test::FormState page1 = test::formState(f);
    f.onPreviousPageClicked();
    EXPECT_EQ(test::formState(f), page1);
    EXPECT_EQ(f.pageCaptionLabel.caption().substr(0, 25), " " + std::to_string(bytes.size()) + " bytes, page  1 of ");
    EXPECT_FALSE(previous());
}

// From the load's map, which starts at the first text block (12129 with one entry: inside page
// 12), the pages go on from there: Next is page 13, Previous page 12.
TEST_F(PagingTest, FromTheLoadsMapThePagesAfterAndBeforeItsStart) {
    // Page p starts at 1 + 1024 * (p - 1): page 12 starts at 11265 and page 13 at 12289, so 12129
    // lies in page 12.
    ASSERT_EQ(f.byteMap.content().start(), 12129);
    EXPECT_TRUE(next());
    EXPECT_TRUE(previous());
    f.onNextPageClicked();
    EXPECT_EQ(f.state().page, 13);
    EXPECT_EQ(f.startCaptionLabel.caption(), "Start Position:  12289");
    // Returning to the load's map makes Previous start from 12129 again, not from page 13.
    f.showFirstMap();
    f.onPreviousPageClicked();
    EXPECT_EQ(f.state().page, 12);
    EXPECT_EQ(f.startCaptionLabel.caption(), "Start Position:  11265");
}

TEST_F(PagingTest, HomeAfterPagingShowsTheLoadsMapAgain) {
    // A copy of the map the load showed, compared whole after paging and coming back.
    const ByteMapModel loaded = f.byteMap.content();
    f.onNextPageClicked();
    f.showFirstMap();
    // Page 0 is the load's map: an empty page caption, with both buttons enabled.
    EXPECT_EQ(f.state().page, 0);
    EXPECT_EQ(f.byteMap.content(), loaded);
    EXPECT_EQ(f.pageCaptionLabel.caption(), "");
    EXPECT_TRUE(next());
    EXPECT_TRUE(previous());
}

TEST_F(PagingTest, TheLoadShowsTheKilobyteAtTheFirstTextBlock) {
    writer::Song song = test::smallSong();
    song.textBlocks[0] = "Hi!";
    // Opens a second file on the same form; f still refers to it, so the captions checked next
    // come from this file.
    viewer.form.openPath(folder.write("L.SON", writer::write(song)));
    EXPECT_EQ(f.startCaptionLabel.caption(), "Start Position:  12129");
    EXPECT_EQ(f.textCaptionLabel.caption().substr(0, 3), "Hi!");
    EXPECT_EQ(f.byteMap.content().bytes().size(), 1024U);
    f.previousPageButton.click();  // enabled by the load: page 12 holds the map's start
    EXPECT_EQ(f.state().page, 12);
    EXPECT_EQ(f.startCaptionLabel.caption(), "Start Position:  11265");
}

}  // namespace
}  // namespace son
