// The command line of the window, read as the bytes the system gives: a file name that is no
// UTF-8 opens from the command line as it does from the file list.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace son {

struct ViewerArgs {
    bool help = false;
    bool version = false;
    bool quitWhenShown = false;
    // Start without the remembered settings and write none.
    bool noSettings = false;
    std::optional<std::string> path;
};

// What is wrong with a command line, in a sentence for the user.
struct ArgsError {
    std::string message;
};

// The words after the program's name (the window toolkit's own options already taken out).
// "--" ends the options: a name after it may start with a dash.
[[nodiscard]] std::variant<ViewerArgs, ArgsError> parseViewerArgs(const std::vector<std::string>& args);

// What --help prints.
[[nodiscard]] std::string viewerUsage();

}  // namespace son
