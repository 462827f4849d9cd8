/*
 * Backs the chooser's three lists with the filesystem. The drive list reads the mount table and
 * picks the longest mount point that holds a path. The folder list lists one folder into rows from
 * the root down, plus its subfolders, and keeps the folder's file names. The file list filters
 * such names through a case-blind wildcard pattern and tracks the selected, loaded, refused and
 * warned names. A caller can hand the folder list's fileNames() to FileList::setPath or relist
 * without reading the folder again. In this file only setDrive, FolderList::setPath, select and
 * setFileName run handlers.
 */
#include "toolkit/chooser.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace son::tk {
namespace {

// Filesystems of the system itself, which hold no user's files.
const std::set<std::string> pseudoFilesystems = {
    "autofs",   "binfmt_misc", "bpf",     "cgroup",    "cgroup2", "configfs", "debugfs",   "devpts",
    "devtmpfs", "efivarfs",    "fusectl", "hugetlbfs", "mqueue",  "nsfs",     "proc",      "pstore",
    "ramfs",    "rpc_pipefs",  "securityfs", "selinuxfs", "sysfs", "tmpfs",   "tracefs",   "squashfs"};

// Mount points in /proc/self/mounts write a blank, tab, newline or backslash as \ooo.
std::string unescapeMountPoint(const std::string& s) {
    // A backslash followed by a digit, with three characters after it, has those three read as
    // octal and skipped, so "\040" becomes one blank.
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The set drops duplicate mount points and sorts them, and "/" is always first, even when the
// mount table cannot be read.
std::vector<std::string> mountedDrives() {
    std::set<std::string> points;
    std::ifstream mounts("/proc/self/mounts");
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string device, point, type;
        // Lines with fewer than three fields are skipped.
        if (fields >> device >> point >> type && !pseudoFilesystems.contains(type)) {
            // A file mounted over a file (as containers do for /etc/hosts) is no drive.
            const std::string folder = unescapeMountPoint(point);
            std::error_code ec;
            if (fs::is_directory(folder, ec)) points.insert(folder);
        }
    }
    // Removed so that the root, placed first below, is not listed twice.
    points.erase("/");
    std::vector<std::string> drives{"/"};
    drives.insert(drives.end(), points.begin(), points.end());
    return drives;
}

// The separator check keeps "/mnt/a" from holding "/mnt/ab": that path starts with "/mnt/a", but
// the next character is 'b'.
bool isWithin(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    return path == folder || (path.starts_with(folder) && path[folder.size()] == pathSeparator);
}

// With drives "/" and "/mnt/usb", the path "/mnt/usb/x" gives "/mnt/usb", since its 8 characters
// beat 1; the result is "/" even for an empty list.
std::string longestDriveOf(const std::vector<std::string>& drives, const std::string& path) {
    std::string best = "/";
    for (const auto& d : drives) {
        if (isWithin(path, d) && d.size() > best.size()) best = d;
    }
    return best;
}

std::string currentFolder() {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    return ec ? std::string("/") : cwd.string();
}

// One pass over a folder: its subfolders and its files, each sorted by name.
struct FolderEntries {
    std::vector<std::string> folders;
    std::vector<std::string> files;
};

// A folder that cannot be opened, or an iteration error, ends the listing with what was gathered
// so far, possibly nothing.
FolderEntries listFolder(const std::string& folder) {
    FolderEntries entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        // An entry whose type cannot be read counts as a file.
        auto& names = it->is_directory(typeError) ? entries.folders : entries.files;
        names.push_back(it->path().filename().string());
    }
    std::sort(entries.folders.begin(), entries.folders.end());
    std::sort(entries.files.begin(), entries.files.end());
    return entries;
}

// For "/usr/lib" with subfolder "x", the rows are "/" at depth 0, then "usr" at 1 and "lib" at 2,
// all open, then "x" at 3 with path "/usr/lib/x".
std::vector<FolderRow> folderRows(const std::string& path, const std::vector<std::string>& subfolders) {
    std::vector<FolderRow> rows{{"/", "/", 0, true}};
    std::string sofar;
    for (const auto& part : fs::path(path).relative_path()) {
        // A trailing separator yields an empty last component, which would otherwise add a row
        // with no name.
        if (part.empty()) continue;
        sofar += pathSeparator + part.string();
        rows.push_back({part.string(), sofar, static_cast<int>(rows.size()), true});
    }
    const int depth = static_cast<int>(rows.size());
    for (const auto& name : subfolders) rows.push_back({name, joinPath(path, name), depth, false});
    return rows;
}

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

