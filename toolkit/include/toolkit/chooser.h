// The drive, folder and file lists of the chooser. On this platform a "drive" is a mounted
// filesystem that holds files, named by its mount point; "/" is the root of the system drive.
#pragma once

#include <string>
#include <vector>

#include "toolkit/controls.h"

namespace son::tk {

inline constexpr char pathSeparator = '/';

class DriveList : public Control {
public:
    // Empty until shown: only a window that shows the list needs the system's mounts.
    // Lists the mounted filesystems (the root first) and starts on the one that holds the
    // current folder.
    void showMounted();
    // Lists the given drives and starts on current, without running the change handler.
    void setDrives(std::vector<std::string> drives, std::string current);

    [[nodiscard]] const std::vector<std::string>& drives() const { return drives_; }
    [[nodiscard]] const std::string& drive() const { return drive_; }
    // The drive that holds a path: the longest mount point it lies within.
    [[nodiscard]] std::string driveOf(const std::string& path) const;
    // Chooses another drive and runs the change handler when it differs.
    void setDrive(const std::string& drive);
    // Shows the drive that holds path, without running the change handler: the folder list is
    // about to show that path itself.
    void follow(const std::string& path);

    Handler onChange;

private:
    std::vector<std::string> drives_;
    std::string drive_;
};

// One row of the folder list: the path's folders from the root down, then the subfolders of
// the current folder, one level deeper.
struct FolderRow {
    std::string name;
    std::string path;
    int depth = 0;
    bool open = false;  // on the path to the current folder (or the folder itself)
};

class FolderList : public Control {
public:
    [[nodiscard]] const std::string& path() const { return path_; }
    // A set that changes the path lists the folder once and runs the change handler before it
    // returns.
    void setPath(const std::string& path);
    // Lists the same folder again, as it is on disk now; runs no handler.
    void relist();
    [[nodiscard]] const std::vector<FolderRow>& rows() const { return rows_; }
    // The names of the files in the folder, from the same listing, sorted.
    [[nodiscard]] const std::vector<std::string>& fileNames() const { return fileNames_; }

    Handler onChange;

private:
    std::string path_;
    std::vector<FolderRow> rows_;
    std::vector<std::string> fileNames_;
};

class FileList : public Control {
public:
    // Lists the folder's files that match the pattern, regardless of case, sorted by name.
    // A folder that cannot be listed shows no files.
    void setPath(const std::string& path);
    // The same, from the names of the folder's files already listed.
    void setPath(const std::string& path, const std::vector<std::string>& fileNames);
    // The folder's files as they are now, in the same folder: the selected name stays selected
    // where it is still listed, and nothing is clicked.
    void relist(const std::vector<std::string>& fileNames);
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] const std::string& pattern() const { return pattern_; }
    [[nodiscard]] const std::vector<std::string>& names() const { return names_; }

    [[nodiscard]] int listIndex() const { return listIndex_; }
    // The selected name, without its folder.
    [[nodiscard]] const std::string& fileName() const { return fileName_; }
    // Selects a listed name (by mouse or keyboard) and runs the click handler.
    void select(int index);
    // Selects a name given by the caller, listed or not, and runs the click handler.
    void setFileName(const std::string& name);
    // Shows a name selected, listed or not, as the file the program opened: no handler runs.
    void follow(const std::string& name);

    // Which name of the folder is the song shown, which were refused, and which loaded with a
    // warning: a list walked with the keys keeps its place on a refused name, and these marks
    // keep them apart.
    [[nodiscard]] const std::string& loadedName() const { return loadedName_; }
    [[nodiscard]] bool refused(const std::string& name) const;
    [[nodiscard]] bool warned(const std::string& name) const;
    // A loaded name is no longer refused; warned says whether its load came with a warning.
    void markLoaded(const std::string& name, bool warned = false);
    void markRefused(const std::string& name);

    Handler onClick;

private:
    void list(const std::vector<std::string>& fileNames);

    std::string path_;
    std::string pattern_ = "*.SON";
    std::vector<std::string> names_;
    int listIndex_ = -1;
    std::string fileName_;
    std::string loadedName_;
    std::vector<std::string> refused_;
    std::vector<std::string> warned_;
};

// Where the chooser starts: the current folder, else the home folder, else the root.
[[nodiscard]] std::string startFolder();

// Joins a folder and a name with exactly one separator between them.
[[nodiscard]] std::string joinPath(const std::string& folder, const std::string& name);

// Whether name matches a pattern of "*" and "?" wildcards, ignoring the case of ASCII letters.
[[nodiscard]] bool matchesPattern(const std::string& name, const std::string& pattern);

}  // namespace son::tk
