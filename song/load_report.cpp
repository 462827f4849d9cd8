/*
 * Builds the text lines of the load report: header values that differ from what is expected, the
 * channel instrument captions, the fixed track records, the arrangement heading and rows, and the
 * text blocks. Every function but channelInstrumentText ends its text with lineEnd or
 * captionLineEnd.
 */
#include "song/load_report.h"

#include "views/field_text.h"

namespace son::report {

// The label, i, the value v and the expected value x are joined by ": " and "    Expecting :".
std::string headerDeviationLine(HeaderBlock block, int i, std::int64_t v, std::int64_t x) {
    // Block 3 shares block 1's label: only its place in the report tells them apart.
    const char* label = block == HeaderBlock::head2 ? "head2 byte #" : "Head1 Int #";
    return label + numText(i) + ": " + numText(v) + "    Expecting :" + numText(x) + lineEnd;
}

std::string channelCaptionHeading() { return std::string("Channel Instruments") + captionLineEnd; }

std::string channelCaptionLine(int channel, const std::string& name, std::uint8_t code) {
    return digitPair(channel, Blanking::blankNone) + " " + name + " " + numText(code) + captionLineEnd;
}

// Unlike channelCaptionLine, the parts are joined with no blanks and no line end.
std::string channelInstrumentText(int channel, const std::string& name, std::uint8_t code) {
    return "channel inst " + numText(channel) + name + numText(code);
}

std::string channelPlaceholderLine() { return std::string("  (channel instruments go here) ") + lineEnd; }

std::string trackDataHeading() { return std::string(lineEnd) + "      Track Data:" + lineEnd; }

std::string fixedRecordLine(std::uint8_t channel, const std::string& trackName) {
    return numText(channel) + " " + trackName + lineEnd;
}

// Begins with a line end, then two rows: the column titles and the dashes under them.
std::string arrangementHeading() {
    return std::string(lineEnd) + " Bar  Arrange   a b c d" + lineEnd + " --- --------   - - - -" + lineEnd;
}

std::string arrangementLine(const std::string& row) { return row + lineEnd; }

std::string textBlockLine(const std::string& block) { return block + lineEnd; }

}  // namespace son::report
