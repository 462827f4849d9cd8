/*
 * Reads decoded views back out of SongTables: a track's events, arrangement entries and their
 * titles, a slot's flag in an entry, and track headers.
 */
#include "song/song_records.h"

#include <string_view>

namespace son {

using namespace layout;

EventBytes eventBytes(const SongTables& t, int track, int event) { return t.trackEvent.at(track, event); }

DecodedEvent decodeEvent(const SongTables& t, int track, int event) { return decodeEvent(eventBytes(t, track, event)); }

int storedEventCount(const SongTables& t, int track) {
    int count = 0;
    // The result is the n of the last event visited, or 0 when none is visited.
    forEachStoredEvent(t, track, [&count](int n, const DecodedEvent&) { count = n; });
    return count;
}

std::vector<DecodedEvent> storedEvents(const SongTables& t, int track) {
    std::vector<DecodedEvent> events;
    forEachStoredEvent(t, track, [&events](int, const DecodedEvent& e) {
        // End markers are left out of the list.
        if (!e.endMarker) events.push_back(e);
    });
    return events;
}

DecodedEntry decodeEntry(const SongTables& t, int n) {
    using namespace entryField;
    const auto field = [&](int f) { return t.arrange[f][n]; };
    DecodedEntry e;
    e.pattern = field(pattern);
    e.start = ticks20(field(startHigh), field(startMid), field(startLow));
    e.upbeat = ticks16(field(upbeatHigh), field(upbeatLow));
    e.transpose = field(transpose);
    e.nesting = field(nesting);
    // Each text byte is taken modulo 128, so 0xC1 becomes 0x41.
    for (int f = textFirst; f < textFirst + entryTextLength; ++f) e.text += static_cast<char>(field(f) % 128);
    return e;
}

std::string entryTitle(const SongTables& t, int n) {
    // An entry whose text reads exactly this shows its pattern's name instead.
    constexpr std::string_view patternTextMark = "pattern: ";
    const DecodedEntry e = decodeEntry(t, n);
    // The pattern name is followed by one space.
    return e.text == patternTextMark ? t.patternName[e.pattern] + " " : e.text;
}

bool slotFlagOf(const SongTables& t, int entry, int slot) {
    const SlotFlagBit flag = slotFlagBit(slot);
    // Reads one bit of one arrangement field: the flag's bit is shifted down and masked.
    return ((t.arrange[flag.field][entry] >> flag.bit) & 1) == 1;
}

DecodedHeader decodeHeader(const SongTables& t, int track) {
    using namespace headerByte;
    const auto byte = [&](int b) { return t.trackHeader[b][track]; };
    // The ghost value takes two bytes, high first: 1 and 44 give 300.
    return {byte(kind), byte(channel), byte(transpose), byte(velocity), 256 * byte(ghostHigh) + byte(ghostLow)};
}

}  // namespace son
