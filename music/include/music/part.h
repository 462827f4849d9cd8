// How the sequencer plays a track: as a part, on the channel, with the instrument, transpose and
// velocity its header names. One mapping, which the MIDI export, Play, `render`, `notes` and the
// piano roll all take from here:
//   - The track's channel c (header byte 4) chooses where its channel messages go: for c from 1
//     to 64, MIDI channel ((c - 1) mod 16) + 1 on port ((c - 1) div 16) + 1; for c = 0 (shown
//     blank) or beyond the 64 channels the song names, each event's own channel byte (mod 16),
//     on port 1.
//   - Channel c's instrument code, where it is below 128, is the part's program (a Program
//     Change at its start); a code of 128 or more, or no channel, gives none.
//   - The track's transpose (header byte 6, signed) and the pattern transpose of the arrangement
//     entry that plays it (floor((entry field 5 - 127) / 2)) are added to the note numbers of
//     Notes, NoteOffs and key pressure; the track's velocity (header byte 7, signed) to the
//     velocities of Notes, kept within 1 to 127.
//   - A note whose number lies outside 0 to 127, as stored or after the transpose, is not played.
//   - The header's Ghost value and the entry's slot flags are not applied: their meaning for
//     playback is not known.
// As stored, a track plays as its events hold it, with nothing of its header applied: each
// event's channel byte mod 16, its note number mod 128.
#pragma once

#include <cstdint>
#include <optional>

#include "song/song_tables.h"

namespace son {

enum class Playing { asPlayed, asStored };

struct Part {
    int track = 0;
    Playing playing = Playing::asStored;
    // Where the part's channel messages go: port * 16 + MIDI channel (0..63); none for each
    // event's own channel byte.
    std::optional<int> channel{};
    std::optional<int> program{};  // 0..127
    int transpose = 0;           // half steps
    int velocity = 0;            // added to a Note's velocity

    // The channel an event with this channel byte sounds on: 0..63, as `channel` counts them.
    [[nodiscard]] int channelOf(int channelByte) const;
    // Where a stored note number lands against the notes a part plays: above them (stored above
    // 127, or transposed there), below them (transposed below 0), or among them.
    enum class Range { below, within, above };
    [[nodiscard]] Range rangeOf(int stored) const;
    // The note number a stored one sounds at; none where it lies outside 0 to 127.
    [[nodiscard]] std::optional<int> pitchOf(int stored) const;
    // The velocity a Note of this stored velocity (0..127) sounds with.
    [[nodiscard]] int velocityOf(int stored) const;

    friend bool operator==(const Part&, const Part&) = default;
};

// The pattern transpose of arrangement entry 0..99, in half steps.
[[nodiscard]] int patternTranspose(const SongTables& tables, int entry);

// Track 0..200 as a part of its own, and as slot 1..16 of an arrangement entry's pattern plays it
// (with that entry's pattern transpose).
[[nodiscard]] Part trackPart(const SongTables& tables, int track, Playing playing);
[[nodiscard]] Part slotPart(const SongTables& tables, int entry, int slot, Playing playing);

// The General MIDI drum channel (channel 10, counted from 1), on every port.
[[nodiscard]] constexpr bool isDrumChannel(int channel) { return channel % 16 == 9; }

}  // namespace son
