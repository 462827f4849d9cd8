// The records of a loaded song as values: an event, an arrangement entry and a track header
// decoded from the tables' cells, so that every view, the hover details and the export read
// the same named fields instead of bare byte numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "song/event_store.h"
#include "song/musical_time.h"
#include "song/song_layout.h"
#include "song/song_tables.h"

namespace son {

// Event types the views name; the type is the high nibble of event byte 2.
namespace eventType {
inline constexpr int pUser = 7;
inline constexpr int noteOff = 8;
inline constexpr int note = 9;
inline constexpr int control = 11;
inline constexpr int pitchWheel = 14;
}  // namespace eventType

struct DecodedEvent {
    int type = 0;            // 0..15
    std::int32_t ticks = 0;  // the 20-bit tick count
    MusicalPos position;
    std::uint8_t data = 0;    // byte 1: the note number or the first data value
    std::uint8_t value = 0;   // byte 5, stored doubled
    std::uint8_t number = 0;  // byte 6, the channel byte, stored one less than shown
    bool endMarker = false;
    friend bool operator==(const DecodedEvent&, const DecodedEvent&) = default;
};

[[nodiscard]] constexpr std::uint8_t eventByteOf(const EventBytes& b, int byte) {
    return b[static_cast<std::size_t>(byte - 1)];
}

[[nodiscard]] constexpr DecodedEvent decodeEvent(const EventBytes& b) {
    using namespace layout::eventByte;
    const std::int32_t ticks = ticks20(eventByteOf(b, typeAndTickHigh), eventByteOf(b, tickMid), eventByteOf(b, tickLow));
    return {eventByteOf(b, typeAndTickHigh) / 16,
            ticks,
            musicalPos(ticks),
            eventByteOf(b, data),
            eventByteOf(b, value),
            eventByteOf(b, number),
            layout::isEndMarker(b[0], b[1], b[2], b[3])};
}

// Event e (1..2000) of track t (0..200) as the tables hold it.
[[nodiscard]] EventBytes eventBytes(const SongTables& tables, int track, int event);
[[nodiscard]] DecodedEvent decodeEvent(const SongTables& tables, int track, int event);

// Whether the latest load filled track index t: the fixed records 0..16 and the loaded tracks
// up to trackCount - 1.
[[nodiscard]] constexpr bool holdsTrack(const SongTables& tables, int track) {
    return track >= 0 && track < tables.trackCount;
}

// The events the song stores for track t: the one event of a fixed record, a loaded track's
// events up to and including its end marker, none for an index the song does not fill.
[[nodiscard]] int storedEventCount(const SongTables& tables, int track);

// Visits those events in order, visit(n, event) for n from 1, each decoded once.
template <class Visit>
void forEachStoredEvent(const SongTables& tables, int track, Visit&& visit) {
    if (!holdsTrack(tables, track)) return;
    const int most = track < layout::firstLoadedTrack ? 1 : layout::maxEventsPerTrack;
    for (int n = 1; n <= most; ++n) {
        const DecodedEvent e = decodeEvent(tables, track, n);
        visit(n, e);
        if (e.endMarker) return;
    }
}

// Those events but the end marker, event n at n - 1.
[[nodiscard]] std::vector<DecodedEvent> storedEvents(const SongTables& tables, int track);

struct DecodedEntry {
    int pattern = 0;
    std::int32_t start = 0;   // ticks
    std::int32_t upbeat = 0;  // ticks
    std::uint8_t transpose = 0;
    int nesting = 0;
    std::string text;  // 9 characters of 7 bits
    friend bool operator==(const DecodedEntry&, const DecodedEntry&) = default;
};

// Arrangement entry n (0..99); entry 0 is never loaded and reads as zeros.
[[nodiscard]] DecodedEntry decodeEntry(const SongTables& tables, int n);

// The nine characters an arrangement row shows for entry n: its text, or where that reads exactly
// "pattern: ", its pattern's name and a blank (pattern 100 has no name: one blank).
[[nodiscard]] std::string entryTitle(const SongTables& tables, int n);

// Whether the entry's fields flag slot s (1..16).
[[nodiscard]] bool slotFlagOf(const SongTables& tables, int entry, int slot);

// The pattern arrangement entry n (0..99) plays, and the track that slot s (1..16) of that
// pattern plays.
[[nodiscard]] inline int patternOf(const SongTables& tables, int entry) {
    return tables.arrange[layout::entryField::pattern][entry];
}
[[nodiscard]] inline int trackOfSlot(const SongTables& tables, int entry, int slot) {
    return tables.slotTrack[slot][patternOf(tables, entry)];
}

// A header's transpose or velocity byte as the signed number it holds, -127..128: 128 stays
// 128, 129 gives -127.
[[nodiscard]] constexpr int signedByte(std::uint8_t b) { return b > 128 ? b - 256 : b; }

struct DecodedHeader {
    std::uint8_t kind = 0;
    std::uint8_t channel = 0;
    std::uint8_t transpose = 0;
    std::uint8_t velocity = 0;
    int ghost = 0;  // 16-bit
    friend bool operator==(const DecodedHeader&, const DecodedHeader&) = default;
};

// The header of track t (0..200); its name is trackName(t).
[[nodiscard]] DecodedHeader decodeHeader(const SongTables& tables, int track);

}  // namespace son
