// The notes of a track: each Note event paired with the NoteOff that ends it. The piano roll,
// `sondump notes` and the MIDI export's closing of hanging notes all read them from here.
//   - Events are taken in time order (a stable sort of the stored order, as the export writes
//     them). A Note (type 9) ends at the first later NoteOff (type 8) of the same note number
//     and channel byte that no earlier Note has taken; so two overlapping notes of one pitch end
//     first-in, first-out.
//   - A Note that no NoteOff ends is open: it ends at the time of the track's last event, or a
//     tick after its start where that is later.
//   - A NoteOff that ends no Note is a stray, kept with its place.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "song/song_records.h"
#include "song/song_tables.h"

namespace son {

struct Note {
    std::int32_t start = 0;  // ticks, as the records store them
    std::int32_t end = 0;
    std::uint8_t pitch = 0;    // byte 1, the note number
    int velocity = 0;          // as the event list shows it: byte 5 halved
    std::uint8_t channel = 0;  // byte 6, the channel byte (shown one more)
    int noteEvent = 0;         // the event numbers (from 1) of the Note and of its NoteOff
    int offEvent = 0;          // 0 for an open note
    [[nodiscard]] bool open() const { return offEvent == 0; }
    friend bool operator==(const Note&, const Note&) = default;
};

struct StrayNoteOff {
    std::int32_t ticks = 0;
    std::uint8_t pitch = 0;
    int velocity = 0;
    std::uint8_t channel = 0;
    int event = 0;
    friend bool operator==(const StrayNoteOff&, const StrayNoteOff&) = default;
};

struct TrackNotes {
    int track = 0;
    std::vector<Note> notes;  // by start, then by the order of their Note events
    std::vector<StrayNoteOff> strays;
    bool hasEvents = false;          // whether any event but the end marker is stored
    std::int32_t firstTicks = 0;     // the times of the earliest and the latest event, if any
    std::int32_t lastTicks = 0;
};

// Track index 0..200 of the loaded song; none for an index the song does not fill.
[[nodiscard]] TrackNotes trackNotes(const SongTables& tables, int track);
// The same from the track's events as storedEvents gives them.
[[nodiscard]] TrackNotes notesOf(int track, const std::vector<DecodedEvent>& stored);

// The notes of a slot (1..16) of a pattern, with the track it plays.
struct SlotNotes {
    int slot = 0;
    std::shared_ptr<const TrackNotes> notes;  // one for the slots that play one track
};

// The slots of arrangement entry 0..99's pattern whose tracks hold events, in slot order.
[[nodiscard]] std::vector<SlotNotes> patternNotes(const SongTables& tables, int entry);

// The tick that time 0 stands for: bar 1, or the bar line of the earliest event where one lies
// before it. A track with no events counts for nothing.
[[nodiscard]] std::int32_t timeOrigin(const std::vector<const TrackNotes*>& tracks);

}  // namespace son
