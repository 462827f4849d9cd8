// Bytes read from a file. Their buffer is not zero-filled when it is sized: the read overwrites
// every byte it keeps, and a song is read whole, so a zero-fill would be a second pass over
// megabytes for nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace son {

// An allocator that leaves a resized vector's new elements default-initialised (for bytes: not
// written at all) instead of value-initialised.
template <class T>
struct NoZeroFill : std::allocator<T> {
    NoZeroFill() = default;
    template <class U>
    explicit NoZeroFill(const NoZeroFill<U>&) noexcept {}

    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using FileBytes = std::vector<std::uint8_t, NoZeroFill<std::uint8_t>>;

}  // namespace son
