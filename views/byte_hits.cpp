/*
 * Searches a song file for hits and names their kinds. A typed search matches file bytes and, when
 * decoded tables are given, also note events whose short name equals the text. A hex search parses
 * its words into bytes first. All hits come back ordered by file position.
 */
#include "views/byte_hits.h"

#include <algorithm>
#include <cctype>

#include "song/song_records.h"

namespace son {

const char* hitKindWords(HitKind kind) {
    switch (kind) {
        case HitKind::text: return "text";
        case HitKind::sevenBitText: return "7-bit text";
        case HitKind::note: return "note";
        case HitKind::bytes: return "bytes";
    }
    // Reached only for a value outside the four named kinds.
    return "";
}

// "0a 1B" gives {0x0A, 0x1B}; "abc" fails on its odd digit count, "0g" on its non-hex character,
// and a blank string for having no digits.
std::optional<std::vector<std::uint8_t>> hexPattern(std::string_view words) {
    std::string digits;
    for (const char c : words) {
        if (c == ' ') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        digits += c;
    }
    if (digits.empty() || digits.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t k = 0; k < digits.size(); k += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(k, 2), nullptr, 16)));
    }
    return bytes;
}

std::vector<Hit> findTextHits(std::span<const std::uint8_t> file, const std::string& text, const SongTables* tables,
                              const FieldMap& fields, WorkProgress* progress) {
    std::vector<Hit> hits;
    const std::span<const std::uint8_t> wanted(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    for (const ByteHit& hit : findText(file, wanted)) hits.push_back({hit, hit.sevenBitOnly ? HitKind::sevenBitText : HitKind::text});
    // Without tables only the byte matches are returned; the note search runs only for the pitch
    // whose short name equals the text.
    for (int pitch = 0; tables != nullptr && pitch < namedNotes; ++pitch) {
        if (shortNoteName(pitch) != text) continue;
        for (int track = 0; track < tables->trackCount; ++track) {
            if (progress != nullptr) {
                // Cancelling discards the hits found so far, so a cancelled search returns
                // nothing.
                if (progress->cancelled()) return {};
                progress->report(static_cast<double>(track + 1) / tables->trackCount);
            }
            // One walk of the track: its count alone would take another.
            forEachStoredEvent(*tables, track, [&](int n, const DecodedEvent& e) {
                if ((e.type != eventType::note && e.type != eventType::noteOff) || e.data != pitch) return;
                // An event that has no place in the field map is skipped; a note hit spans one
                // byte at the start of the event.
                if (const auto range = fields.eventRange(track, n)) hits.push_back({{range->first, 1, false}, HitKind::note});
            });
        }
    }
    // A stable sort keeps byte hits ahead of note hits that share a position.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.at.position < b.at.position; });
    return hits;
}

std::vector<Hit> findByteHits(std::span<const std::uint8_t> file, std::span<const std::uint8_t> bytes) {
    std::vector<Hit> hits;
    for (const ByteHit& hit : findBytes(file, bytes)) hits.push_back({hit, HitKind::bytes});
    return hits;
}

}  // namespace son
