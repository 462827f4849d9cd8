// Read-only access to a song file by its path. Opening never blocks: anything but a regular file
// (a folder, a FIFO, a device) is refused with a reason instead of being waited on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include "song/file_bytes.h"
#include "song/refusal.h"

namespace son {

// Which file a path named, and how it was when looked at: a file written in place or replaced
// under the same name gets another stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t length = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;

    // The stamp of the file at path now; none where there is no file to look at.
    [[nodiscard]] static std::optional<FileStamp> of(const std::string& path);
};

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
    [[nodiscard]] std::int64_t length() const { return stamp_.length; }
    // The file as it was when it was opened.
    [[nodiscard]] const FileStamp& stamp() const { return stamp_; }

    // Up to count bytes from the 1-based position pos on; fewer where the file ends.
    [[nodiscard]] OrRefusal<FileBytes> readAt(std::int64_t pos, std::int64_t count) const;

private:
    SongFile(std::string path, int fd, FileStamp stamp) : path_(std::move(path)), fd_(fd), stamp_(stamp) {}

    std::string path_;
    int fd_;
    FileStamp stamp_;
};

}  // namespace son
