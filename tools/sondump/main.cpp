/*
 * Gathers whether stdout and stderr are terminals and the colour variables into a Terminal, then
 * runs the arguments after the program name; any std::exception escaping is written to stderr and
 * gives status failed.
 */
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <iostream>

#include "sondump/sondump.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    try {
        // An unset variable reads as empty, just as an empty one does.
        const auto env = [](const char* name) {
            const char* value = std::getenv(name);
            return std::string(value != nullptr ? value : "");
        };
        const son::Terminal terminal{::isatty(STDOUT_FILENO) == 1, ::isatty(STDERR_FILENO) == 1, env("NO_COLOR"),
                                     env("TERM"), env("COLORTERM")};
        return son::runSondump(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr, terminal);
    } catch (const std::exception& e) {
        std::cerr << "sondump: " << e.what() << '\n';
        return son::failed;
    }
}
