#include "sondump/sondump.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <ostream>

#include "app/song_form.h"
#include "midi/midi_export.h"
#include "midi/save_file.h"
#include "song/checked_song.h"
#include "song/field_map.h"
#include "song/song_layout.h"
#include "song/song_records.h"
#include "sondump/map_colours.h"
#include "sondump/scan.h"
#include "views/byte_map.h"

#ifndef SONVIEW_VERSION
#define SONVIEW_VERSION "0.0.0"
#endif

namespace son {
namespace {

struct Request {
    std::string file;
    int entry = 0;
    int track = 0;
    bool hideNoteOff = false;
    std::int64_t start = 0;
    std::int64_t page = 0;
    bool json = false;
    ColourWhen colour = ColourWhen::automatic;
    std::vector<std::string> paths;
    std::optional<int> midiTrack;
    std::optional<int> midiEntry;
    std::string output;
    std::optional<double> tempo;
    std::int64_t position = 0;
};

// sondump where and fields: the field map of a checked song.
int writeFields(const std::string& command, const Request& rq, std::ostream& out, std::ostream& err) {
    auto read = readSong(rq.file);
    if (auto* refusal = std::get_if<Refusal>(&read)) {
        err << "sondump: " << rq.file << ": " << refusal->reason << '\n';
        return refused;
    }
    const CheckedSong& song = std::get<CheckedSong>(read);
    const FieldMap map(song);
    if (command == "where") {
        if (rq.position > song.length()) {
            err << "sondump: POS " << rq.position << " lies outside the file (1.." << song.length() << ")\n";
            return usage;
        }
        out << map.nameOf(rq.position) << '\n';
        return done;
    }
    const std::vector<FieldRange> ranges = map.ranges();
    if (!rq.json) {
        for (const FieldRange& r : ranges) out << r.first << '-' << r.last << ' ' << r.name << '\n';
        return done;
    }
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const FieldRange& r : ranges) array.push_back({{"first", r.first}, {"last", r.last}, {"name", r.name}});
    out << array.dump() << '\n';
    return done;
}

// sondump midi: a track or a pattern as a MIDI file at the output path, or on stdout ("-")
// where that is no terminal. What the export folded goes to err.
int writeMidi(SongForm& form, const Request& rq, const Terminal& terminal, std::ostream& out, std::ostream& err) {
    if (rq.midiEntry && *rq.midiEntry >= form.arrangementList.listCount()) {
        err << "sondump: ENTRY " << *rq.midiEntry << " is not a row of the arrangement list (0.."
            << form.arrangementList.listCount() - 1 << ")\n";
        return usage;
    }
    const midi::MidiFile file = rq.midiEntry ? midi::exportPattern(form.tables, form.noteNames, *rq.midiEntry, rq.tempo)
                                             : midi::exportTrack(form.tables, form.noteNames, *rq.midiTrack, rq.tempo);
    if (rq.output == "-") {
        if (terminal.stdoutIsTerminal) {
            err << "sondump: a MIDI file is not written to a terminal; name a file with -o, or redirect stdout\n";
            return usage;
        }
        out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    } else if (auto refusal = saveFile(rq.output, file.bytes)) {
        err << "sondump: " << refusal->message() << '\n';
        return failed;
    }
    err << "sondump: " << midi::reportText(file.report) << '\n';
    return done;
}

void writeLines(std::ostream& out, const std::vector<std::string>& lines) {
    for (const auto& line : lines) out << line << '\n';
}

int runCommand(const std::string& command, const Request& rq, const Terminal& terminal, std::ostream& out,
               std::ostream& err) {
    auto tables = makeSongTables();
    SongForm form(*tables);
    std::optional<Refusal> refusal;
    form.onRefusal = [&](const Refusal& r) {
        if (!refusal) refusal = r;
    };
    form.folderList.stopListing();
    form.start();
    form.openSong(rq.file);
    const auto fail = [&](const Refusal& r) {
        err << "sondump: " << rq.file << ": " << r.reason << '\n';
        return refused;
    };
    if (refusal) return fail(*refusal);

    if (command == "report") {
        out << form.reportBox.text();
    } else if (command == "channels") {
        out << form.channelCaptionLabel.caption();
    } else if (command == "arrangement") {
        writeLines(out, form.arrangementList.rows());
    } else if (command == "pattern") {
        if (rq.entry >= form.arrangementList.listCount()) {
            err << "sondump: ENTRY " << rq.entry << " is not a row of the arrangement list (0.."
                << form.arrangementList.listCount() - 1 << ")\n";
            return usage;
        }
        form.arrangementList.setListIndex(rq.entry);
        writeLines(out, {form.patternNumberBox.text(), form.patternNameBox.text()});
        writeLines(out, form.patternInfoList.rows());
        writeLines(out, form.slotList.rows());
    } else if (command == "events") {
        // An index the song does not fill lists nothing; saying so is no failure.
        if (!holdsTrack(form.tables, rq.track)) {
            err << "sondump: track index " << rq.track << " holds no track of this song\n";
            return done;
        }
        if (rq.hideNoteOff) form.noteOffCheck.click();
        form.showEvents(rq.track);
        writeLines(out, form.eventList.rows());
    } else if (command == "midi") {
        return writeMidi(form, rq, terminal, out, err);
    } else if (command == "bytes") {
        if (rq.page > 0) {
            form.tables.pageNo = static_cast<std::int32_t>(rq.page - 1);
            form.onNextPageClicked();
        } else {
            form.showBytes(rq.start);
        }
        if (refusal) return fail(*refusal);
        if (rq.json) {
            out << byteMapJson(form) << '\n';
        } else {
            writeLines(out, {form.startCaptionLabel.caption(), form.pageCaptionLabel.caption(), form.textCaptionLabel.caption()});
            writeLines(out, useColour(rq.colour, terminal) ? colouredMapRows(form.byteMapModel, colourDepth(terminal))
                                                           : mapTextRows(form.byteMapModel));
        }
    }
    return done;
}

}  // namespace

