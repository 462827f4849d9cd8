// Getting the music out: a track or a pattern of a loaded song as a Standard MIDI File. The
// export writes what the event list shows, by a stated mapping, and says what it had to fold:
//   - SMF type 1, 192 ticks a quarter note; a conductor chunk (a pattern's name as the sequence
//     name, the song's first text block, the tempo, a "bar 1" marker when the music starts
//     before bar 1), then one track chunk for a track, or one for each slot of a pattern whose
//     track has events.
//   - The tempo: the one asked for, at time 0; else a Set Tempo in the conductor for each
//     "abs. Tempo" event (P_USER, byte 1 = 1) at its time, at byte 5 halved beats a minute.
//   - An event's time is its tick count less the origin: bar 1 (tick 7680), or the bar line of
//     the earliest event where one lies before bar 1. Events go in time order, a stable sort of
//     the stored order.
//   - Types 8 to 14 become channel messages, with the first data byte (byte 1) and the second
//     min(127, byte 5 / 2); the pitch wheel (14) takes them as its low and high 7 bits, so the
//     stored centre 128 is the wheel's centre. Each track plays as a part (music/part.h): as
//     played, on its part's channel and port (a MIDI Port meta event starts each chunk), its
//     program as a Program Change at time 0, its transpose and velocity applied, and a note
//     that lies outside 0 to 127 left out with its NoteOffs and key pressure; as stored, on
//     channel (byte 6 mod 16), byte 1 mod 128, nothing of the header applied.
//   - Every other event (types 0 to 7 and 15, P_USER among them) is kept as a text event holding
//     its event-list row without the position (an "abs. Tempo" too, beside its Set Tempo). The
//     end marker is no event; End of Track follows the last one.
//   - A note that no NoteOff ends (see the notes of a track) gets a note-off, velocity 64, at the
//     track's last event, or a tick after the note where that is later: no note hangs.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "music/part.h"
#include "music/song_timeline.h"
#include "song/song_records.h"
#include "song/song_tables.h"
#include "text/field_text.h"

namespace son::midi {

inline constexpr int ticksPerQuarter = 192;

// A tempo as a Set Tempo event holds it: microseconds a quarter note in 24 bits, 1 to 16,777,215.
// In beats a minute that is from about 3.5763 (60,000,000 / 16,777,215) to 60,000,000.
class Tempo {
public:
    static constexpr std::uint32_t longestQuarter = 0xFFFFFF;
    static constexpr double slowestBpm = 60'000'000.0 / longestQuarter;
    static constexpr double fastestBpm = 60'000'000.0;

