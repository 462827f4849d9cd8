// What sondump knows of where it writes: whether stdout and stderr are terminals, and the
// environment that says how to colour. main fills it in; the tests make their own.
#pragma once

#include <string>

namespace son {

struct Terminal {
    bool stdoutIsTerminal = false;
    bool stderrIsTerminal = false;
    std::string noColor = {};    // NO_COLOR
    std::string term = {};       // TERM
    std::string colorTerm = {};  // COLORTERM
};

}  // namespace son
