// What --version says of both programs: the version and the licence.
#pragma once

#include <string>

namespace son {

// The version lines of a program ("sondump", "sonview"), each line ended.
[[nodiscard]] inline std::string versionText(const std::string& program) {
    return program + " " SONVIEW_VERSION "\n"
                     "Copyright 2026 the sonview developers\n"
                     "Licence GPL-3.0-or-later: the GNU General Public License, version 3 or any later version.\n"
                     "This is free software: you are free to change and redistribute it.\n"
                     "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace son
