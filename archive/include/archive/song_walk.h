// The song files under folders: what scan, export and the catalogue walk, in the command and in
// the window.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace son {

// What the walk found at a path: a song file to take, or why a folder could not be read.
struct WalkItem {
    std::string path;
    std::optional<std::string> error;
    friend bool operator==(const WalkItem&, const WalkItem&) = default;
};

// How deep a folder is walked: its own song files, or the folders under it too.
enum class WalkDepth { folder, tree };

// The song files at the paths, in the order of the paths: a path given as a file is taken
// whatever its name; a folder is walked for names matching *.SON in any case, without following
// links to folders (so a link loop cannot trap the walk), its files sorted by path. A folder
// that cannot be read is an item with its reason, and the walk goes on. A path that does not
// exist is kept, to be refused. A file reached twice (by two arguments, or two names of one
// file) is taken once, where it was reached first.
[[nodiscard]] std::vector<WalkItem> songFilesUnder(const std::vector<std::string>& paths, WalkDepth depth = WalkDepth::tree);

}  // namespace son
