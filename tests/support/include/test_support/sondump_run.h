// Running sondump inside a test, as a terminal of the given kind would.
#pragma once

#include <string>
#include <vector>

#include "sondump/terminal.h"

namespace son::test {

struct DumpResult {
    int status;
    std::string out;
    std::string err;
};

[[nodiscard]] DumpResult sondump(const std::vector<std::string>& args, const Terminal& terminal = {});

// Text cut at its line ends.
[[nodiscard]] std::vector<std::string> linesOf(const std::string& text);

}  // namespace son::test
