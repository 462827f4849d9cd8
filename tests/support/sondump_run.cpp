/*
 * Runs sondump in the test's own process, its output and errors caught in strings, and splits text
 * at its line ends for tests that compare lines.
 */
#include "test_support/sondump_run.h"

#include <sstream>

#include "sondump/sondump.h"

namespace son::test {

DumpResult sondump(const std::vector<std::string>& args, const Terminal& terminal) {
    std::ostringstream out, err;
    const int status = runSondump(args, out, err, terminal);
    return {status, out.str(), err.str()};
}

std::vector<std::string> linesOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    // getline drops each '\n' but keeps any '\r'. A final newline adds no empty line, while an
    // inner blank line stays as "".
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace son::test
