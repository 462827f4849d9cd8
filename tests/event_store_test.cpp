// The event store: what is written reads back, the rest reads as zero, clearing and copying keep
// the tables' meaning of "all zero where nothing was loaded".
#include <gtest/gtest.h>

#include <vector>

#include "song/event_store.h"

namespace son {
namespace {

std::vector<std::uint8_t> eventsOf(int count, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes;
    for (int k = 0; k < 6 * count; ++k) bytes.push_back(static_cast<std::uint8_t>(seed + k));
    return bytes;
}

TEST(EventStore, ReadsBackWhatWasWrittenAndZeroElsewhere) {
    EventStore store;
    EXPECT_EQ(store.at(200, 2000), EventBytes{});  // nothing written, nothing taken
    store.write(17, 1, eventsOf(3, 10));
    EXPECT_EQ(store.at(17, 1), (EventBytes{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(store.at(17, 3), (EventBytes{22, 23, 24, 25, 26, 27}));
    EXPECT_EQ(store.at(17, 4), EventBytes{});
    EXPECT_EQ(store.at(18, 1), EventBytes{});
    EXPECT_EQ(store.at(16, 2000), EventBytes{});
    store.write(200, 2000, eventsOf(1, 1));
    EXPECT_EQ(store.at(200, 2000)[5], 6);
}

TEST(EventStore, ClearingLeavesAllZeroAndEqualToANewStore) {
    EventStore store;
    store.write(0, 1, eventsOf(1, 1));
    store.write(30, 1, eventsOf(2000, 7));
    store.clear();
    EXPECT_EQ(store.at(30, 2000), EventBytes{});
    EXPECT_EQ(store.at(0, 1), EventBytes{});
    EXPECT_TRUE(store == EventStore{});
}

TEST(EventStore, CopiesAreEqualAndIndependent) {
    EventStore store;
    store.write(5, 1, eventsOf(1, 40));
    store.write(19, 1, eventsOf(10, 50));
    EventStore copy(store);
    EXPECT_TRUE(copy == store);
    copy.write(19, 4, eventsOf(1, 0));
    EXPECT_FALSE(copy == store);
    EXPECT_EQ(store.at(19, 4), (EventBytes{68, 69, 70, 71, 72, 73}));
    EventStore assigned;
    assigned.write(100, 1, eventsOf(5, 9));  // written before the assignment: must go
    assigned = store;
    EXPECT_TRUE(assigned == store);
    EXPECT_EQ(assigned.at(100, 1), EventBytes{});
}

}  // namespace
}  // namespace son
