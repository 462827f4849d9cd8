#include <gtest/gtest.h>

#include <cstddef>

#include "song/file_bytes.h"

namespace son {
namespace {

constexpr std::size_t kib = 1024;
constexpr std::size_t mib = 1024 * kib;

// Buffers of every kind the allocator hands out (small, filled as mapped, huge pages) and across
// the sizes where one kind gives way to the next: each holds what is written into it, grows
// into another kind with its bytes, and gives its memory back.
TEST(FileBytes, EverySizeHoldsItsBytesAndGrowsWithThem) {
    const std::size_t sizes[] = {0, 1, 4 * kib, 256 * kib - 1, 256 * kib, 1 * mib + 37, 2 * mib - 1, 2 * mib, 2 * mib + 1, 5 * mib};
    const auto byteAt = [](std::size_t k) { return static_cast<std::uint8_t>(k * 7 + k / 4096); };
    for (const std::size_t size : sizes) {
        FileBytes bytes;
        bytes.resize(size);
        for (std::size_t k = 0; k < size; ++k) bytes[k] = byteAt(k);
        const FileBytes copy = bytes;
        // Growing past a kind's limit moves the bytes into a buffer of the next kind.
        bytes.resize(size + 300 * kib);
        bool same = copy.size() == size;
        for (std::size_t k = 0; k < size; ++k) same = same && copy[k] == byteAt(k) && bytes[k] == byteAt(k);
        EXPECT_TRUE(same) << "size " << size;
        bytes.clear();
        bytes.shrink_to_fit();
        EXPECT_EQ(bytes.capacity(), 0U) << "size " << size;
    }
}

}  // namespace
}  // namespace son
