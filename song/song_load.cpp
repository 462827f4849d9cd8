#include "song/song_load.h"

#include "song/load_report.h"
#include "song/song_layout.h"
#include "views/arrangement_row.h"

namespace son {
namespace {

using namespace layout;

// Sequential reads from the image at a 1-based position. The image has been checked, so every
// read lies inside it; at() turns a broken check into an exception, never a stray read.
class ByteReader {
public:
    explicit ByteReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    std::uint8_t byte() { return bytes_.at(static_cast<std::size_t>(pos_++ - 1)); }
    std::int16_t le16() {
        const std::uint8_t lo = byte();
        const std::uint8_t hi = byte();
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(hi << 8 | lo));
    }
    std::string text(int length) {
        std::string s;
        for (int k = 0; k < length; ++k) s += static_cast<char>(byte());
        return s;
    }
    void skip(int count) { pos_ += count; }
    void seek(std::int64_t pos) { pos_ = pos; }
    [[nodiscard]] std::int64_t pos() const { return pos_; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::int64_t pos_ = 1;
};

void readHeaderWords(ByteReader& in, report::HeaderBlock block, const std::int16_t* expected, int count,
                     std::string& out) {
    for (int i = 1; i <= count; ++i) {
        const std::int16_t v = in.le16();
        if (v != expected[i]) out += report::headerDeviationLine(block, i, v, expected[i]);
    }
}

void readChannels(ByteReader& in, SongTables& t, LoadTexts& texts) {
    bool anyDiffers = false;
    for (int c = 0; c < channelCount; ++c) {
        t.chanInstName[c] = in.text(channelNameLength);
        t.chanInstCode[c] = in.byte();
        if (c <= 17) texts.channelCaption += report::channelCaptionLine(c, t.chanInstName[c], t.chanInstCode[c]);
        if (c >= 18 && (t.chanInstName[c] != t.chanInstName[17] || t.chanInstCode[c] != t.chanInstCode[17])) {
            texts.report += report::channelInstrumentText(c, t.chanInstName[c], t.chanInstCode[c]);
            anyDiffers = true;
        }
    }
    if (!anyDiffers) texts.report += report::channelPlaceholderLine();
}

void readSlotPointers(ByteReader& in, SongTables& t) {
    for (int p = 0; p < patternCount; ++p) {
        for (int s = 1; s <= slotsPerPattern; ++s) {
            in.skip(1);
            const std::uint8_t b1 = in.byte();
            const std::uint8_t b2 = in.byte();
            const std::uint8_t b3 = in.byte();
            t.slotPointer[s][p] = 65536 * b1 + 256 * b2 + b3;
        }
    }
}

// A track header; its bytes 23..30 are the track's name.
void readTrackHeader(ByteReader& in, SongTables& t, int track) {
    t.trackOffset[track] = static_cast<std::int32_t>(in.pos() - 1);
    t.trackName[track].clear();
    for (int b = 1; b <= trackHeaderSize; ++b) {
        t.trackHeader[b][track] = in.byte();
        if (b >= trackNameFirstByte && b < trackNameFirstByte + trackNameLength) {
            t.trackName[track] += static_cast<char>(t.trackHeader[b][track]);
        }
    }
}

bool readEvent(ByteReader& in, SongTables& t, int event, int track) {
    for (int b = 1; b <= eventSize; ++b) t.trackEvent[b][event][track] = in.byte();
    return isEndMarker(t.trackEvent[1][event][track], t.trackEvent[2][event][track], t.trackEvent[3][event][track],
                       t.trackEvent[4][event][track]);
}

void readFixedRecords(ByteReader& in, SongTables& t, std::string& out) {
    for (int i = 0; i < fixedTrackCount; ++i) {
        readTrackHeader(in, t, i);
        readEvent(in, t, 1, i);
        out += report::fixedRecordLine(t.trackHeader[4][i], t.trackName[i]);
    }
}

int readArrangement(ByteReader& in, SongTables& t) {
    int n = 1;
    for (std::uint8_t v = in.byte(); v <= highestPattern; v = in.byte()) {
        t.arrange[1][n] = v;
        for (int f = 2; f <= arrangeEntrySize; ++f) t.arrange[f][n] = in.byte();
        ++n;
    }
    return n - 1;
}

void readLoadedTracks(ByteReader& in, SongTables& t, std::int64_t fileLength) {
    int track = firstLoadedTrack;
    while (in.pos() < fileLength) {
        readTrackHeader(in, t, track);
        for (int e = 1; !readEvent(in, t, e, track); ++e) {
        }
        ++track;
    }
    t.trackCount = static_cast<std::int16_t>(track);
}

// Links every slot to the track whose header offset its pointer names. Index trackCount is
// looked at too; the highest match wins and a slot without a match keeps its track.
void resolveSlotPointers(SongTables& t) {
    for (int p = 0; p < patternCount; ++p) {
        for (int s = 1; s <= slotsPerPattern; ++s) {
            for (int k = 0; k <= t.trackCount; ++k) {
                if (t.trackOffset[k] == t.slotPointer[s][p]) t.slotTrack[s][p] = static_cast<std::int16_t>(k);
            }
        }
    }
}

}  // namespace

LoadTexts loadSong(SongTables& t, const std::string& path, const SongImage& image) {
    LoadTexts texts;
    t.songPath = path;
    ByteReader in(image.bytes);
    readHeaderWords(in, report::HeaderBlock::head1, t.expectHead1, head1Values, texts.report);
    texts.channelCaption = report::channelCaptionHeading();
    readChannels(in, t, texts);
    for (int i = 1; i <= head2Values; ++i) {
        const std::uint8_t v = in.byte();
        if (v != t.expectHead2[i]) texts.report += report::headerDeviationLine(report::HeaderBlock::head2, i, v, t.expectHead2[i]);
    }
    readHeaderWords(in, report::HeaderBlock::head3, t.expectHead3, head3Values, texts.report);
    in.skip(unusedLongsSize);
    readSlotPointers(in, t);
    texts.report += report::trackDataHeading();
    readFixedRecords(in, t, texts.report);
    in.skip(unusedAfterFixedSize);
    const int arrangeCount = readArrangement(in, t);
    in.skip(unusedAfterArrangeSize);
    for (int p = 0; p < patternCount; ++p) t.patternName[p] = in.text(patternNameLength);
    texts.report += report::arrangementHeading();
    for (int n = 0; n <= arrangeCount; ++n) {
        texts.arrangeRows.push_back(arrangeRow(t, n));
        texts.report += report::arrangementLine(texts.arrangeRows.back());
    }
    in.skip(unusedAfterNamesSize);
    std::string section;
    for (int k = 1; k <= textBlockCount; ++k) {
        t.textBlock[k] = in.text(textBlockLength);
        section += report::textBlockLine(t.textBlock[k]);
    }
    texts.report.insert(0, section);
    in.seek(loadedTrackPos(arrangeCount));
    readLoadedTracks(in, t, static_cast<std::int64_t>(image.bytes.size()));
    resolveSlotPointers(t);
    return texts;
}

}  // namespace son
