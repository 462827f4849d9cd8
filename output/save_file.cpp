#include "output/save_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <random>
#include <system_error>
#include <utility>

namespace son {
namespace {

constexpr int maxLinkHops = 40;  // as the kernel follows them

std::string systemReason(int error) { return std::generic_category().message(error); }

Refusal cannotWrite(const std::string& path, int error) { return {path, "cannot be written: " + systemReason(error)}; }

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path a chain of symbolic links leads to; the path itself where it is no link.
OrRefusal<std::string> linkTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < maxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::array<char, 4096> target{};
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) return cannotWrite(path, errno);
        if (static_cast<std::size_t>(n) == target.size()) return cannotWrite(path, ENAMETOOLONG);
        const std::string next(target.data(), static_cast<std::size_t>(n));
        current = next.front() == '/' ? next : folderOf(current) + "/" + next;
    }
    return cannotWrite(path, ELOOP);
}

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

constexpr std::size_t copyBlock = std::size_t{1} << 20;

// An open descriptor, closed on every path.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    [[nodiscard]] int get() const { return fd_; }
    // Closes now, for the error close may report.
    [[nodiscard]] bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// The terminating signals wait while a save runs, so that no kill lands between a temporary
// name and its removal.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, s);
        pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_{};
};

// A short name in the folder that no file has: a temporary name fits wherever the target's does.
std::string freshName(const std::string& folder) {
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::minstd_rand random(std::random_device{}());
    std::string name = folder + "/.sonview-";
    for (int i = 0; i < 6; ++i) name += letters[random() % letters.size()];
    return name;
}

// Tries make(name) with fresh short names in the folder until one is free: the name it made, or
// nothing with errno set.
std::string atFreshName(const std::string& folder, const std::function<bool(const std::string&)>& make) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = freshName(folder);
        if (make(name)) return name;
        if (errno != EEXIST) return {};
    }
    errno = EEXIST;
    return {};
}

// A new file in a folder, unnamed where the file system allows it (a kill leaves nothing), else
// under a short temporary name that goes on every path but success.
class NewFile {
public:
    static OrRefusal<NewFile> create(const std::string& target, mode_t mode) {
        const std::string folder = folderOf(target);
        const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (unnamed >= 0) return NewFile(unnamed, {});
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return cannotWrite(target, errno);
        int fd = -1;
        std::string name = atFreshName(folder, [&](const std::string& candidate) {
            fd = ::open(candidate.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
            return fd >= 0;
        });
        if (name.empty()) return cannotWrite(target, errno);
        return NewFile(fd, std::move(name));
    }
    NewFile(NewFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)), name_(std::move(other.name_)) {}
    NewFile& operator=(NewFile&&) = delete;
    ~NewFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!name_.empty()) ::unlink(name_.c_str());
    }
    [[nodiscard]] int fd() const { return fd_; }

    // Gives the file the name, which must be free; false with errno set where it cannot.
    bool linkAs(const std::string& path) {
        if (name_.empty()) return ::linkat(AT_FDCWD, procPath().c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
        if (::link(name_.c_str(), path.c_str()) != 0) return false;
        ::unlink(std::exchange(name_, {}).c_str());
        return true;
    }
    // Puts the file in the place of the one at path.
    bool replace(const std::string& path) {
        if (name_.empty()) {
            name_ = atFreshName(folderOf(path), [&](const std::string& candidate) {
                return ::linkat(AT_FDCWD, procPath().c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0;
            });
            if (name_.empty()) return false;
        }
        if (::rename(name_.c_str(), path.c_str()) != 0) return false;
        name_.clear();
        return true;
    }

private:
    NewFile(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    [[nodiscard]] std::string procPath() const { return "/proc/self/fd/" + std::to_string(fd_); }

    int fd_;
    std::string name_;  // the temporary name, while the file has one
};

std::optional<Refusal> writeNewFile(const std::string& path, const std::string& shownPath, const SaveContent& content,
                                    const struct stat* replaced) {
    // A new file gets the usual permissions (the umask applies as the file is made); a file that
    // takes another's place keeps that one's mode whole.
    auto created = NewFile::create(path, 0666);
    if (auto* refusal = std::get_if<Refusal>(&created)) return Refusal{shownPath, refusal->reason};
    NewFile& file = std::get<NewFile>(created);
    const bool modeKept = replaced == nullptr || ::fchmod(file.fd(), replaced->st_mode & 07777) == 0;
    if (!modeKept || !content.writeTo(file.fd()) || ::fsync(file.fd()) != 0) return cannotWrite(shownPath, errno);
    if (!(replaced != nullptr ? file.replace(path) : file.linkAs(path))) return cannotWrite(shownPath, errno);
    const Descriptor folder(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
    return std::nullopt;
}

// Into a file that stays what it is: a device, a FIFO, or a file with other names or owner.
std::optional<Refusal> writeInto(const std::string& path, const std::string& shownPath, const SaveContent& content,
                                 const struct stat& st) {
    const bool fifo = S_ISFIFO(st.st_mode);
    // A FIFO nobody reads would hold the open forever.
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | (fifo ? O_NONBLOCK : 0)));
    if (fd.get() < 0) {
        if (fifo && errno == ENXIO) return Refusal{shownPath, "is a FIFO that no program reads"};
        return cannotWrite(shownPath, errno);
    }
    if (fifo && ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK) != 0) return cannotWrite(shownPath, errno);
    if (S_ISREG(st.st_mode) && content.size() > 0) {
        // The room first: a full disk leaves the file as it was.
        const int reserved = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(content.size()));
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) return cannotWrite(shownPath, reserved);
    }
    if (!content.writeTo(fd.get())) return cannotWrite(shownPath, errno);
    if (S_ISREG(st.st_mode) &&
        (::ftruncate(fd.get(), static_cast<off_t>(content.size())) != 0 || ::fsync(fd.get()) != 0)) {
        return cannotWrite(shownPath, errno);
    }
    if (!fd.close()) return cannotWrite(shownPath, errno);
    return std::nullopt;
}

