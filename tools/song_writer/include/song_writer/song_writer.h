// Builds song files byte by byte from their fields, with defaults for everything a caller does
// not set, so a test or an example states only what it is about. The viewer itself never
// writes a song file; this is for the tests, the benchmarks and the example songs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "song/musical_time.h"
#include "song/song_layout.h"

namespace son::writer {

using Bytes = std::vector<std::uint8_t>;
using Event = std::array<std::uint8_t, layout::eventSize>;
using Header = std::array<std::uint8_t, layout::trackHeaderSize>;
using Entry = std::array<std::uint8_t, layout::arrangeEntrySize>;

inline constexpr int barOne = grid::barOneTick;
constexpr int tickOf(int bar, int beat = 1, int sixteenth = 1, int tick = 1) {
    return (bar + grid::barOffset) * grid::ticksPerBar + (beat - 1) * grid::ticksPerBeat +
           (sixteenth - 1) * grid::ticksPerSixteenth + (tick - 1);
}

// s cut or padded with blanks to n characters, as the writer stores names and texts.
[[nodiscard]] std::string padded(const std::string& s, std::size_t n);

// A 6-byte event: type in the high nibble of byte 2, a 20-bit tick count across bytes 2..4.
Event event(int type, int tick, std::uint8_t b1, std::uint8_t b5 = 0, std::uint8_t b6 = 0);
Event note(int tick, std::uint8_t number, std::uint8_t velocity = 200, std::uint8_t b6 = 0);
Event noteOff(int tick, std::uint8_t number, std::uint8_t velocity = 128, std::uint8_t b6 = 0);
Event control(int tick, std::uint8_t controller, std::uint8_t value, std::uint8_t b6 = 0);
Event pUser(int tick, std::uint8_t what, std::uint8_t value, std::uint8_t b6 = 0);
Event pitchWheel(int tick, std::uint8_t value, std::uint8_t b6 = 0);
enum class EndForm { high, low };  // 127,255,255,255 or 0,15,255,255
Event endMarker(EndForm form = EndForm::high, std::uint8_t b5 = 0, std::uint8_t b6 = 0);

struct TrackFields {
    std::uint8_t kind = 1;
    std::uint8_t channel = 0;
    std::uint8_t transpose = 0;
    std::uint8_t velocity = 0;
    std::uint16_t ghost = 0;  // bytes 21 and 22
    std::string name = "";    // padded with blanks to 8
};
Header trackHeader(const TrackFields& fields);

struct EntryFields {
    std::uint8_t pattern = 0;
    int start = barOne;  // ticks, bytes 2..4
    std::uint8_t transpose = 127;
    std::uint8_t nest = 0;
    std::uint8_t flags7 = 0;
    int upbeat = barOne;  // ticks, bytes 9..10
    std::uint8_t flags11 = 0;
    std::uint8_t flags12 = 0;
    std::string text = "pattern: ";  // 9 characters, padded with blanks
};
Entry arrangeEntry(const EntryFields& fields);

struct Channel {
    std::string name = "";  // padded with blanks to 8
    std::uint8_t code = 0;
};

struct FixedRecord {
    Header header{};
    Event event{};
};

struct LoadedTrack {
    Header header{};
    std::vector<Event> events;  // written as given: end it with an end marker
};

struct Song {
    std::array<std::int16_t, layout::head1Values> head1{};
    std::array<Channel, layout::channelCount> channels{};
    std::array<std::uint8_t, layout::head2Values> head2{};
    std::array<std::int16_t, layout::head3Values> head3{};
    std::array<std::array<std::uint32_t, layout::slotsPerPattern>, layout::patternCount> slots{};  // [pattern][slot - 1]: header offset
    std::array<FixedRecord, layout::fixedTrackCount> fixed{};
    std::vector<Entry> arrangement;
    std::uint8_t arrangementEnd = 255;
    std::array<std::string, layout::patternCount> patternNames{};  // padded with blanks to 8
    std::array<std::string, layout::textBlockCount> textBlocks{};     // padded with blanks to 64
    std::vector<LoadedTrack> tracks;
    Bytes trailing;
    std::uint8_t unusedFill = 0;  // the bytes of the blocks the viewer does not read
};

[[nodiscard]] Bytes write(const Song& song);
void writeFile(const std::string& path, const Bytes& bytes);

// The 0-based header offsets that slot pointers use. A loaded track's offset moves with the
// arrangement: set the arrangement and the tracks first.
[[nodiscard]] std::uint32_t fixedTrackOffset(int i);
[[nodiscard]] std::uint32_t loadedTrackOffset(const Song& song, std::size_t k);

}  // namespace son::writer
