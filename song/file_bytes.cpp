#include "song/file_bytes.h"

#include <sys/mman.h>

#include <cstdlib>

namespace son::detail {
namespace {

constexpr std::size_t hugePage = std::size_t{2} << 20;

}  // namespace

void* allocateFileBuffer(std::size_t size) {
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

void freeFileBuffer(void* p) noexcept { std::free(p); }

}  // namespace son::detail
