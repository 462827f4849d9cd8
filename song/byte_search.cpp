/*
 * Searches a file's bytes for every place a byte string or a piece of text occurs. Each offset is
 * tried in turn, and each byte is compared by the given rule. Text matching ignores letter case
 * and also accepts a byte whose top bit is set, with such hits flagged.
 */
#include "song/byte_search.h"

#include <algorithm>

namespace son {
namespace {

// A letter in lower case: A to Z, and the Latin-1 capitals (but the multiplication sign).
constexpr std::uint8_t folded(std::uint8_t b) {
    // Only capitals are shifted: lower-case and other bytes pass unchanged, so folding either side
    // first compares case-blind.
    const bool upper = (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7);
    return upper ? static_cast<std::uint8_t>(b + 0x20) : b;
}

template <class Same>
std::vector<ByteHit> find(std::span<const std::uint8_t> file, std::span<const std::uint8_t> wanted, Same same) {
    std::vector<ByteHit> hits;
    if (wanted.empty() || wanted.size() > file.size()) return hits;
    // Every start offset is tried, so overlapping hits are all reported: "aa" in "aaa" is found at
    // 1 and at 2.
    for (std::size_t at = 0; at + wanted.size() <= file.size(); ++at) {
        bool whole = true, anyOnlyByLowBits = false;
        for (std::size_t k = 0; k < wanted.size() && whole; ++k) {
            const int match = same(file[at + k], wanted[k]);
            whole = match > 0;
            anyOnlyByLowBits = anyOnlyByLowBits || match == 2;
        }
        // Positions are counted from 1, and a hit is flagged where any of its bytes matched only
        // through its low seven bits.
        if (whole) hits.push_back({static_cast<std::int64_t>(at) + 1, static_cast<std::int64_t>(wanted.size()), anyOnlyByLowBits});
    }
    return hits;
}

}  // namespace

std::vector<ByteHit> findText(std::span<const std::uint8_t> file, std::span<const std::uint8_t> text) {
    // 1: the byte matches; 2: only its low seven bits do; 0: no match.
    return find(file, text, [](std::uint8_t b, std::uint8_t t) {
        if (folded(b) == folded(t)) return 1;
        // Byte 0xC1 folds to 0xE1 and so differs from 'a', but its low seven bits give 'A', which
        // folds to 'a': a match of kind 2.
        return folded(static_cast<std::uint8_t>(b & 0x7F)) == folded(t) ? 2 : 0;
    });
}

std::vector<ByteHit> findBytes(std::span<const std::uint8_t> file, std::span<const std::uint8_t> bytes) {
    return find(file, bytes, [](std::uint8_t b, std::uint8_t wanted) { return b == wanted ? 1 : 0; });
}

}  // namespace son
