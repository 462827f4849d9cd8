#include "archive/song_walk.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "song/name_text.h"

namespace son {
namespace {

namespace fs = std::filesystem;

// The files of one walk that were taken, by device and inode where the system knows the file, else
// by path: each file is scanned once however often the arguments reach it.
class TakenFiles {
public:
    bool take(const std::string& path) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return paths_.insert(path).second;
        return ids_.insert({st.st_dev, st.st_ino}).second;
    }

private:
    std::set<std::pair<dev_t, ino_t>> ids_;
    std::set<std::string> paths_;
};

// The song files and unreadable folders under a folder, sorted by path so that a scan's lines
// come in a steady order. Each folder is listed whole and closed before the next: a deep tree
// holds no folder open, and a folder that cannot be read is a line, not the end of the walk.
std::vector<WalkItem> walkFolder(const fs::path& root, WalkDepth depth) {
    std::vector<WalkItem> found;
    std::vector<fs::path> folders{root};
    while (!folders.empty()) {
        const fs::path folder = std::move(folders.back());
        folders.pop_back();
        std::error_code ec;
        fs::directory_iterator it(folder, ec);
        if (ec) {
            found.push_back({folder.string(), "cannot be read: " + ec.message()});
            continue;
        }
        for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
            std::error_code typeError;
            // Links to folders are not followed: a loop of links cannot trap the walk.
            if (it->is_directory(typeError)) {
                if (depth == WalkDepth::tree && !it->is_symlink(typeError)) folders.push_back(it->path());
                continue;
            }
            if (hasSongExtension(it->path().filename().string())) found.push_back({it->path().string(), {}});
        }
        if (ec) found.push_back({folder.string(), "cannot be read to its end: " + ec.message()});
    }
    std::sort(found.begin(), found.end(), [](const WalkItem& a, const WalkItem& b) { return a.path < b.path; });
    return found;
}

}  // namespace

std::vector<WalkItem> songFilesUnder(const std::vector<std::string>& paths, WalkDepth depth) {
    std::vector<WalkItem> items;
    TakenFiles taken;
    for (const std::string& path : paths) {
        std::error_code ec;
        const std::vector<WalkItem> found = fs::is_directory(path, ec) ? walkFolder(path, depth) : std::vector<WalkItem>{{path, {}}};
        for (const WalkItem& item : found) {
            if (item.error || taken.take(item.path)) items.push_back(item);
        }
    }
    return items;
}


}  // namespace son
