/*
 * Opens a song file read-only and reads it by 1-based position with pread, and gives a Refusal
 * with a reason for anything it will not read. open checks the descriptor it already holds with
 * fstat, so the type check and the stamp describe the file that was actually opened. A SongFile
 * owns its descriptor: the destructor closes it, and a move leaves -1 behind. refuseSpecial
 * applies the same type check by path with stat, without opening the file.
 */
#include "song/song_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace son {
namespace {

std::string systemReason(int error) { return std::generic_category().message(error); }

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The stamp holds, in order, the device, inode, size and modification time in seconds and
// nanoseconds.
FileStamp stampOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

// Whether a byte can be read from the start of the file.
bool holdsBytes(int fd) {
    // A read is retried when a signal interrupts it; an error and an empty file both count as no
    // bytes.
    char first = 0;
    ssize_t n = 0;
    do {
        n = ::pread(fd, &first, 1, 0);
    } while (n < 0 && errno == EINTR);
    return n > 0;
}

}  // namespace

// If stat fails, there is no stamp.
std::optional<FileStamp> FileStamp::of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return stampOf(st);
}

OrRefusal<SongFile> SongFile::open(const std::string& path) {
    // O_NONBLOCK keeps the open of a FIFO without a writer from waiting forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Refusal{path, "cannot be opened: " + systemReason(errno)};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // errno is saved before close, which may overwrite it.
        const int error = errno;
        ::close(fd);
        return Refusal{path, "cannot be measured: " + systemReason(error)};
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Refusal{path, "is " + kindOf(st.st_mode) + ", not a song file"};
    }
    // A regular file that reports 0 bytes but can still be read is refused, because its real
    // length is unknown.
    if (st.st_size == 0 && holdsBytes(fd)) {
        ::close(fd);
        return Refusal{path, "reports a length of 0 but holds bytes, as the kernel's files under /proc do: its length cannot be "
                             "known before it is read to its end, so it is not read"};
    }
    return SongFile(path, fd, stampOf(st));
}

std::optional<Refusal> SongFile::refuseSpecial(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Refusal{path, "cannot be opened: " + systemReason(errno)};
    if (!S_ISREG(st.st_mode)) return Refusal{path, "is " + kindOf(st.st_mode) + ", not a song file"};
    return std::nullopt;
}

// The moved-from object keeps -1, so its destructor closes nothing.
SongFile::SongFile(SongFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), stamp_(other.stamp_) {}

SongFile::~SongFile() {
    if (fd_ >= 0) ::close(fd_);
}

OrRefusal<FileBytes> SongFile::readAt(std::int64_t pos, std::int64_t count) const {
    FileBytes bytes;
    // A position outside 1..length gives an empty result, not a Refusal.
    if (pos < 1 || pos > length()) return bytes;
    // The count is clipped to the file's end: length 100, pos 91 and count 20 read 10 bytes.
    bytes.resize(static_cast<std::size_t>(std::min(count, length() - pos + 1)));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // The offset is 0-based, so it is pos - 1 plus the bytes already read.
        const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(pos - 1 + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Refusal{path_, "cannot be read: " + systemReason(errno)};
        if (n == 0) break;  // the file shrank since it was measured
        done += static_cast<std::size_t>(n);
    }
    // If the file stopped early, the result is shortened to the bytes actually read.
    bytes.resize(done);
    return bytes;
}

}  // namespace son
