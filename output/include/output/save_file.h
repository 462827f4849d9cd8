// The one writer of files the viewer makes (exports): a file is written whole or not at all, and
// no write can destroy what it should not.
//   - Refused: the song the export comes from (the same file through any name or link), a file
//     the user may not write or that has no write bit, a folder, a socket.
//   - A device or a FIFO is written into, never replaced.
//   - A symbolic link is followed: its target is written.
//   - A regular file is replaced: the bytes go to an unnamed file in the target's folder, which
//     then takes the name, so a failure or a kill at any moment leaves the old file or the new
//     one, never a mix, and no litter. The new file keeps the old one's mode.
//   - A file with other names (hard links), or owned by someone else, cannot be replaced without
//     losing those; it is refused unless the caller asks for it to be written in place, which
//     keeps its links and owner but which a kill halfway leaves half written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "song/refusal.h"

namespace son {

// What a save writes: bytes in memory, or the whole of an open file, read from its start (for
// what is too large to hold).
class SaveContent {
public:
    SaveContent(const std::vector<std::uint8_t>& bytes) : bytes_(bytes.data()), size_(bytes.size()) {}  // NOLINT: implicit
    // Text as it stands, without a copy: a picture of many notes is megabytes.
    explicit SaveContent(std::string_view text) : bytes_(reinterpret_cast<const std::uint8_t*>(text.data())), size_(text.size()) {}
    [[nodiscard]] static SaveContent ofFile(int fd, std::uint64_t size) { return SaveContent(fd, size); }
    [[nodiscard]] std::uint64_t size() const { return size_; }
    // Writes it all to the descriptor; false with errno set where it could not.
    [[nodiscard]] bool writeTo(int fd) const;
    // Hands it over a block at a time, in order; false where `take` says to stop, or where the
    // source cannot be read whole (errno set).
    [[nodiscard]] bool forEachBlock(const std::function<bool(const std::uint8_t* bytes, std::size_t size)>& take) const;

private:
    SaveContent(int fd, std::uint64_t size) : source_(fd), size_(size) {}
    const std::uint8_t* bytes_ = nullptr;  // in memory where there is no source
    int source_ = -1;
    std::uint64_t size_ = 0;
};

// The folder for temporary files: $TMPDIR where it is set, else /tmp.
[[nodiscard]] std::string temporaryFolder();

// Whether a file that cannot be replaced without losing its other names or owner is written
// into, as the user asked, or refused.
enum class InPlace { refused, asked };

// The reason the file at path could not be written, with its path; nothing when it was.
// protectedPath names the file that must survive (the song exported from); empty for none.
[[nodiscard]] std::optional<Refusal> saveFile(const std::string& path, const SaveContent& content,
                                              const std::string& protectedPath, InPlace inPlace = InPlace::refused);

}  // namespace son
