// Every place of a file that holds what the user looks for: a text in the song's 8-bit
// characters (either case; also where only the low seven bits of the bytes match, as the
// arrangement's texts are read), the Notes and NoteOffs of a note name as the event list writes
// it, or bytes given in hex. The window's search and sondump find both list these.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "song/byte_search.h"
#include "song/field_map.h"
#include "song/song_tables.h"
#include "song/work_progress.h"
#include "text/field_text.h"

namespace son {

enum class HitKind { text, sevenBitText, note, bytes };

struct Hit {
    ByteHit at;
    HitKind kind = HitKind::text;
    friend bool operator==(const Hit&, const Hit&) = default;
};

// What a hit is, in words: "text", "7-bit text", "note", "bytes".
[[nodiscard]] const char* hitKindWords(HitKind kind);

// Bytes written in hex, blanks between them or not ("3E 90", "3e90"); none for anything else.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> hexPattern(std::string_view words);

// The hits of a text in file order: its bytes found as text, and where the text is a note name
// and the song's tables are given, each Note and NoteOff event of that note number. Where
// progress is given, it is told the share done and the search stops early once cancelled.
[[nodiscard]] std::vector<Hit> findTextHits(std::span<const std::uint8_t> file, const std::string& text,
                                            const SongTables* tables, const FieldMap& fields,
                                            WorkProgress* progress = nullptr);
// The hits of bytes as they are.
[[nodiscard]] std::vector<Hit> findByteHits(std::span<const std::uint8_t> file, std::span<const std::uint8_t> bytes);

}  // namespace son
