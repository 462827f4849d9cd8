#include "song/event_store.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace son {
namespace {

constexpr std::size_t eventsInAll = std::size_t{EventStore::trackCount} * EventStore::eventsPerTrack;
const EventBytes noEvent{};

}  // namespace

EventStore::EventStore(const EventStore& other) { *this = other; }

EventStore& EventStore::operator=(const EventStore& other) {
    if (this == &other) return *this;
    clear();
    for (int t = 0; t < trackCount; ++t) {
        const int count = other.written_[static_cast<std::size_t>(t)];
        if (count == 0) continue;
        const auto* from = reinterpret_cast<const std::uint8_t*>(other.slot(t, 0));
        write(t, 0, {from, std::size_t{layout::eventSize} * static_cast<std::size_t>(count)});
    }
    return *this;
}

EventBytes* EventStore::slot(int track, int event) const {
    return events_.get() + static_cast<std::size_t>(track) * eventsPerTrack + static_cast<std::size_t>(event);
}

const EventBytes& EventStore::at(int track, int event) const { return events_ ? *slot(track, event) : noEvent; }

void EventStore::write(int track, int first, std::span<const std::uint8_t> bytes) {
    if (!events_) {
        // calloc takes fresh zero pages for a block this large: nothing is zero-filled here.
        events_.reset(static_cast<EventBytes*>(std::calloc(eventsInAll, sizeof(EventBytes))));
        if (!events_) throw std::bad_alloc();
    }
    std::memcpy(slot(track, first), bytes.data(), bytes.size());
    const int end = first + static_cast<int>(bytes.size() / layout::eventSize);
    auto& written = written_[static_cast<std::size_t>(track)];
    written = std::max(written, end);
}

void EventStore::clear() {
    for (int t = 0; t < trackCount; ++t) {
        auto& written = written_[static_cast<std::size_t>(t)];
        if (written > 0) std::memset(slot(t, 0), 0, sizeof(EventBytes) * static_cast<std::size_t>(written));
        written = 0;
    }
}

bool operator==(const EventStore& a, const EventStore& b) {
    for (int t = 0; t < EventStore::trackCount; ++t) {
        const int count = std::max(a.written_[static_cast<std::size_t>(t)], b.written_[static_cast<std::size_t>(t)]);
        for (int e = 0; e < count; ++e) {
            if (a.at(t, e) != b.at(t, e)) return false;
        }
    }
    return true;
}

}  // namespace son
