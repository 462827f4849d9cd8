/*
 * Saves bytes by writing a temporary file beside the target, flushing it and renaming it over the
 * target, so the path holds its old contents or all the new ones. Any failure removes the
 * temporary file and returns a Refusal with the system's reason.
 */
#include "midi/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace son {
namespace {

std::string reasonOf(int error) { return "cannot be written: " + std::generic_category().message(error); }

// Loops because write may store fewer bytes than asked, and retries a call cut short by a signal.
bool writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<Refusal> saveFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return Refusal{path, reasonOf(errno)};
    // mkstemp makes the file for its owner only; a saved file gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const bool written = ::fchmod(fd, 0666 & ~mask) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Kept before close, which may change errno.
    const int error = errno;
    if (::close(fd) != 0 || !written) {
        // If every step before close succeeded, the failure was close's own.
        const int reason = written ? errno : error;
        ::unlink(temporary.c_str());
        return Refusal{path, reasonOf(reason)};
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int reason = errno;
        ::unlink(temporary.c_str());
        return Refusal{path, reasonOf(reason)};
    }
    return std::nullopt;
}

}  // namespace son
