// The shell completions offer every command and every option that sondump itself takes, read
// from the command's own list, so that neither can drift from the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "sondump/sondump.h"

namespace son {
namespace {

std::vector<std::string> linesOfFile(const std::string& name) {
    std::ifstream in(std::string(SONVIEW_COMPLETIONS_DIR) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool hasWord(const std::string& line, const std::string& word) {
    return std::regex_search(line, std::regex("(^|[^-\\w])" + std::regex_replace(word, std::regex("[-]"), "\\-") + "($|[^-\\w])"));
}

struct Shell {
    const char* file;
    // The command names the file offers, found by its own way of listing them.
    std::regex commandList;
    bool listedOneByOne;  // one match per command, else one match with all of them
    // How the file writes an option: "--text" as it is, or as fish's "-l text".
    std::string (*optionWord)(const std::string& option);
};

std::string asTyped(const std::string& option) { return option; }
std::string asFish(const std::string& option) {
    return option.starts_with("--") ? "-l " + option.substr(2) : "-s " + option.substr(1);
}

const Shell shells[] = {
    {"sondump.bash", std::regex("local commands=\"([^\"]*)\""), false, asTyped},
    {"_sondump", std::regex("^  '([a-z]+):"), true, asTyped},
    {"sondump.fish", std::regex("^set -l commands (.*)$"), false, asFish},
};

std::set<std::string> offeredCommands(const Shell& shell) {
    std::set<std::string> offered;
    for (const std::string& line : linesOfFile(shell.file)) {
        std::smatch m;
        if (!std::regex_search(line, m, shell.commandList)) continue;
        std::istringstream words(m[1].str());
        for (std::string word; words >> word;) offered.insert(word);
    }
    return offered;
}

class CompletionsTest : public testing::TestWithParam<Shell> {};

TEST_P(CompletionsTest, OfferEveryCommandAndNoOther) {
    std::set<std::string> commands;
    for (const CommandWords& c : sondumpCommands()) commands.insert(c.command);
    EXPECT_EQ(offeredCommands(GetParam()), commands);
}

// An option belongs to its command where a line names both; help is offered to every command.
TEST_P(CompletionsTest, OfferEveryOptionOfEachCommand) {
    const auto lines = linesOfFile(GetParam().file);
    ASSERT_FALSE(lines.empty()) << GetParam().file;
    for (const CommandWords& c : sondumpCommands()) {
        for (const std::string& option : c.options) {
            const std::string word = GetParam().optionWord(option);
            const bool help = option == "-h" || option == "--help";
            const bool offered = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
                return line.find(word) != std::string::npos && (help || hasWord(line, c.command)) &&
                       (line.find(word) + word.size() == line.size() || !std::isalnum(static_cast<unsigned char>(line[line.find(word) + word.size()])));
            });
            EXPECT_TRUE(offered) << GetParam().file << ": " << c.command << ' ' << option;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shells, CompletionsTest, testing::ValuesIn(shells), [](const auto& info) {
    std::string name = info.param.file;
    name.erase(std::remove_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }),
               name.end());
    return name;
});

TEST(SondumpCommands, ListTheOptionsOfEachCommand) {
    for (const CommandWords& c : sondumpCommands()) {
        if (c.command != "midi") continue;
        for (const char* option : {"--entry", "-o", "--output", "--tempo", "--help"}) {
            EXPECT_NE(std::find(c.options.begin(), c.options.end(), option), c.options.end()) << option;
        }
    }
}

}  // namespace
}  // namespace son
