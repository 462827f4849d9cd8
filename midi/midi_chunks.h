// What the exports build before they write or play it: the chunks of a Standard MIDI File, each
// a part's events as timed messages, and how a track's events become them.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "midi/midi_export.h"
#include "music/track_notes.h"
#include "song/musical_time.h"
#include "song/song_records.h"

namespace son::midi {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t metaEvent = 0xFF;
inline constexpr std::uint8_t markerMeta = 0x06;
inline constexpr int channelsPerPort = 16;

struct Chunk {
    std::string name;
    Part part;
    std::vector<TimedMessage> events;
    std::vector<TimedMessage> tempos;  // Set Tempo events, for the conductor
};

// Where a track's events sound: moved by offset ticks, those from `from` up to (not including)
// `to` kept, and NoteOffs at `to`; a note that starts there and sounds on past `to` ends there,
// and the NoteOff of a note that starts outside goes with it.
struct Window {
    std::int32_t offset = 0;
    std::int32_t from = std::numeric_limits<std::int32_t>::min();
    std::int32_t to = std::numeric_limits<std::int32_t>::max();
};

// What an export holds before it is written: its chunks, what it counted, its sequence name, the
// conductor's markers, the latest tick that time 0 may stand for, and where the music ends.
struct Export {
    std::string sequenceName;
    std::vector<Chunk> chunks;
    ExportReport report;
    std::vector<TimedMessage> markers;
    std::int32_t latestOrigin = grid::barOneTick;
    std::optional<std::int32_t> end;  // where the music ends, where that is after its last event
};

[[nodiscard]] Bytes meta(std::uint8_t type, const std::string& data);

// A track's events decoded once, in their stored order (event n at n - 1, the end marker left
// out), and its notes: what each part that plays the track reads. A song's tracks are played by
// many slots and entries.
struct TrackEvents {
    std::vector<DecodedEvent> stored;
    TrackNotes notes;
};
[[nodiscard]] TrackEvents trackEvents(const SongTables& tables, int track);

// A part's track as a chunk, within a window of the song.
[[nodiscard]] Chunk chunkOf(const TrackEvents& track, const Part& part, std::string name, ExportReport& report,
                            const Window& window = {});

[[nodiscard]] MidiFile fileOf(const SongTables& tables, Export out, std::optional<Tempo> tempo);
[[nodiscard]] Performance performanceOf(Export out, std::optional<Tempo> tempo);

}  // namespace son::midi
