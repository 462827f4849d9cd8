// The load report and the channel-instrument caption, as whole texts.
#include <gtest/gtest.h>

#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;

std::string textBlockLines(const Song& song) {
    std::string s;
    for (const auto& block : song.textBlocks) s += block + std::string(64 - block.size(), ' ') + "\r\n";
    return s;
}

std::string fixedLines() {
    std::string s;
    for (int i = 0; i < 17; ++i) {
        const std::string name = "fixed" + std::to_string(i);
        s += " 0 " + name + std::string(8 - name.size(), ' ') + "\r\n";
    }
    return s;
}

const std::string arrangementPart = std::string("\r\n Bar  Arrange   a b c d\r\n --- --------   - - - -\r\n") +
                                    std::string(9, ' ') + std::string(9, '\0') + "   0\r\n" +
                                    "   1 1 1 " + std::string("Verse    ") + "  " + " 1\r\n";

class LoadReportTest : public testing::Test {
protected:
    std::string reportOf(const Song& song) {
        viewer.form.openPath(folder.write("R.SON", write(song)));
        EXPECT_TRUE(viewer.refusals.empty());
        return viewer.form.reportBox.text();
    }
    test::TempFolder folder;
    test::Viewer viewer;
};

TEST_F(LoadReportTest, ZeroHeadersAndAlikeChannelsGiveThePlaceholder) {
    const Song song = test::smallSong();
    EXPECT_EQ(reportOf(song), textBlockLines(song) + "  (channel instruments go here) \r\n" + "\r\n      Track Data:\r\n" +
                                  fixedLines() + arrangementPart);
}

TEST_F(LoadReportTest, DeviationsAndOneChannelTextContinueOnOneLine) {
    Song song = test::smallSong();
    song.head1[2] = 256;
    song.head2[6] = 32;
    song.head3[4] = -2;
    song.channels[18] = {"ABCDEFGH", 3};
    EXPECT_EQ(reportOf(song), textBlockLines(song) + "Head1 Int # 3:  256    Expecting : 0\r\n" +
                                  "channel inst  18ABCDEFGH 3" + "head2 byte # 7:  32    Expecting : 0\r\n" +
                                  "Head1 Int # 5: -2    Expecting : 0\r\n" + "\r\n      Track Data:\r\n" + fixedLines() +
                                  arrangementPart);
}

TEST_F(LoadReportTest, ChannelTextsShareOneLineUpToTheTrackHeading) {
    Song song = test::smallSong();
    song.channels[17] = {"Same    ", 5};
    for (std::size_t c = 18; c < 65; ++c) song.channels[c] = {"Same    ", 5};
    song.channels[20] = {"Other   ", 5};
    song.channels[64] = {"Same    ", 6};
    EXPECT_EQ(reportOf(song), textBlockLines(song) + "channel inst  20Other    5channel inst  64Same     6" +
                                  "\r\n      Track Data:\r\n" + fixedLines() + arrangementPart);
}

TEST_F(LoadReportTest, FixedRecordLineShowsChannelAndName) {
    Song song = test::smallSong();
    song.fixed[4].header = trackHeader({.channel = 2, .name = "ABCDEFGH"});
    EXPECT_NE(reportOf(song).find("\r\n 2 ABCDEFGH\r\n"), std::string::npos);
}

TEST_F(LoadReportTest, KeepsEveryCharacterAfterACode0) {
    Song song = test::smallSong();
    song.textBlocks[0] = std::string("before") + '\0' + "after";
    song.fixed[0].header = trackHeader({.name = std::string("ab\0cd", 5)});
    const std::string report = reportOf(song);
    EXPECT_EQ(report.substr(0, 12), std::string("before\0after", 12));
    EXPECT_NE(report.find(std::string(" 0 ab\0cd   \r\n", 13)), std::string::npos);
}

TEST_F(LoadReportTest, ChannelCaptionHasTheHeadingAnd18LinesEndingInCR) {
    Song song = test::smallSong();
    song.channels[5] = {"ABCDEFGH", 3};
    song.channels[17] = {"", 255};
    viewer.form.openPath(folder.write("C.SON", write(song)));
    std::string want = "Channel Instruments\r";
    for (int c = 0; c < 18; ++c) {
        const std::string number = (c < 10 ? "0" : "") + std::to_string(c);
        if (c == 5) want += "05 ABCDEFGH  3\r";
        else if (c == 17) want += "17 " + std::string(8, ' ') + "  255\r";
        else want += number + " " + std::string(8, ' ') + "  0\r";
    }
    EXPECT_EQ(viewer.form.channelCaptionLabel.caption(), want);
}

}  // namespace
}  // namespace son