bool sameFile(const struct stat& a, const std::string& path) {
    struct stat b {};
    return !path.empty() && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Why a file is not replaced: a new file in its place would leave its other names the old bytes,
// or take it from its owner.
std::string inPlaceReason(const struct stat& st) {
    const std::string what = st.st_nlink > 1 ? "has other names (hard links), which a new file in its place would leave with the old bytes"
                                             : "belongs to another user, from whom a new file in its place would take it";
    return what + "; writing into it instead could leave it half written if cut off: name another file, or ask for "
                  "it to be written in place (--in-place)";
}

}  // namespace

std::string temporaryFolder() {
    const char* named = std::getenv("TMPDIR");
    return named != nullptr && *named != '\0' ? named : "/tmp";
}

bool SaveContent::forEachBlock(const std::function<bool(const std::uint8_t*, std::size_t)>& take) const {
    if (source_ < 0) return take(bytes_, static_cast<std::size_t>(size_));
    std::vector<std::uint8_t> block(copyBlock);
    for (std::uint64_t at = 0; at < size_;) {
        const ssize_t n = ::pread(source_, block.data(), std::min<std::uint64_t>(block.size(), size_ - at), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;  // the source is shorter than it said
            return false;
        }
        if (!take(block.data(), static_cast<std::size_t>(n))) return false;
        at += static_cast<std::uint64_t>(n);
    }
    return true;
}

bool SaveContent::writeTo(int fd) const {
    return forEachBlock([fd](const std::uint8_t* bytes, std::size_t size) { return writeAll(fd, bytes, size); });
}

std::optional<Refusal> saveFile(const std::string& path, const SaveContent& content, const std::string& protectedPath,
                                InPlace inPlace) {
    const SignalsHeld held;
    auto followed = linkTarget(path);
    if (auto* refusal = std::get_if<Refusal>(&followed)) return *refusal;
    const std::string& target = std::get<std::string>(followed);
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) return cannotWrite(path, errno);
        return writeNewFile(target, path, content, nullptr);
    }
    if (sameFile(st, protectedPath)) return Refusal{path, "is the song the export is made from: it is never overwritten"};
    if (S_ISDIR(st.st_mode)) return Refusal{path, "is a folder"};
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) || S_ISFIFO(st.st_mode)) return writeInto(target, path, content, st);
    if (!S_ISREG(st.st_mode)) return Refusal{path, "is a socket, not a file"};
    // Root may write anything: a file without a write bit is refused for everyone.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Refusal{path, "is read-only: it has no write permission"};
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return cannotWrite(path, errno);
    if (st.st_nlink > 1 || st.st_uid != ::geteuid()) {
        if (inPlace == InPlace::refused) return Refusal{path, inPlaceReason(st)};
        return writeInto(target, path, content, st);
    }
    return writeNewFile(target, path, content, &st);
}

}  // namespace son
