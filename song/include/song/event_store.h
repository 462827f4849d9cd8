// The events of every track, laid out for the work done on them: track by track, each track's
// events one after another, each event its six bytes in file order. A load copies a track's
// events with one copy, and the event list reads them in order. The store takes its memory only
// at the first write, from zero pages the system hands out, and clearing it zeroes only what was
// written since: a small song costs no zero-filling of the whole table.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "song/song_layout.h"

namespace son {

// An event's six bytes in file order (byte 1 first).
using EventBytes = std::array<std::uint8_t, layout::eventSize>;

class EventStore {
public:
    static constexpr int trackCount = layout::maxTrackIndex + 1;          // tracks 0..200
    static constexpr int eventsPerTrack = layout::maxEventsPerTrack + 1;  // events 0..2000; 0 is never written

    EventStore() = default;
    EventStore(const EventStore& other);
    EventStore& operator=(const EventStore& other);
    EventStore(EventStore&&) noexcept = default;
    EventStore& operator=(EventStore&&) noexcept = default;

    // Event e (0..2000) of track t (0..200); all zero where nothing was written.
    [[nodiscard]] const EventBytes& at(int track, int event) const;
    // Writes events first, first + 1, ... of a track from their bytes, six to an event.
    void write(int track, int first, std::span<const std::uint8_t> bytes);
    // All zero again.
    void clear();

    friend bool operator==(const EventStore& a, const EventStore& b);

private:
    struct Free {
        void operator()(EventBytes* p) const { std::free(p); }
    };
    [[nodiscard]] EventBytes* slot(int track, int event) const;

    std::unique_ptr<EventBytes, Free> events_;
    // For each track, one past the highest event written: what clear() must zero.
    std::array<int, trackCount> written_{};
};

}  // namespace son
