/*
 * Turns a Song description into the exact bytes of a song file. Small builders encode single
 * events, track headers and arrangement entries into fixed-size records, with bytes counted from 1
 * as the layout counts them. write() then lays down every block in file order through an Out
 * buffer, filling the blocks the viewer skips with unusedFill. The slot pointers stored in a Song
 * must match where write() places the tracks, which fixedTrackOffset and loadedTrackOffset compute
 * from the same layout.
 */
#include "song_writer/song_writer.h"

#include <algorithm>
#include <fstream>
#include <span>
#include <stdexcept>

#include "song/song_layout.h"
#include "song/song_records.h"

namespace son::writer {
namespace {

using namespace layout;

// Append-only byte buffer; write() fills it strictly in file order, so each call's position is
// simply the current end.
class Out {
public:
    void byte(std::uint8_t b) { bytes.push_back(b); }
    // Little-endian: -2 becomes 0xFFFE and is written FE then FF.
    void le16(std::int16_t v) {
        const auto u = static_cast<std::uint16_t>(v);
        byte(static_cast<std::uint8_t>(u & 0xff));
        byte(static_cast<std::uint8_t>(u >> 8));
    }
    void text(const std::string& s, std::size_t n) {
        for (const char c : padded(s, n)) byte(static_cast<std::uint8_t>(c));
    }
    template <std::size_t N>
    void record(const std::array<std::uint8_t, N>& r) {
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    // A negative count would convert to a huge size, so callers pass only layout sizes.
    void fill(int count, std::uint8_t b) { bytes.insert(bytes.end(), static_cast<std::size_t>(count), b); }

    Bytes bytes;
};


// Sets a record's byte or field, counted from 1 as the layout counts them.
void put(std::span<std::uint8_t> record, int byte, std::uint8_t value) { record[static_cast<std::size_t>(byte - 1)] = value; }

// Writes exactly length characters from byte first onward, so a longer text is cut and a shorter
// one ends in blanks.
void putText(std::span<std::uint8_t> record, int first, const std::string& text, int length) {
    const std::string s = padded(text, static_cast<std::size_t>(length));
    for (int k = 0; k < length; ++k) put(record, first + k, static_cast<std::uint8_t>(s[static_cast<std::size_t>(k)]));
}

}  // namespace

// "abc" with n = 5 gives "abc  "; with n = 2 it gives "ab"; an empty s gives n blanks.
std::string padded(const std::string& s, std::size_t n) {
    std::string out = s.substr(0, std::min(s.size(), n));
    out.resize(n, ' ');
    return out;
}

Event event(int type, int tick, std::uint8_t b1, std::uint8_t b5, std::uint8_t b6) {
    using namespace eventByte;
    Event e{};
    put(e, data, b1);
    // Only tick bits 16..19 go here, beside the type: tick 0x12345 gives type<<4 | 1, then 0x23
    // and 0x45 in the next two bytes.
    put(e, typeAndTickHigh, static_cast<std::uint8_t>(type << 4 | ((tick >> 16) & 15)));
    put(e, tickMid, static_cast<std::uint8_t>((tick >> 8) & 255));
    put(e, tickLow, static_cast<std::uint8_t>(tick & 255));
    put(e, value, b5);
    put(e, number, b6);
    return e;
}
Event note(int tick, std::uint8_t number, std::uint8_t velocity, std::uint8_t b6) {
    return event(eventType::note, tick, number, velocity, b6);
}
Event noteOff(int tick, std::uint8_t number, std::uint8_t velocity, std::uint8_t b6) {
    return event(eventType::noteOff, tick, number, velocity, b6);
}
Event control(int tick, std::uint8_t controller, std::uint8_t value, std::uint8_t b6) {
    return event(eventType::control, tick, controller, value, b6);
}
Event pUser(int tick, std::uint8_t what, std::uint8_t value, std::uint8_t b6) {
    return event(eventType::pUser, tick, what, value, b6);
}
Event pitchWheel(int tick, std::uint8_t value, std::uint8_t b6) {
    // A pitch-wheel event carries no data byte, so byte 1 is zero and the value goes in byte 5.
    return event(eventType::pitchWheel, tick, 0, value, b6);
}
Event endMarker(EndForm form, std::uint8_t b5, std::uint8_t b6) {
    // The first four bytes come from the layout's two marker forms; only bytes 5 and 6 are free.
    const auto& m = form == EndForm::high ? endMarkerA : endMarkerB;
    return {m[0], m[1], m[2], m[3], b5, b6};
}

Header trackHeader(const TrackFields& f) {
    using namespace headerByte;
    Header h{};
    put(h, kind, f.kind);
    put(h, channel, f.channel);
    put(h, transpose, f.transpose);
    put(h, velocity, f.velocity);
    // The 16-bit ghost value is stored high byte first, unlike the little-endian head values.
    put(h, ghostHigh, static_cast<std::uint8_t>(f.ghost >> 8));
    put(h, ghostLow, static_cast<std::uint8_t>(f.ghost & 255));
    putText(h, nameFirst, f.name, trackNameLength);
    return h;
}

Entry arrangeEntry(const EntryFields& f) {
    using namespace entryField;
    Entry e{};
    put(e, pattern, f.pattern);
    // Start keeps 20 bits, high part first; upbeat keeps only its low 16 bits.
    put(e, startHigh, static_cast<std::uint8_t>((f.start >> 16) & 15));
    put(e, startMid, static_cast<std::uint8_t>((f.start >> 8) & 255));
    put(e, startLow, static_cast<std::uint8_t>(f.start & 255));
    put(e, transpose, f.transpose);
    put(e, nesting, f.nest);
    // The field names follow the layout's entry fields, which do not line up with the flag numbers
    // in EntryFields.
    put(e, slotFlags8And16, f.flags7);
    put(e, upbeatHigh, static_cast<std::uint8_t>((f.upbeat >> 8) & 255));
    put(e, upbeatLow, static_cast<std::uint8_t>(f.upbeat & 255));
    put(e, slotFlags9To15, f.flags11);
    put(e, slotFlags1To7, f.flags12);
    putText(e, textFirst, f.text, entryTextLength);
    return e;
}

Bytes write(const Song& song) {
    Out out;
    for (const auto v : song.head1) out.le16(v);
    for (const auto& c : song.channels) {
        out.text(c.name, channelNameLength);
        out.byte(c.code);
    }
    for (const auto v : song.head2) out.byte(v);
    for (const auto v : song.head3) out.le16(v);
    // Each skipped block takes unusedFill, so a test can show that the viewer never reads those
    // bytes.
    out.fill(unusedLongsSize, song.unusedFill);
    for (const auto& pattern : song.slots) {
        for (const auto pointer : pattern) {
            // Each slot is four bytes: a fill byte, then a 24-bit header offset, high byte first.
            out.byte(song.unusedFill);
            out.byte(static_cast<std::uint8_t>((pointer >> 16) & 255));
            out.byte(static_cast<std::uint8_t>((pointer >> 8) & 255));
            out.byte(static_cast<std::uint8_t>(pointer & 255));
        }
    }
    for (const auto& r : song.fixed) {
        out.record(r.header);
        out.record(r.event);
    }
    out.fill(unusedAfterFixedSize, song.unusedFill);
    // The arrangement has no count; its end is marked by the arrangementEnd byte written after the
    // last entry.
    for (const auto& e : song.arrangement) out.record(e);
    out.byte(song.arrangementEnd);
    out.fill(unusedAfterArrangeSize, song.unusedFill);
    for (const auto& name : song.patternNames) out.text(name, patternNameLength);
    out.fill(unusedAfterNamesSize, song.unusedFill);
    for (const auto& block : song.textBlocks) out.text(block, textBlockLength);
    // Two skipped blocks sit side by side here, so they share one fill.
    out.fill(unusedAfterTextSize + unusedBeforeTracksSize, song.unusedFill);
    for (const auto& t : song.tracks) {
        out.record(t.header);
        // Events are copied as given; nothing adds an end marker.
        for (const auto& e : t.events) out.record(e);
    }
    // trailing is appended raw after the last track.
    out.bytes.insert(out.bytes.end(), song.trailing.begin(), song.trailing.end());
    return out.bytes;
}

void writeFile(const std::string& path, const Bytes& bytes) {
    // trunc replaces any existing file; the stream state is checked once, after the write.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

std::uint32_t fixedTrackOffset(int i) { return static_cast<std::uint32_t>(layout::fixedTrackOffset(i)); }

std::uint32_t loadedTrackOffset(const Song& song, std::size_t k) {
    // loadedTrackPos counts from 1 and slot pointers count from 0, hence the -1; the tracks start
    // after the arrangement, so the base depends on how many entries it has.
    std::uint32_t offset = static_cast<std::uint32_t>(loadedTrackPos(static_cast<int>(song.arrangement.size())) - 1);
    // Each earlier track adds its header and its events: if track 0 holds 3 events, track 1 sits
    // at base + trackHeaderSize + 3 * eventSize. k may not exceed the number of tracks.
    for (std::size_t j = 0; j < k; ++j) {
        offset += static_cast<std::uint32_t>(trackHeaderSize + eventSize * song.tracks[j].events.size());
    }
    return offset;
}

}  // namespace son::writer