    // The tempo of bpm beats a minute, or nothing for NaN and beyond the bounds.
    [[nodiscard]] static std::optional<Tempo> ofBpm(double bpm);
    [[nodiscard]] std::uint32_t quarterMicroseconds() const { return microseconds_; }

private:
    explicit Tempo(std::uint32_t microseconds) : microseconds_(microseconds) {}
    std::uint32_t microseconds_;
};

// What an export wrote and what it folded on the way.
struct ExportReport {
    int trackChunks = 0;
    int notes = 0;
    int noteOffs = 0;
    int otherChannelMessages = 0;
    int textEvents = 0;
    int foldedChannels = 0;  // byte 6 above 15
    int foldedData = 0;      // byte 1 above 127 in a channel message
    int originBar = 1;       // the bar that time 0 stands for
    int songTempos = 0;      // Set Tempo events written for the song's "abs. Tempo" events
    int slowTempos = 0;      // "abs. Tempo" events slower than a Set Tempo holds (byte 5 below 8)
    int closedNotes = 0;     // note-offs written for notes no NoteOff ends
    int cutNotes = 0;        // in a song, note-offs written where the next entry starts
    // As played: Notes outside 0 to 127 left out, and the parts with and without a program.
    int leftOutNotes = 0;
    int programs = 0;
    int withoutProgram = 0;
    friend bool operator==(const ExportReport&, const ExportReport&) = default;
};

struct MidiFile {
    std::vector<std::uint8_t> bytes;
    ExportReport report;
};

// What an export plays, for a player: the channel messages of every chunk merged in time order
// and the tempo changes (the first at time 0), times in ticks from the export's time 0.
// The bytes of one event: a channel message or a Set Tempo held in place (a performance holds
// tens of thousands, one allocation each would cost more than the rest of the export), a longer
// meta event on the heap.
class MessageBytes {
public:
    MessageBytes() = default;
    MessageBytes(std::initializer_list<std::uint8_t> bytes) : MessageBytes(bytes.begin(), bytes.end()) {}
    MessageBytes(const std::vector<std::uint8_t>& bytes) : MessageBytes(bytes.data(), bytes.data() + bytes.size()) {}  // NOLINT: implicit
    MessageBytes(const std::uint8_t* first, const std::uint8_t* last) : size_(static_cast<std::uint32_t>(last - first)) {
        if (size_ > inPlace) heap_ = std::make_unique_for_overwrite<std::uint8_t[]>(size_);
        std::copy(first, last, size_ > inPlace ? heap_.get() : held_.data());
    }
    MessageBytes(const MessageBytes& other) : MessageBytes(other.begin(), other.end()) {}
    MessageBytes(MessageBytes&& other) noexcept
        : size_(std::exchange(other.size_, 0)), held_(other.held_), heap_(std::move(other.heap_)) {}
    MessageBytes& operator=(const MessageBytes& other) { return *this = MessageBytes(other); }
    MessageBytes& operator=(MessageBytes&& other) noexcept {
        size_ = std::exchange(other.size_, 0);
        held_ = other.held_;
        heap_ = std::move(other.heap_);
        return *this;
    }
    ~MessageBytes() = default;

    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    [[nodiscard]] const std::uint8_t* data() const { return size_ > inPlace ? heap_.get() : held_.data(); }
    [[nodiscard]] const std::uint8_t* begin() const { return data(); }
    [[nodiscard]] const std::uint8_t* end() const { return data() + size_; }
    [[nodiscard]] std::uint8_t front() const { return data()[0]; }
    [[nodiscard]] std::uint8_t operator[](std::size_t k) const { return data()[k]; }
    friend bool operator==(const MessageBytes& a, const MessageBytes& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

private:
    // A channel message takes three bytes at most.
    static constexpr std::size_t inPlace = 4;
    std::uint32_t size_ = 0;
    std::array<std::uint8_t, inPlace> held_{};
    std::unique_ptr<std::uint8_t[]> heap_;
};

struct TimedMessage {
    std::int32_t ticks = 0;
    MessageBytes message;
    int port = 0;  // 0..3: the synthesizer's channel is port * 16 + the message's channel
};
struct TempoChange {
    std::int32_t ticks = 0;
    std::uint32_t quarterMicroseconds = 0;
};
// The standard's tempo where nothing sets one: 120 beats a minute.
inline constexpr std::uint32_t standardQuarter = 500'000;
struct Performance {
    std::vector<TimedMessage> messages;
    std::vector<TempoChange> tempos;
    std::int32_t origin = 0;  // the song's tick at time 0
    std::int32_t end = 0;     // where the music ends at the least, in ticks from time 0
    ExportReport report;
    // Seconds from time 0 to a tick, and the tick at a time, by the tempo changes.
    [[nodiscard]] double secondsAt(std::int32_t ticks) const;
    [[nodiscard]] std::int32_t ticksAt(double seconds) const;
};

// How an export plays the tracks, and its tempo: the one asked for, else the song's.
struct Options {
    Playing playing = Playing::asPlayed;
    std::optional<Tempo> tempo;
};

// Track index 0..200 of the loaded song, as its event list lists it; as a slot (1..16) of an
// arrangement entry's pattern plays it, with that entry's pattern transpose.
[[nodiscard]] MidiFile exportTrack(const SongTables& tables, int track, Options options = {});
[[nodiscard]] MidiFile exportSlot(const SongTables& tables, int entry, int slot, Options options = {});

// The pattern of arrangement entry 0..99: one chunk for each slot 1..16 whose track has events.
[[nodiscard]] MidiFile exportPattern(const SongTables& tables, int entry, Options options = {});

// The whole song along its time line (music/song_timeline.h), each entry's pattern as the
// pattern's export plays it with that entry's pattern transpose: a conductor chunk with the
// song's tempo events at their song times and a marker at each entry's start holding its text,
// then one chunk for each channel the song sounds on, in channel order, named for the channel
// and its instrument. An event kept as text goes with its track's channel.
[[nodiscard]] MidiFile exportSong(const SongTables& tables, const SongTimeline& timeline, Options options = {});

// The same tracks, slots and pattern as a player takes them.
[[nodiscard]] Performance performTrack(const SongTables& tables, int track, Options options = {});
[[nodiscard]] Performance performSlot(const SongTables& tables, int entry, int slot, Options options = {});
[[nodiscard]] Performance performPattern(const SongTables& tables, int entry, Options options = {});
[[nodiscard]] Performance performSong(const SongTables& tables, const SongTimeline& timeline, Options options = {});

// The report in a line, for stderr and the status bar.
[[nodiscard]] std::string reportText(const ExportReport& report);

// The bytes of one event as the export writes it as stored, without its time: a channel
// message, or a text meta event. Empty for an end marker.
[[nodiscard]] std::vector<std::uint8_t> eventMessage(const EventBytes& bytes);
// The same as a part plays it; none for a note the part leaves out.
[[nodiscard]] std::optional<MessageBytes> partMessage(const DecodedEvent& event, const Part& part);

}  // namespace son::midi
