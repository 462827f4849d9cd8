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
    }
    std::string path, song, midi;
};

void run(const std::vector<std::string>& args, bool terminal) {
    std::ostringstream out, err;
    const son::Terminal where{.stdoutIsTerminal = terminal, .stderrIsTerminal = terminal, .colorTerm = "truecolor"};
    const int status = son::runSondump(args, out, err, where);
    // Every answer is one of the exit statuses, and every failure says why.
    if (status < 0 || status > 3 || (status != 0 && err.str().empty())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folder folder;
    const std::string& s = folder.song;
    son::writer::writeFile(s, son::writer::Bytes(data, data + size));
    const std::string last = std::to_string(size == 0 ? 1 : size);
    const std::vector<std::vector<std::string>> commands = {
        {"report", s},
        {"channels", s},
        {"arrangement", s},
        {"pattern", s, "0"},
        {"pattern", s, "1"},
        {"events", s, "0"},
        {"events", s, "17"},
        {"events", s, "18", "--hide-noteoff"},
        {"bytes", s, "--page", "1", "--json"},
        {"bytes", s, "--start", last, "--color", "always"},
        {"midi", s, "17", "-o", folder.midi, "--tempo", "97.5"},
        {"midi", s, "--entry", "1", "-o", folder.midi},
        {"where", s, "1"},
        {"where", s, last},
        {"fields", s},
        {"fields", s, "--json"},
        {"scan", folder.path},
        {"scan", "--json", folder.path},
    };
    for (const auto& command : commands) {
        run(command, false);
        if (command[0] != "midi") run(command, true);
    }
    return 0;
}
