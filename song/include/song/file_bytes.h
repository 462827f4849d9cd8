// Bytes read from a file, in memory that suits being read into once: a buffer is not zero-filled
// when it is sized (the read overwrites every byte it keeps), a buffer of megabytes asks for huge
// pages, and one of hundreds of kilobytes has its pages filled as it is mapped, so that the read
// fills it without a page fault every 4 KiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace son {

namespace detail {
[[nodiscard]] void* allocateFileBuffer(std::size_t size);
// The size is the one the buffer was allocated with.
void freeFileBuffer(void* p, std::size_t size) noexcept;
}  // namespace detail

template <class T>
struct FileAllocator : std::allocator<T> {
    FileAllocator() = default;
    template <class U>
    explicit FileAllocator(const FileAllocator<U>&) noexcept {}

    [[nodiscard]] T* allocate(std::size_t n) { return static_cast<T*>(detail::allocateFileBuffer(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { detail::freeFileBuffer(p, n * sizeof(T)); }

    // New elements of a resized vector are default-initialised: for bytes, not written at all.
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }

    friend bool operator==(const FileAllocator&, const FileAllocator&) noexcept { return true; }
};

using FileBytes = std::vector<std::uint8_t, FileAllocator<std::uint8_t>>;

}  // namespace son
