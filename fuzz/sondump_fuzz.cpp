// The whole command line: arbitrary bytes as a song file through every sondump command, as text
// and as JSON, on a terminal and through a pipe: the report and the lists, the byte map by page
// and by start, the MIDI export of a track and of a pattern, the field map, and a scan of the
// song's folder. The song's file name itself holds bytes no terminal may see.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "song_writer/song_writer.h"
#include "sondump/sondump.h"

namespace {

struct Folder {
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sondump-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
        song = path + "/FUZZ \x1b[2J\xff.SON";
        midi = path + "/out.mid";
        svg = path + "/out.svg";
    }
    std::string path, song, midi, svg;
};

void run(const std::vector<std::string>& args, bool terminal) {
    std::ostringstream out, err;
    const son::Terminal where{.stdoutIsTerminal = terminal, .stderrIsTerminal = terminal, .colorTerm = "truecolor"};
    const int status = son::runSondump(args, out, err, where);
    // Every answer is one of the exit statuses, and every failure says why: on stderr, or for
    // check, whose answer a refusal is, in its verdict.
    const bool verdict = args.front() == "check" && status == son::refused && out.str().find("refused") != std::string::npos;
    if (status < 0 || status > 3 || (status != 0 && err.str().empty() && !verdict)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folder folder;
    const std::string& s = folder.song;
    son::writer::writeFile(s, son::writer::Bytes(data, data + size));
    const std::string last = std::to_string(size == 0 ? 1 : size);
    // Where stdout is a terminal the text commands, the colours and scan's lines change; the
    // other commands write the same either way and run once (the field map's JSON is the
    // slowest of all).
    struct Command {
        std::vector<std::string> args;
        bool onATerminalToo;
    };
    const std::vector<Command> commands = {
        {{"report", s}, true},
        {{"channels", s}, true},
        {{"arrangement", s}, true},
        {{"pattern", s, "0"}, true},
        {{"pattern", s, "1"}, true},
        {{"events", s, "0"}, true},
        {{"events", s, "17"}, true},
        {{"events", s, "18", "--hide-noteoff"}, true},
        {{"bytes", s, "--page", "1", "--json"}, false},
        {{"bytes", s, "--start", last}, true},
        {{"bytes", s, "--all", "--hex", "--unchecked"}, false},
        {{"bytes", s, "--start", last, "--length", "100", "--unchecked"}, true},
        {{"check", s, "--json"}, false},
        {{"find", s, "C3", "--json"}, false},
        {{"find", s, "--hex", "3E 90"}, false},
        {{"midi", s, "17", "-o", folder.midi, "--tempo", "97.5"}, false},
        {{"midi", s, "--entry", "1", "-o", folder.midi}, false},
        {{"notes", s, "17"}, false},
        {{"notes", s, "--entry", "1", "--json"}, false},
        {{"roll", s, "--entry", "1", "-o", folder.svg}, false},
        {{"where", s, "1"}, false},
        {{"where", s, last}, false},
        {{"fields", s}, false},
        {{"fields", s, "--json"}, false},
        {{"scan", folder.path}, true},
        {{"scan", "--json", folder.path}, false},
    };
    for (const Command& command : commands) {
        run(command.args, false);
        if (command.onATerminalToo) run(command.args, true);
    }
    return 0;
}
