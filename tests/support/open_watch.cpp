#include "test_support/open_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <stdexcept>

namespace son::test {

OpenWatch::OpenWatch(const std::string& path) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ < 0 || ::inotify_add_watch(fd_, path.c_str(), IN_OPEN) < 0) {
        throw std::runtime_error("cannot watch " + path);
    }
}

OpenWatch::~OpenWatch() { ::close(fd_); }

int OpenWatch::opens() {
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // A folder's watch also reports the opens of its files, by name: those are not counted.
            if ((event->mask & IN_OPEN) != 0 && event->len == 0) ++count;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return count;
}

}  // namespace son::test
