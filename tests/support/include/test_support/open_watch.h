// Counts how often a file or folder itself is opened (for a folder, not the files in it), through the kernel's inotify: a test of "read
// once" that does not ask the code under test.
#pragma once

#include <string>

namespace son::test {

class OpenWatch {
public:
    explicit OpenWatch(const std::string& path);
    ~OpenWatch();
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // Opens since the watch began or since the last call.
    [[nodiscard]] int opens();

private:
    int fd_;
};

}  // namespace son::test
