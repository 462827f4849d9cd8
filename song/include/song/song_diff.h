// Two song files compared field by field: header values, channels, slot pointers, arrangement
// entries, pattern names, text blocks, track headers and events, and the bytes after the last
// track. Records that move are lined up first (an entry put into the arrangement, an event
// into a track), so that one change is one difference. A file whose layout breaks is compared
// byte by byte, named as far as its layout can be followed.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "song/checked_song.h"
#include "song/file_range.h"
#include "song/work_progress.h"

namespace son {

// A file to compare: its bytes and how far they follow the layout.
struct ComparedFile {
    std::span<const std::uint8_t> bytes;
    SongShape shape;
};

// One side of a difference: the field's name in that file, its value there, and where it lies.
struct DifferenceSide {
    std::string field;
    std::string value;
    FileRange range;
    friend bool operator==(const DifferenceSide&, const DifferenceSide&) = default;
};

// A field that differs, or a record that only one file holds.
struct Difference {
    std::optional<DifferenceSide> first;
    std::optional<DifferenceSide> second;
    // The field's name: as the first file names it, or the second where only it holds it.
    [[nodiscard]] const std::string& field() const { return first ? first->field : second->field; }
    friend bool operator==(const Difference&, const Difference&) = default;
};

// The differences of two files in the first file's order; none when they hold the same. Where
// progress is given, it is told the share done and the comparison stops early once cancelled.
[[nodiscard]] std::vector<Difference> compareFiles(const ComparedFile& first, const ComparedFile& second,
                                                   WorkProgress* progress = nullptr);

// A difference on one line: the field, then A with its value and place in the first file and B
// in the second ("none" where a file lacks the record), and the second file's name of the field
// where it counts the records otherwise.
[[nodiscard]] std::string differenceText(const Difference& difference);

}  // namespace son
