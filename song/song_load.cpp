/*
 * Fills SongTables from a checked song in one fixed order: channels, slot pointers, the fixed
 * track records, the arrangement, pattern names and text blocks, the loaded tracks, and finally
 * the links from slots to tracks. Positions in the song are 1-based, and the layout constants for
 * bytes within a record are 1-based too, hence the frequent -1. Events are not copied here:
 * trackEvent is handed the song's shared bytes together with an offset and a count.
 * resolveSlotPointers must come last, because it matches slot pointers against the trackOffset and
 * trackCount values written by the earlier steps.
 */
#include "song/song_load.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>

#include "song/song_layout.h"

namespace son {
namespace {

using namespace layout;

std::string textAt(const CheckedSong& song, std::int64_t pos, int length) {
    const auto bytes = song.span(pos, length);
    // Each byte becomes one char, with nothing trimmed.
    return {bytes.begin(), bytes.end()};
}

std::int16_t le16At(const CheckedSong& song, std::int64_t pos) {
    // Little-endian and signed: bytes 0x34 then 0x12 give 4660, and 0xFF 0xFF give -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(song.at(pos + 1) << 8 | song.at(pos)));
}

void loadChannels(SongTables& t, const CheckedSong& song) {
    for (int c = 0; c < channelCount; ++c) {
        const std::int64_t pos = channelPos + channelRecordSize * c;
        t.chanInstName[c] = textAt(song, pos + channelByte::nameFirst - 1, channelNameLength);
        t.chanInstCode[c] = song.at(pos + channelByte::code - 1);
    }
}

void loadSlotPointers(SongTables& t, const CheckedSong& song) {
    for (int p = 0; p < patternCount; ++p) {
        for (int s = 1; s <= slotsPerPattern; ++s) {
            const std::int64_t pos = slotRecordPos(p, s) + slotByte::pointerHigh - 1;
            // A three-byte pointer, high byte first: bytes 1, 2, 3 give 65536 + 512 + 3 = 66051.
            // Slots count from 1 and patterns from 0.
            t.slotPointer[s][p] = 65536 * song.at(pos) + 256 * song.at(pos + 1) + song.at(pos + 2);
        }
    }
}

// A track header at a 1-based position; its bytes 23..30 are the track's name.
void loadTrackHeader(SongTables& t, const CheckedSong& song, int track, std::int64_t pos) {
    // The offset is stored 0-based, the form in which slot pointers name it.
    t.trackOffset[track] = static_cast<std::int32_t>(pos - 1);
    const auto header = song.span(pos, trackHeaderSize);
    // Header bytes are stored under 1-based byte indexes.
    for (int b = 1; b <= trackHeaderSize; ++b) t.trackHeader[b][track] = header[static_cast<std::size_t>(b - 1)];
    t.trackName[track] = textAt(song, pos + headerByte::nameFirst - 1, trackNameLength);
}

void loadEvents(SongTables& t, const CheckedSong& song, int track, std::int64_t pos, int count) {
    // The offset passed is 0-based.
    t.trackEvent.share(track, song.sharedBytes(), static_cast<std::size_t>(pos - 1), count);
}

void loadFixedRecords(SongTables& t, const CheckedSong& song) {
    for (int i = 0; i < fixedTrackCount; ++i) {
        const std::int64_t pos = fixedRecordPos + fixedRecordSize * i;
        loadTrackHeader(t, song, i, pos);
        // Each fixed track is given exactly one event.
        loadEvents(t, song, i, pos + trackHeaderSize, 1);
    }
}

void loadArrangement(SongTables& t, const CheckedSong& song) {
    for (int n = 1; n <= song.arrangeCount(); ++n) {
        const auto entry = song.span(arrangePos + arrangeEntrySize * (n - 1), arrangeEntrySize);
        for (int f = 1; f <= arrangeEntrySize; ++f) t.arrange[f][n] = entry[static_cast<std::size_t>(f - 1)];
    }
}

void loadNamesAndTexts(SongTables& t, const CheckedSong& song) {
    const int n = song.arrangeCount();
    for (int p = 0; p < patternCount; ++p) {
        t.patternName[p] = textAt(song, patternNamePos(n) + patternNameLength * p, patternNameLength);
    }
    for (int k = 1; k <= textBlockCount; ++k) {
        t.textBlock[k] = textAt(song, textBlockPos(n) + textBlockLength * (k - 1), textBlockLength);
    }
}

void loadLoadedTracks(SongTables& t, const CheckedSong& song) {
    // Loaded tracks are numbered on from firstLoadedTrack, in file order.
    int track = firstLoadedTrack;
    for (const TrackSpan& span : song.tracks()) {
        loadTrackHeader(t, song, track, span.position);
        loadEvents(t, song, track, span.position + trackHeaderSize, span.eventCount);
        ++track;
    }
    // trackCount ends one past the last loaded track's index, that is, firstLoadedTrack plus the
    // number of loaded tracks.
    t.trackCount = static_cast<std::int16_t>(track);
}

// Links every slot to the track whose header offset its pointer names. Index trackCount, whose
// offset is 0, is looked at too; the highest match wins, and a slot without a match keeps its
// start-up track 0. The offsets are sorted once, with the track index, so that each of the 1,600
// slots finds its track by a binary search instead of a walk over every track.
void resolveSlotPointers(SongTables& t) {
    struct Offset {
        std::int32_t offset;
        std::int16_t track;
        // The default comparison orders by offset, then by track index.
        auto operator<=>(const Offset&) const = default;
    };
    std::array<Offset, bound::track + 1> offsets{};
    // The entries run from index 0 through trackCount, which is trackCount + 1 entries.
    const auto used = static_cast<std::size_t>(t.trackCount) + 1;
    for (std::size_t k = 0; k < used; ++k) offsets[k] = {t.trackOffset[k], static_cast<std::int16_t>(k)};
    const auto sorted = std::span(offsets).first(used);
    std::ranges::sort(sorted);
    for (int p = 0; p < patternCount; ++p) {
        for (int s = 1; s <= slotsPerPattern; ++s) {
            const std::int32_t pointer = t.slotPointer[s][p];
            // The last entry with this offset is the highest track that has it.
            const auto after = std::ranges::upper_bound(sorted, Offset{pointer, bound::track + 1});
            if (after != sorted.begin() && std::prev(after)->offset == pointer) t.slotTrack[s][p] = std::prev(after)->track;
        }
    }
}

}  // namespace

void loadSong(SongTables& t, const CheckedSong& song) {
    // The reset comes first; every later step writes only its own cells.
    resetSongTables(t);
    t.songPath = song.path();
    loadChannels(t, song);
    loadSlotPointers(t, song);
    loadFixedRecords(t, song);
    loadArrangement(t, song);
    loadNamesAndTexts(t, song);
    loadLoadedTracks(t, song);
    // This must run after the fixed and loaded tracks have set their offsets and trackCount.
    resolveSlotPointers(t);
}

// i counts from 1, and each value takes two bytes: i = 3 reads at head1Pos + 4.
std::int16_t head1Value(const CheckedSong& song, int i) { return le16At(song, head1Pos + 2 * (i - 1)); }
std::uint8_t head2Value(const CheckedSong& song, int i) { return song.at(head2Pos + i - 1); }
std::int16_t head3Value(const CheckedSong& song, int i) { return le16At(song, head3Pos + 2 * (i - 1)); }

}  // namespace son
