// The events of every track, laid out for the work done on them: each track's events are one run
// of six-byte records, in file order. A loaded track's run is the part of the checked file's bytes
// where its events lie, shared with the checked song and never copied: the file's own layout is
// the one the event list reads in, so a load takes no time and no memory for its events.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "song/file_bytes.h"
#include "song/song_layout.h"

namespace son {

// An event's six bytes in file order (byte 1 first).
using EventBytes = std::array<std::uint8_t, layout::eventSize>;

class EventStore {
public:
    static constexpr int trackCount = layout::maxTrackIndex + 1;  // tracks 0..200

    // Event e (1..2000) of track t (0..200); all zero where the track holds no such event.
    [[nodiscard]] EventBytes at(int track, int event) const;

    // A track's events become the count records from byte offset on in bytes, which the store
    // keeps alive; the events beyond count read as zero.
    void share(int track, std::shared_ptr<const FileBytes> bytes, std::size_t offset, int count);
    // A track's events become a copy of these bytes, six to an event.
    void assign(int track, std::span<const std::uint8_t> bytes);

    // Equal when every event reads the same.
    friend bool operator==(const EventStore& a, const EventStore& b);

private:
    struct Run {
        std::shared_ptr<const FileBytes> bytes;
        std::size_t offset = 0;
        int count = 0;
    };
    std::array<Run, trackCount> runs_{};
};

}  // namespace son
