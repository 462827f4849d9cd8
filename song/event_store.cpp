/*
 * Keeps each track's events as a run in a shared byte buffer, either a loaded file's or a copy of
 * its own. share checks that the run fits before storing it, and at copies one event out by its
 * 1-based number.
 */
#include "song/event_store.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace son {

EventBytes EventStore::at(int track, int event) const {
    const Run& run = runs_.at(static_cast<std::size_t>(track));
    EventBytes bytes{};
    // An event outside 1 to count reads as all zeros, while a bad track number throws from
    // runs_.at.
    if (event < 1 || event > run.count) return bytes;
    const std::size_t first = run.offset + std::size_t{layout::eventSize} * static_cast<std::size_t>(event - 1);
    std::memcpy(bytes.data(), run.bytes->data() + first, bytes.size());
    return bytes;
}

void EventStore::share(int track, std::shared_ptr<const FileBytes> bytes, std::size_t offset, int count) {
    if (count < 0 || offset + std::size_t{layout::eventSize} * static_cast<std::size_t>(count) > bytes->size()) {
        throw std::out_of_range("events beyond the bytes they are taken from");
    }
    runs_.at(static_cast<std::size_t>(track)) = {std::move(bytes), offset, count};
}

void EventStore::assign(int track, std::span<const std::uint8_t> bytes) {
    // Bytes past the last whole event are not counted.
    const int count = static_cast<int>(bytes.size() / layout::eventSize);
    share(track, std::make_shared<const FileBytes>(bytes.begin(), bytes.end()), 0, count);
}

bool operator==(const EventStore& a, const EventStore& b) {
    for (int t = 0; t < EventStore::trackCount; ++t) {
        const auto i = static_cast<std::size_t>(t);
        // Reading up to the larger count compares the events past the shorter run against zero
        // bytes.
        const int count = std::max(a.runs_[i].count, b.runs_[i].count);
        for (int e = 1; e <= count; ++e) {
            if (a.at(t, e) != b.at(t, e)) return false;
        }
    }
    return true;
}

}  // namespace son
