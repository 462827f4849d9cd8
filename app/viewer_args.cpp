/*
 * Turns the command-line arguments into viewer options and at most one path, or into an error
 * text, and gives the usage text. Options are recognised only until a "--" argument; after it
 * every argument is a path, whether it starts with a dash or not.
 */
#include "app/viewer_args.h"

#include "song/name_text.h"

namespace son {

std::variant<ViewerArgs, ArgsError> parseViewerArgs(const std::vector<std::string>& args) {
    ViewerArgs parsed;
    std::vector<std::string> paths;
    // Becomes false once "--" has been seen.
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "-h" || arg == "--help")) {
            parsed.help = true;
        } else if (options && (arg == "-v" || arg == "--version")) {
            parsed.version = true;
        } else if (options && arg == "--quit-when-shown") {
            parsed.quitWhenShown = true;
        } else if (options && arg == "--no-settings") {
            parsed.noSettings = true;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            // Returns at the first unknown option, so later arguments are not looked at.
            return ArgsError{"unknown option " + quotedName(arg) + "; a file whose name starts with a dash opens as: sonview -- " +
                             quotedName(arg)};
        } else {
            paths.push_back(arg);
        }
    }
    // Every path is gathered before this check, so the error gives the count and names the first
    // two: "a b c" reports 3 paths, naming a and b, and ends in ", ...".
    if (paths.size() > 1) {
        return ArgsError{"one song file or folder at most, but " + std::to_string(paths.size()) + " were given: " +
                         quotedName(paths[0]) + ", " + quotedName(paths[1]) + (paths.size() > 2 ? ", ..." : "")};
    }
    // With no path, parsed.path is left as ViewerArgs sets it.
    if (!paths.empty()) parsed.path = paths.front();
    return parsed;
}

std::string viewerUsage() {
    return "Usage: sonview [OPTION]... [--] [PATH]\n"
           "A viewer for sequencer song files (*.SON).\n"
           "\n"
           "PATH: a song file or a folder to open, as a path or a file:// URL.\n"
           "\n"
           "  -h, --help           show this help and quit\n"
           "  -v, --version        show the version and quit\n"
           "      --quit-when-shown\n"
           "                       write \"shown\" on stdout once the window's first frame is drawn,\n"
           "                       and quit: how long start-up takes\n"
           "      --no-settings    start without the remembered window, folder and recent files,\n"
           "                       and remember nothing (as SONVIEW_NO_SETTINGS=1 does)\n"
           "  --                   the end of the options: a PATH after it may start with a dash\n";
}

}  // namespace son
