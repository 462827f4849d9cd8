#include "song/file_bytes.h"

#include <sys/mman.h>

#include <cstdlib>

namespace son::detail {
namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;
// From here up to a huge page, a buffer is mapped with its pages filled at once: a read into it
// would otherwise stop at every 4 KiB for a page fault of its own.
constexpr std::size_t populatedFrom = std::size_t{256} << 10;

bool populated(std::size_t size) { return size >= populatedFrom && size < hugePage; }

}  // namespace

void* allocateFileBuffer(std::size_t size) {
    if (populated(size)) {
        void* p = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        return p;
    }
    if (size < hugePage) {
        if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
        throw std::bad_alloc();
    }
    const std::size_t whole = (size + hugePage - 1) / hugePage * hugePage;
    void* p = std::aligned_alloc(hugePage, whole);
    if (p == nullptr) throw std::bad_alloc();
    // Advice only: where the system has no huge pages to give, the buffer takes small ones.
    // Only whole huge pages inside the size asked for are advised, so the tail costs no more
    // memory than it holds.
    ::madvise(p, size / hugePage * hugePage, MADV_HUGEPAGE);
    return p;
}

void freeFileBuffer(void* p, std::size_t size) noexcept {
    if (populated(size)) {
        ::munmap(p, size);
        return;
    }
    std::free(p);
}

}  // namespace son::detail