int runSondump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Terminal& terminal) {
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
    const std::map<std::string, ColourWhen> colourWords = {
        {"auto", ColourWhen::automatic}, {"always", ColourWhen::always}, {"never", ColourWhen::never}};
    bytes->add_option("--color", rq.colour, "colour the map rows: auto, always or never")
        ->transform(CLI::CheckedTransformer(colourWords, CLI::ignore_case))
        ->option_text("WHEN");
    CLI::App* midi = withFile("midi", "a track, or the pattern of an arrangement row, as a Standard MIDI File");
    CLI::Option_group* what = midi->add_option_group("what", "what to export");
    what->add_option("TRACK", rq.midiTrack, "the track index, 0 to 200")->check(CLI::Range(0, layout::maxTrackIndex));
    what->add_option("--entry", rq.midiEntry, "the row of the arrangement list whose pattern to export")
        ->check(CLI::NonNegativeNumber);
    what->require_option(1);
    midi->add_option("-o,--output", rq.output, "the MIDI file to write, or - for stdout")->required();
    midi->add_option("--tempo", rq.tempo, "a tempo in beats a minute, written at the start")
        ->check(CLI::Range(1.0, 1000.0));
    withFile("where", "the field that holds a position of the file")
        ->add_option("POS", rq.position, "the 1-based position")
        ->required()
        ->check(CLI::PositiveNumber);
    withFile("fields", "the field of every position, as ranges")->add_flag("--json", rq.json, "one JSON array");
    CLI::App* scan = app.add_subcommand("scan", "which song files under the paths open, and why the others do not");
    scan->add_option("PATH", rq.paths, "song files and folders")->required();
    scan->add_flag("--json", rq.json, "one JSON object a line");

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        const int status = app.exit(e, out, err);
        return status == 0 ? done : usage;
    }
    // Nothing thrown leaves sondump, and output that could not be written is no success: either
    // is reported with the file's name, like a refusal.
    try {
        const std::string command = app.get_subcommands().front()->get_name();
        const int status = command == "scan"                          ? runScan(rq.paths, rq.json, terminal, out, err)
                           : command == "where" || command == "fields" ? writeFields(command, rq, out, err)
                                                                       : runCommand(command, rq, terminal, out, err);
        if (!out.flush()) {
            err << "sondump: " << rq.file << ": cannot write the output\n";
            return failed;
        }
        return status;
    } catch (const std::exception& e) {
        err << "sondump: " << rq.file << ": " << e.what() << '\n';
        return failed;
    }
}

}  // namespace son
