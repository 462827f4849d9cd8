/*
 * Builds the texts a load produces: the report, the channel-instrument caption and the arrangement
 * rows. Each son::report function formats one line or heading, with CR LF on report lines and CR
 * on caption lines. loadTexts calls them in the report's fixed order and appends everything to one
 * LoadTexts, and channelTexts fills the caption and part of the report in a single pass.
 */
#include "views/load_report.h"

#include "song/song_load.h"
#include "views/arrangement_row.h"
#include "text/field_text.h"

namespace son::report {

// With i = 3, v = 5 and x = 0 the line reads "head2 byte # 3:  5    Expecting : 0" followed by CR
// LF, since numText puts one blank before each number that is 0 or more.
std::string headerDeviationLine(HeaderBlock block, int i, std::int64_t v, std::int64_t x) {
    // Block 3 shares block 1's label: only its place in the report tells them apart.
    const char* label = block == HeaderBlock::head2 ? "head2 byte #" : "Head1 Int #";
    return label + numText(i) + ": " + numText(v) + "    Expecting :" + numText(x) + lineEnd;
}

std::string channelCaptionHeading() { return std::string("Channel Instruments") + captionLineEnd; }

std::string channelCaptionLine(int channel, const std::string& name, std::uint8_t code) {
    return digitPair(channel, Blanking::blankNone) + " " + name + " " + numText(code) + captionLineEnd;
}

std::string channelInstrumentText(int channel, const std::string& name, std::uint8_t code) {
    // The parts are joined with no separator beyond numText's leading blank, and there is no line
    // end, so several differing channels run on within one report line.
    return "channel inst " + numText(channel) + name + numText(code);
}

std::string channelPlaceholderLine() { return std::string("  (channel instruments go here) ") + lineEnd; }

// Opens with a line end, so a blank line stands before the heading.
std::string trackDataHeading() { return std::string(lineEnd) + "      Track Data:" + lineEnd; }

std::string fixedRecordLine(std::uint8_t channel, const std::string& trackName) {
    return numText(channel) + " " + trackName + lineEnd;
}

std::string arrangementHeading() {
    return std::string(lineEnd) + " Bar  Arrange   a b c d" + lineEnd + " --- --------   - - - -" + lineEnd;
}

std::string arrangementLine(const std::string& row) { return row + lineEnd; }

std::string textBlockLine(const std::string& block) { return block + lineEnd; }

}  // namespace son::report

namespace son {
namespace {

using namespace layout;

// Reads values 1..count through valueOf and appends a line only for those that differ from
// expectedHeaderValue, so a block that matches throughout adds nothing to the report.
template <class Value>
void headerDeviations(report::HeaderBlock block, int count, Value (*valueOf)(const CheckedSong&, int),
                      const CheckedSong& song, std::string& out) {
    for (int i = 1; i <= count; ++i) {
        const Value v = valueOf(song, i);
        if (v != expectedHeaderValue) out += report::headerDeviationLine(block, i, v, expectedHeaderValue);
    }
}

// Channels 0..17 make the caption. Channel 17 is the song's default instrument: a higher channel
// is reported only where it differs from it, and a song whose channels all keep it gets the
// placeholder line instead.
void channelTexts(const SongTables& t, LoadTexts& texts) {
    constexpr int defaultChannel = 17;
    texts.channelCaption = report::channelCaptionHeading();
    bool anyDiffers = false;
    // Channels up to 17 go to the caption in order, and only the higher ones are compared with
    // channel 17, so channel 17 itself is never reported as differing.
    for (int c = 0; c < channelCount; ++c) {
        if (c <= defaultChannel) texts.channelCaption += report::channelCaptionLine(c, t.chanInstName[c], t.chanInstCode[c]);
        if (c > defaultChannel && (t.chanInstName[c] != t.chanInstName[defaultChannel] ||
                                   t.chanInstCode[c] != t.chanInstCode[defaultChannel])) {
            texts.report += report::channelInstrumentText(c, t.chanInstName[c], t.chanInstCode[c]);
            anyDiffers = true;
        }
    }
    // When no channel differs, this one line takes the place of the channel texts in the report.
    if (!anyDiffers) texts.report += report::channelPlaceholderLine();
}

}  // namespace

LoadTexts loadTexts(const SongTables& t, const CheckedSong& song) {
    LoadTexts texts;
    // The loop runs 1..textBlockCount, so index 0 of textBlock is never written.
    for (int k = 1; k <= textBlockCount; ++k) texts.report += report::textBlockLine(t.textBlock[k]);
    // The order of these calls is the report's order: head1 deviations, channel texts, head2 and
    // head3 deviations, then the track data.
    headerDeviations(report::HeaderBlock::head1, head1Values, head1Value, song, texts.report);
    channelTexts(t, texts);
    headerDeviations(report::HeaderBlock::head2, head2Values, head2Value, song, texts.report);
    headerDeviations(report::HeaderBlock::head3, head3Values, head3Value, song, texts.report);
    texts.report += report::trackDataHeading();
    for (int i = 0; i < fixedTrackCount; ++i) {
        texts.report += report::fixedRecordLine(t.trackHeader[headerByte::channel][i], t.trackName[i]);
    }
    texts.report += report::arrangementHeading();
    // The loop runs through arrangeCount() inclusive, so arrangeCount() 4 gives five rows for
    // entries 0..4. Each row is stored, and the same text becomes its report line.
    for (int n = 0; n <= song.arrangeCount(); ++n) {
        texts.arrangeRows.push_back(arrangeRow(t, n));
        texts.report += report::arrangementLine(texts.arrangeRows.back());
    }
    return texts;
}

}  // namespace son
