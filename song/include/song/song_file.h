// Read-only access to a song file by its path. Opening never blocks: anything but a regular file
// (a folder, a FIFO, a device) is refused with a reason instead of being waited on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include "song/file_bytes.h"
#include "song/refusal.h"

namespace son {

class SongFile {
public:
    [[nodiscard]] static OrRefusal<SongFile> open(const std::string& path);
    // The refusal open would give a path that is no regular file, found without opening it:
    // special files are looked at, never opened.
    [[nodiscard]] static std::optional<Refusal> refuseSpecial(const std::string& path);

    SongFile(SongFile&& other) noexcept;
    SongFile& operator=(SongFile&&) = delete;
    SongFile(const SongFile&) = delete;
    ~SongFile();

    // The length in bytes, measured when the file was opened.
    [[nodiscard]] std::int64_t length() const { return length_; }

    // Up to count bytes from the 1-based position pos on; fewer where the file ends.
    [[nodiscard]] OrRefusal<FileBytes> readAt(std::int64_t pos, std::int64_t count) const;

private:
    SongFile(std::string path, int fd, std::int64_t length) : path_(std::move(path)), fd_(fd), length_(length) {}

    std::string path_;
    int fd_;
    std::int64_t length_;
};

}  // namespace son
