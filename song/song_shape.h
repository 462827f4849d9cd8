// Reading a song file and checking that it fits the tables before anything is changed: a file
// that breaks a limit of the format is refused here, with its name and the fault.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "song/refusal.h"

namespace son {

// Where the variable parts of a checked song lie.
struct SongShape {
    int arrangeCount = 0;
    std::vector<std::int64_t> trackPositions;  // 1-based position of each loaded track's header
};

// A whole song file, read in one go, and its checked shape.
struct SongImage {
    std::vector<std::uint8_t> bytes;
    SongShape shape;
};

// Checks bytes against every limit the load relies on.
[[nodiscard]] OrRefusal<SongShape> checkSong(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Reads the file at path (refusing non-files and files longer than any song) and checks it.
[[nodiscard]] OrRefusal<SongImage> readSong(const std::string& path);

}  // namespace son
