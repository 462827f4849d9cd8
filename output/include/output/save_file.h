// The one writer of files the viewer makes (exports): a file is written whole or not at all, and
// no write can destroy what it should not.
//   - Refused: the song the export comes from (the same file through any name or link), a file
//     the user may not write or that has no write bit, a folder, a socket.
//   - A device or a FIFO is written into, never replaced.
//   - A symbolic link is followed: its target is written.
//   - A regular file is replaced: the bytes go to an unnamed file in the target's folder, which
//     then takes the name, so a failure or a kill leaves the old file and no litter. The new
//     file keeps the old one's mode. A file with other names (hard links), or owned by someone
//     else, is written in place after its room is reserved, so it keeps its links and owner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "song/refusal.h"

namespace son {

// The reason the file at path could not be written, with its path; nothing when it was.
// protectedPath names the file that must survive (the song exported from); empty for none.
[[nodiscard]] std::optional<Refusal> saveFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                              const std::string& protectedPath);

}  // namespace son