void DriveList::showMounted() {
    std::vector<std::string> drives = mountedDrives();
    std::string current = longestDriveOf(drives, currentFolder());
    setDrives(std::move(drives), std::move(current));
}

void DriveList::setDrives(std::vector<std::string> drives, std::string current) {
    drives_ = std::move(drives);
    drive_ = std::move(current);
    changed();
}

std::string DriveList::driveOf(const std::string& path) const { return longestDriveOf(drives_, path); }

void DriveList::setDrive(const std::string& drive) {
    if (drive == drive_) return;
    drive_ = drive;
    changed();
    if (onChange) onChange();
}

void DriveList::follow(const std::string& path) {
    if (drives_.empty()) return;
    drive_ = driveOf(path);
    changed();
}

// The same path again neither relists nor runs the handler; relist gives a fresh read.
void FolderList::setPath(const std::string& path) {
    if (path == path_) return;
    path_ = path;
    relist();
    if (onChange) onChange();
}

void FolderList::relist() {
    FolderEntries entries = listFolder(path_);
    rows_ = folderRows(path_, entries.folders);
    fileNames_ = std::move(entries.files);
    changed();
}

void FileList::setPath(const std::string& path) { setPath(path, listFolder(path).files); }

void FileList::setPath(const std::string& path, const std::vector<std::string>& fileNames) {
    // Only a move to another folder forgets the loaded, refused and warned names, but every call
    // drops the selection.
    if (path != path_) {
        loadedName_.clear();
        refused_.clear();
        warned_.clear();
    }
    path_ = path;
    list(fileNames);
    listIndex_ = -1;
    fileName_.clear();
    changed();
}

void FileList::relist(const std::vector<std::string>& fileNames) {
    list(fileNames);
    // The selected name keeps its text when it is no longer listed; only its index falls to -1.
    const auto at = std::find(names_.begin(), names_.end(), fileName_);
    listIndex_ = at == names_.end() ? -1 : static_cast<int>(at - names_.begin());
    changed();
}

void FileList::list(const std::vector<std::string>& fileNames) {
    names_.clear();
    for (const auto& name : fileNames) {
        if (matchesPattern(name, pattern_)) names_.push_back(name);
    }
}

bool FileList::refused(const std::string& name) const {
    return std::find(refused_.begin(), refused_.end(), name) != refused_.end();
}

bool FileList::warned(const std::string& name) const {
    return std::find(warned_.begin(), warned_.end(), name) != warned_.end();
}

// Erasing before pushing keeps each name in warned_ at most once.
void FileList::markLoaded(const std::string& name, bool warnedNow) {
    loadedName_ = name;
    std::erase(refused_, name);
    std::erase(warned_, name);
    if (warnedNow) warned_.push_back(name);
    changed();
}

void FileList::markRefused(const std::string& name) {
    std::erase(warned_, name);
    if (!refused(name)) refused_.push_back(name);
    changed();
}

std::string startFolder() {
    std::error_code ec;
    if (const fs::path cwd = fs::current_path(ec); !ec && fs::is_directory(cwd, ec)) return cwd.string();
    if (const char* home = std::getenv("HOME"); home != nullptr && fs::is_directory(home, ec)) return home;
    return "/";
}

// An index outside names_ makes at() throw std::out_of_range before anything changes.
void FileList::select(int index) { setFileName(names_.at(static_cast<std::size_t>(index))); }

void FileList::setFileName(const std::string& name) {
    follow(name);
    if (onClick) onClick();
}

void FileList::follow(const std::string& name) {
    const auto found = std::find(names_.begin(), names_.end(), name);
    listIndex_ = found == names_.end() ? -1 : static_cast<int>(found - names_.begin());
    fileName_ = name;
    changed();
}

std::string joinPath(const std::string& folder, const std::string& name) {
    // A folder that already ends in the separator gets none added, so "/" and "a" give "/a".
    if (!folder.empty() && folder.back() == pathSeparator) return folder + name;
    return folder + pathSeparator + name;
}

bool matchesPattern(const std::string& name, const std::string& pattern) {
    // Iterative wildcard match: on a mismatch, let the last "*" take one more character.
    std::size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        // '?' takes any one character, and characters are compared after lowercasing.
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace son::tk
