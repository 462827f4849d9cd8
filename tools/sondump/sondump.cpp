#include "tools/sondump/sondump.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>

#include "app/form1.h"
#include "song/song_layout.h"
#include "views/byte_map.h"

#ifndef SONVIEW_VERSION
#define SONVIEW_VERSION "0.0.0"
#endif

namespace son {
namespace {

enum Exit { done = 0, refused = 1, usage = 2 };

struct Request {
    std::string file;
    int entry = 0;
    int track = 0;
    bool hideNoteOff = false;
    std::int64_t start = 0;
    std::int64_t page = 0;
    bool json = false;
};

void writeLines(std::ostream& out, const std::vector<std::string>& lines) {
    for (const auto& line : lines) out << line << '\n';
}

// Points the chooser at the file's folder and clicks the file's name, as a user would.
void loadThroughChooser(Form1& form, const std::string& file) {
    const std::filesystem::path path = std::filesystem::absolute(file);
    form.Dir1.setPath(path.parent_path().string());
    form.File1.setFileName(path.filename().string());
}

int runCommand(const std::string& command, const Request& rq, std::ostream& out, std::ostream& err) {
    auto tables = makeSongTables();
    Form1 form(*tables);
    std::optional<Refusal> refusal;
    form.onRefusal = [&](const Refusal& r) {
        if (!refusal) refusal = r;
    };
    form.Form_Load();
    loadThroughChooser(form, rq.file);
    const auto fail = [&](const Refusal& r) {
        err << "sondump: " << rq.file << ": " << r.reason << '\n';
        return refused;
    };
    if (refusal) return fail(*refusal);

    if (command == "report") {
        out << form.Text1.text();
    } else if (command == "channels") {
        out << form.Label5.caption();
    } else if (command == "arrangement") {
        writeLines(out, form.List1.rows());
    } else if (command == "pattern") {
        if (rq.entry >= form.List1.listCount()) {
            err << "sondump: ENTRY " << rq.entry << " is not a row of the arrangement list (0.."
                << form.List1.listCount() - 1 << ")\n";
            return usage;
        }
        form.List1.setListIndex(rq.entry);
        writeLines(out, {form.Text3.text(), form.Text2.text()});
        writeLines(out, form.List4.rows());
        writeLines(out, form.List2.rows());
    } else if (command == "events") {
        if (rq.hideNoteOff) form.Check1.click();
        form.L3display(rq.track);
        writeLines(out, form.List3.rows());
    } else if (command == "bytes") {
        if (rq.page > 0) {
            form.tables.pageNo = static_cast<std::int32_t>(rq.page - 1);
            form.Command1_Click();
        } else {
            form.kdisplay(form.tables.songPath, rq.start, bytemap::cellsPerRow);
        }
        if (refusal) return fail(*refusal);
        if (rq.json) {
            out << byteMapJson(form) << '\n';
        } else {
            writeLines(out, {form.Label4.caption(), form.Label3.caption(), form.Label2.caption()});
            writeLines(out, byteMapRows(form));
        }
    }
    return done;
}

}  // namespace

int runSondump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"sondump: the views of a song file (*.SON) as text", "sondump"};
    app.set_version_flag("--version", std::string("sondump ") + SONVIEW_VERSION);
    app.require_subcommand(1);
    Request rq;

    const auto withFile = [&](const char* name, const char* about) {
        CLI::App* sub = app.add_subcommand(name, about);
        sub->add_option("FILE", rq.file, "the song file")->required();
        return sub;
    };
    withFile("report", "the load report, byte for byte (CR LF line ends)");
    withFile("channels", "the channel-instrument caption, byte for byte (CR line ends)");
    withFile("arrangement", "the rows of the arrangement list, one per line");
    withFile("pattern", "the pattern view of an arrangement row")
        ->add_option("ENTRY", rq.entry, "the row of the arrangement list, from 0")
        ->required()
        ->check(CLI::NonNegativeNumber);
    CLI::App* events = withFile("events", "the event list of a track");
    events->add_option("TRACK", rq.track, "the track index, 0 to 200")->required()->check(CLI::Range(0, layout::maxTrackIndex));
    events->add_flag("--hide-noteoff", rq.hideNoteOff, "leave out the NoteOff rows");
    CLI::App* bytes = withFile("bytes", "the byte map of a kilobyte");
    CLI::Option_group* where = bytes->add_option_group("position", "where the kilobyte starts");
    // Positions and pages are signed 32-bit numbers in the form.
    const auto positive32 = CLI::Range(std::int64_t{1}, std::int64_t{std::numeric_limits<std::int32_t>::max()});
    where->add_option("--start", rq.start, "the 1-based position of the first byte")->check(positive32);
    where->add_option("--page", rq.page, "the page, from 1, as the paging shows it")->check(positive32);
    where->require_option(1);
    bytes->add_flag("--json", rq.json, "one JSON object instead of text");

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e, out, err);
        return status == 0 ? done : usage;
    }
    return runCommand(app.get_subcommands().front()->get_name(), rq, out, err);
}

}  // namespace son
