// The event store: a track reads back the events it was given and zero beyond them, shared
// bytes stay alive as long as the store needs them, and copies read the same.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "song/event_store.h"

namespace son {
namespace {

// Makes count six-byte events whose bytes count up from seed, wrapping past 255 by the cast;
// eventsOf(3, 10) gives 10 to 27, so event 1 is 10..15 and event 3 is 22..27.
std::vector<std::uint8_t> eventsOf(int count, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes;
    for (int k = 0; k < 6 * count; ++k) bytes.push_back(static_cast<std::uint8_t>(seed + k));
    return bytes;
}

// Events count from 1: index 0, an index past the count and a track never given events all read as
// zero bytes, as does any index of an empty store.
TEST(EventStore, ReadsBackWhatItWasGivenAndZeroElsewhere) {
    EventStore store;
    EXPECT_EQ(store.at(200, 2000), EventBytes{});
    store.assign(17, eventsOf(3, 10));
    EXPECT_EQ(store.at(17, 1), (EventBytes{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(store.at(17, 3), (EventBytes{22, 23, 24, 25, 26, 27}));
    EXPECT_EQ(store.at(17, 0), EventBytes{});
    EXPECT_EQ(store.at(17, 4), EventBytes{});
    EXPECT_EQ(store.at(18, 1), EventBytes{});
    EXPECT_EQ(store.at(16, 2000), EventBytes{});
}

// share takes the track, the file, the byte where its events begin and their count; the store
// keeps the file alive after the test's own pointer goes, until the store is replaced.
TEST(EventStore, ASharedTrackReadsItsPartOfTheBytesAndKeepsThemAlive) {
    auto file = std::make_shared<const FileBytes>(FileBytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
    EventStore store;
    store.share(40, file, 2, 2);  // events at bytes 2..7 and 8..13
    const std::weak_ptr<const FileBytes> watch = file;
    file.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(store.at(40, 1), (EventBytes{2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(store.at(40, 2), (EventBytes{8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(store.at(40, 3), EventBytes{});
    store = EventStore{};
    EXPECT_TRUE(watch.expired());
}

// Twelve bytes hold two events from offset 0; from offset 1 two events need thirteen, and a
// negative count is refused too.
TEST(EventStore, EventsBeyondTheirBytesAreRefused) {
    const auto file = std::make_shared<const FileBytes>(FileBytes(12));
    EventStore store;
    EXPECT_THROW(store.share(1, file, 1, 2), std::out_of_range);
    EXPECT_THROW(store.share(1, file, 0, -1), std::out_of_range);
    EXPECT_NO_THROW(store.share(1, file, 0, 2));
}

// Reassigning track 40 must leave none of its old bytes whether shorter, longer or empty, and
// track 41 is untouched; the expected store is built in the other order, so equality does not
// depend on assignment order.
TEST(EventStore, GivingATrackNewEventsLeavesOnlyThem) {
    struct Case {
        const char* what;
        int before;
        int after;
    };
    for (const Case c : {Case{"shorter over longer", 2000, 3}, Case{"longer over shorter", 3, 10},
                         Case{"empty over full", 2000, 0}}) {
        EventStore store;
        store.assign(40, eventsOf(c.before, 1));
        store.assign(41, eventsOf(2, 90));
        store.assign(40, eventsOf(c.after, 200));

        EventStore expected;
        expected.assign(40, eventsOf(c.after, 200));
        expected.assign(41, eventsOf(2, 90));
        EXPECT_TRUE(store == expected) << c.what;
        EXPECT_EQ(store.at(40, c.after + 1), EventBytes{}) << c.what;
        EXPECT_EQ(store.at(40, 2000), EventBytes{}) << c.what;
    }
}

// Changing the copy leaves the original reading as before: event 4 starts at 50 plus 18, that is
// 68.
TEST(EventStore, EqualityComparesWhatReadsBack) {
    EventStore store;
    store.assign(19, eventsOf(10, 50));
    EventStore copy(store);
    EXPECT_TRUE(copy == store);
    copy.assign(19, eventsOf(10, 51));
    EXPECT_FALSE(copy == store);
    EXPECT_EQ(store.at(19, 4), (EventBytes{68, 69, 70, 71, 72, 73}));
    EventStore trailingZeros;
    trailingZeros.assign(19, [] {
        auto bytes = eventsOf(10, 50);
        bytes.resize(bytes.size() + 6, 0);
        return bytes;
    }());
    EXPECT_TRUE(trailingZeros == store);  // an event of zeros reads as no event
    EXPECT_FALSE(EventStore{} == store);
}

}  // namespace
}  // namespace son
