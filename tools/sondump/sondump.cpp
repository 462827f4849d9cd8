/*
 * Parses sondump's command line and runs the view it asks for. buildCommandLine binds every
 * subcommand's options into one Words of raw strings and flags. After CLI11 parses them,
 * checkWords turns those words into a Request, checking each number and choice with sondump's own
 * messages. runRequest sends scan, export, catalog, check, diff and unchecked views to their own
 * writers; for every other command it reads and checks the song once and hands it to writeView.
 * runSondump wraps all of this and turns parse errors, failed writes to standard output and thrown
 * exceptions into exit statuses.
 */
#include "sondump/sondump.h"
#include "views/byte_hits.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <ostream>

#include "about/about.h"
#include "midi/midi_export.h"
#include "output/save_file.h"
#include "song/checked_song.h"
#include "song/field_map.h"
#include "song/name_text.h"
#include "song/open_song.h"
#include "song/position_text.h"
#include "song/byte_search.h"
#include "song/song_file.h"
#include "song/song_layout.h"
#include "song/song_records.h"
#include "sondump/arguments.h"
#include "sondump/commands.h"
#include "sondump/map_colours.h"
#include "sondump/music_output.h"
#include "sondump/catalog.h"
#include "sondump/export_tree.h"
#include "sondump/scan.h"
#include "sound/synth.h"
#include "views/byte_map.h"
#include "views/event_list.h"
#include "text/field_text.h"
#include "views/hex_rows.h"
#include "views/load_report.h"
#include "views/pattern_view.h"
#include "views/piano_roll.h"
#include "views/shown_text.h"

namespace son {
namespace {

using namespace dump;

// The command line's words as CLI11 takes them; every number and word is checked afterwards, in
// sondump's own sentences.
struct Words {
    // Several subcommands bind the same field (json, output, oneTrack, asStored and others). Only
    // one subcommand is parsed per run, so each field holds that subcommand's words.
    std::string file;
    std::string entry;
    std::string track;
    bool hideNoteOff = false;
    // Kept optional where checkWords must tell an option left out from one that was given; for
    // --start, --page and --length it counts how many were given.
    std::optional<std::string> start;
    std::optional<std::string> page;
    bool json = false;
    std::string colour = "auto";
    std::string text = "auto";
    std::vector<std::string> paths;
    std::optional<std::string> oneTrack;
    std::optional<std::string> oneEntry;
    std::string output;
    std::optional<std::string> tempo;
    std::string position;
    // Number defaults stay text, so a default passes the same range check in checkWords as a typed
    // value.
    std::string beatWidth = "24";
    std::string keyHeight = "8";
    std::optional<std::string> soundFont;
    std::string rate = "44100";
    std::string gain = "1";
    bool all = false;
    std::optional<std::string> length;
    bool hex = false;
    bool unchecked = false;
    std::string pattern;
    std::string other;
    bool inPlace = false;
    bool asStored = false;
    bool wholeSong = false;
    bool force = false;
    bool midiFiles = false;
    bool wavFiles = false;
    bool svgFiles = false;
    bool patterns = false;
    bool csv = false;
    bool duplicates = false;
    // Read by duration in checkWords, which takes 1s to 100h.
    std::string maxLength = "4h";
};

// The upper bound of --start and --page.
constexpr std::int64_t int32Max = std::numeric_limits<std::int32_t>::max();
// The bounds of a Set Tempo event, the lower one rounded up so that the number shown is taken.
constexpr const char* tempoRange = "3.5763 to 60000000 beats a minute";
constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();
// The bounds of --rate in samples a second, as its help text states them.
constexpr std::int64_t minimumRate = 8'000;
constexpr std::int64_t maximumRate = 192'000;
// 100 hours in seconds, the top of --max-length.
constexpr double longestMaxLength = 100 * 60 * 60;

// The subcommands that write the song's own text.
bool writesSongText(const std::string& command) {
    // Only these commands take --text, and checkWords reads the text mode for these alone.
    return command == "report" || command == "channels" || command == "arrangement" || command == "pattern" ||
           command == "events";
}

void buildCommandLine(CLI::App& app, Words& w) {
    // CLI11 ends the text with a line end of its own.
    std::string version = versionText("sondump");
    // Drops the last character of versionText, so that with CLI11's own line end the version ends
    // in one line end, not two.
    version.pop_back();
    app.set_version_flag("--version", version);
    // Exactly one subcommand must be named; runSondump relies on this when it takes the first
    // parsed subcommand's name.
    app.require_subcommand(1);
    // Makes a subcommand with its required FILE positional bound to w.file and returns it, so
    // callers can chain more options onto it.
    const auto withFile = [&](const char* name, const char* about) {
        CLI::App* sub = app.add_subcommand(name, about);
        sub->add_option("FILE", w.file, "the song file")->required();
        return sub;
    };
    const auto withText = [&](CLI::App* sub) {
        sub->add_option("--text", w.text,
                        "how the song's text is written: utf8 (each byte as the window shows it), raw (the bytes), "
                        "or auto (utf8 on a terminal, else raw)")
            ->option_text("MODE");
        return sub;
    };
    // What render and export --wav take to make sound.
    const auto withSound = [&](CLI::App* sub) {
        sub->add_option("--max-length", w.maxLength, "the longest sound to write, music and release (4h; 90m, 30s)")
            ->option_text("TIME");
        sub->add_option("--soundfont", w.soundFont, "the SoundFont to play with (else the system's General MIDI one)")
            ->option_text("FILE");
        sub->add_option("--rate", w.rate, "samples a second (8000 to 192000; 44100)")->option_text("HZ");
        sub->add_option("--gain", w.gain, "the synthesizer's gain (0 to 10; 1)")->option_text("GAIN");
    };
    withText(withFile("report", "the load report, byte for byte (CR LF line ends)"));
    withText(withFile("channels", "the channel-instrument caption, byte for byte (CR line ends)"));
    withText(withFile("arrangement", "the rows of the arrangement list, one per line"));
    // add_option returns the option, so required applies to ENTRY.
    withText(withFile("pattern", "the pattern view of an arrangement row"))
        ->add_option("ENTRY", w.entry, "the row of the arrangement list, from 0")
        ->required();
    CLI::App* events = withText(withFile("events", "the event list of a track"));
    events->add_option("TRACK", w.track, "the track index, 0 to 200")->required();
    events->add_flag("--hide-noteoff", w.hideNoteOff, "leave out the NoteOff rows");
    CLI::App* bytes = withFile("bytes", "the byte map of a kilobyte");
    bytes->add_option("--start", w.start, "the 1-based position of the first byte");
    bytes->add_option("--page", w.page, "the page, from 1, as the paging shows it");
    bytes->add_flag("--all", w.all, "the whole file in one run");
    bytes->add_option("--length", w.length, "with --start: this many bytes")->option_text("N");
    bytes->add_flag("--hex", w.hex, "rows of 16 bytes: offset, hex and characters");
    bytes->add_flag("--unchecked", w.unchecked, "any file's bytes, a song or not, refused or not");
    bytes->add_flag("--json", w.json, "one JSON object instead of text");
    bytes->add_option("--color", w.colour, "colour the map rows: auto, always or never")->option_text("WHEN");
    CLI::App* midi = withFile("midi", "a track, the pattern of an arrangement row or the whole song, as a Standard MIDI File");
    midi->add_option("TRACK", w.oneTrack, "the track index, 0 to 200");
    midi->add_option("--entry", w.oneEntry, "the row of the arrangement list whose pattern to export");
    midi->add_option("-o,--output", w.output, "the MIDI file to write, or - for stdout")->required();
    constexpr const char* inPlaceHelp =
        "write into a file that has other names (hard links) or another owner, keeping them; a cut-off write leaves it half written";
    midi->add_flag("--in-place", w.inPlace, inPlaceHelp);
    midi->add_option("--tempo", w.tempo, "a tempo in beats a minute, written at the start (3.5763 to 60000000)")
        ->option_text("BPM");
    constexpr const char* songHelp = "the whole song along its arrangement, each entry's pattern from its start position";
    constexpr const char* asStoredHelp =
        "the events as stored, nothing of the track header applied (no channel, program, transpose or velocity)";
    midi->add_flag("--as-stored", w.asStored, asStoredHelp);
    midi->add_flag("--song", w.wholeSong, songHelp);
    // midi spells these options out above; notes, roll and render share them through this helper,
    // all bound to the same fields.
    const auto trackOrEntry = [&](CLI::App* sub) {
        sub->add_option("TRACK", w.oneTrack, "the track index, 0 to 200");
        sub->add_option("--entry", w.oneEntry, "the row of the arrangement list whose pattern to take");
        sub->add_flag("--as-stored", w.asStored, asStoredHelp);
        sub->add_flag("--song", w.wholeSong, songHelp);
        return sub;
    };
    trackOrEntry(withFile("notes", "the notes of a track, of the slots of an arrangement row's pattern, or of the whole song"))
        ->add_flag("--json", w.json, "one JSON object instead of lines");
    CLI::App* roll = trackOrEntry(withFile("roll", "the piano roll of a track, a pattern or the whole song, as SVG"));
    roll->add_option("-o,--output", w.output, "the SVG file to write, or - for stdout")->required();
    roll->add_flag("--in-place", w.inPlace, inPlaceHelp);
    roll->add_option("--beat-width", w.beatWidth, "the width of a beat in pixels (2 to 400; 24)")->option_text("PX");
    roll->add_option("--key-height", w.keyHeight, "the height of a key's row in pixels (3 to 40; 8)")->option_text("PX");
    CLI::App* render = trackOrEntry(withFile("render", "a track, a pattern or the whole song played as a WAV file"));
    render->add_option("-o,--output", w.output, "the WAV file to write, or - for stdout")->required();
    render->add_flag("--in-place", w.inPlace, inPlaceHelp);
    withSound(render);
    render->add_option("--tempo", w.tempo, "a tempo in beats a minute for the whole (3.5763 to 60000000)")->option_text("BPM");
    constexpr const char* followed = "any file, named as far as it follows the song's layout";
    CLI::App* where = withFile("where", "the field that holds a position of the file");
    where->add_option("POS", w.position, "the position, from 1 (12345), or the offset, from 0 (0x3038)")->required();
    where->add_flag("--unchecked", w.unchecked, followed);
    CLI::App* fields = withFile("fields", "the field of every position, as ranges");
    fields->add_flag("--json", w.json, "one JSON array");
    fields->add_flag("--unchecked", w.unchecked, followed);
    CLI::App* find = withFile("find", "the places that hold a text, a note name or bytes in hex");
    find->add_option("PATTERN", w.pattern, "a text (either case, 8-bit), a note name (C#3), or with --hex bytes (3E 90)")
        ->required();
    find->add_flag("--hex", w.hex, "PATTERN is bytes in hex");
    find->add_flag("--json", w.json, "one JSON array");
    withFile("check", "whether a song file opens: ok, warn or refused, with the reason and its place")
        ->add_flag("--json", w.json, "one JSON object instead of a line");
    CLI::App* diff = withFile("diff", "two song files compared field by field: status 0 the same, 1 they differ");
    diff->add_option("OTHER", w.other, "the song file to compare it with")->required();
    diff->add_flag("--json", w.json, "one JSON object instead of lines");
    // scan, export and catalog take PATH lists instead of FILE, so checkWords skips the empty-FILE
    // check for them.
    CLI::App* scan = app.add_subcommand("scan", "which song files under the paths open, and why the others do not");
    scan->add_option("PATH", w.paths, "song files and folders")->required();
    scan->add_flag("--json", w.json, "one JSON object a line");
    CLI::App* exported = app.add_subcommand("export", "every song under the paths as files of the kinds asked for, in a tree like theirs");
    exported->add_option("PATH", w.paths, "song files and folders")->required();
    exported->add_option("-o,--output", w.output, "the folder to write into, made where it does not exist")->required();
    exported->add_flag("--midi", w.midiFiles, "a MIDI file of each song (what is written when no kind is named)");
    exported->add_flag("--wav", w.wavFiles, "the sound of each song as a WAV file");
    exported->add_flag("--svg", w.svgFiles, "the piano roll of each song as SVG");
    exported->add_flag("--patterns", w.patterns, "a file of each kind for every pattern the arrangement plays, not for the song");
    exported->add_flag("--force", w.force, "write anew what an earlier run wrote, rather than keep it");
    withSound(exported);
    CLI::App* catalog = app.add_subcommand("catalog", "a row for every song under the paths: title, length, tempo, what it holds");
    catalog->add_option("PATH", w.paths, "song files and folders")->required();
    // Kept so that --csv can exclude it: CLI11 refuses the two together at parse time.
    CLI::Option* json = catalog->add_flag("--json", w.json, "one JSON object a line");
    catalog->add_flag("--csv", w.csv, "comma-separated values, a header first")->excludes(json);
    catalog->add_flag("--duplicates", w.duplicates, "only the groups of songs whose music is the same");
}

// Bytes in hex, blanks between them or not.
OrArgumentError<std::vector<std::uint8_t>> hexBytes(const std::string& words) {
    // hexPattern parses first. Only when it fails does the message tell words made of hex digits
    // and blanks (no whole bytes) from words holding other characters.
    if (auto bytes = hexPattern(words)) return *bytes;
    const bool digitsOnly = std::all_of(words.begin(), words.end(), [](char c) { return c == ' ' || std::isxdigit(static_cast<unsigned char>(c)); });
    return ArgumentError{"PATTERN " + quotedName(words) + (digitsOnly ? " is no whole bytes in hex" : " is no bytes in hex")};
}

// A text as the song's 8-bit characters: each character of the UTF-8 words by its code, which
// must fit a byte; words that are no UTF-8 are taken as bytes.
OrArgumentError<std::vector<std::uint8_t>> songBytes(const std::string& words) {
    if (words.empty()) return ArgumentError{"PATTERN is empty: name what to find"};
    // Words that are not UTF-8 are searched for byte for byte, as given.
    if (!isUtf8(words)) return std::vector<std::uint8_t>(words.begin(), words.end());
    std::vector<std::uint8_t> bytes;
    // Decodes UTF-8 by hand, which relies on isUtf8 above having accepted the words, so the
    // continuation bytes read here exist. For "é", bytes C3 A9: extra is 1, code starts at 0xC3 &
    // 0x1F = 3, and 3 << 6 | 0x29 gives 0xE9, one byte.
    for (std::size_t k = 0; k < words.size();) {
        const auto lead = static_cast<unsigned char>(words[k]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int e = 1; e <= extra; ++e) code = code << 6 | (static_cast<unsigned char>(words[k + static_cast<std::size_t>(e)]) & 0x3F);
        // A code above 0xFF, such as 0x20AC from E2 82 AC, fits no 8-bit byte, so the whole
        // pattern is refused.
        if (code > 0xFF) return ArgumentError{"PATTERN " + quotedName(words) + " holds a character no 8-bit song text holds"};
        bytes.push_back(static_cast<std::uint8_t>(code));
        k += static_cast<std::size_t>(extra) + 1;
    }
    return bytes;
}

// Sets a checked number, or keeps the first error.
template <class T>
void take(OrArgumentError<T> parsed, auto& into, std::optional<ArgumentError>& error) {
    // Only the first error is kept, so checkWords can go on taking other numbers and still report
    // the earliest failure. On error the target keeps its value.
    if (auto* wrong = std::get_if<ArgumentError>(&parsed)) {
        if (!error) error = *wrong;
        return;
    }
    into = std::get<T>(parsed);
}

// Returns at once for errors of shape, such as an empty FILE or a wrong count of exclusive
// options. Such a return wins over any number error that take already recorded, because that error
// is returned only at the end.
OrArgumentError<Request> checkWords(const std::string& command, const Words& w, const Terminal& terminal) {
    Request rq;
    rq.command = command;
    rq.file = w.file;
    rq.hideNoteOff = w.hideNoteOff;
    // --as-stored takes the events without the track header applied; otherwise they are taken as
    // played.
    rq.playing = w.asStored ? Playing::asStored : Playing::asPlayed;
    rq.json = w.json;
    rq.paths = w.paths;
    rq.output = w.output;
    std::optional<ArgumentError> error;
    rq.force = w.force;
    rq.csv = w.csv;
    rq.duplicates = w.duplicates;
    // CLI11 requires FILE, but it may still be given as an empty word.
    if (command != "scan" && command != "export" && command != "catalog" && w.file.empty()) return ArgumentError{"FILE is empty: name a song file"};
    if (command == "export" && w.output.empty()) return ArgumentError{"-o is empty: name the folder to write into"};
    for (const std::string& path : w.paths) {
        if (path.empty()) return ArgumentError{"a PATH is empty: name a song file or a folder"};
    }
    if (writesSongText(command)) {
        std::string mode;
        take(oneOf("--text", w.text, {"auto", "utf8", "raw"}), mode, error);
        // auto becomes utf8 only when stdout is a terminal. An invalid --text leaves mode empty,
        // which maps to raw, but the recorded error is returned anyway.
        rq.text = mode == "utf8" || (mode == "auto" && terminal.stdoutIsTerminal) ? TextMode::utf8 : TextMode::raw;
    }
    // ENTRY may be as large as maxArrangeEntries here; whether the song holds that row is checked
    // in writeView.
    if (command == "pattern") take(wholeNumber("ENTRY", w.entry, 0, layout::maxArrangeEntries), rq.entry, error);
    if (command == "events") take(wholeNumber("TRACK", w.track, 0, layout::maxTrackIndex), rq.track, error);
    if (command == "where" || command == "fields") rq.unchecked = w.unchecked;
    if (command == "where") {
        // A decimal POS is a position; a hexadecimal one an offset, as hex tools count.
        const bool offset = w.position.size() > 1 && w.position[0] == '0' && (w.position[1] == 'x' || w.position[1] == 'X');
        const std::optional<std::int64_t> position = offset ? readPosition(w.position) : std::nullopt;
        if (offset && !position) return ArgumentError{"POS " + quotedName(w.position) + " is no offset (0x3038)"};
        if (offset) rq.position = *position;
        // Beyond whole numbers, the file's own range is what POS must lie in: said once it is read.
        // Digits too many for any file stay as they were written, for that message.
        rq.positionWords = w.position;
        if (!offset) {
            auto number = wholeNumber("POS", w.position, 0, int64Max);
            const bool digitsOnly = !w.position.empty() && std::all_of(w.position.begin(), w.position.end(), [](char c) { return c >= '0' && c <= '9'; });
            // A POS of digits only that is out of range, such as twenty nines, is marked -1 so
            // that the message can come once the file's range is known. Every other failure
            // becomes an error now.
            if (digitsOnly && std::holds_alternative<ArgumentError>(number)) {
                rq.position = -1;
            } else {
                take(std::move(number), rq.position, error);
            }
        }
    }
    if (command == "bytes") {
        // Exactly one of the three must be given; none, or two together, is refused.
        if (static_cast<int>(w.start.has_value()) + static_cast<int>(w.page.has_value()) + static_cast<int>(w.all) != 1) {
            return ArgumentError{"bytes takes one of --start, --page and --all"};
        }
        if (w.length && !w.start) return ArgumentError{"--length goes with --start"};
        rq.all = w.all;
        // page is tested first, then all, then start; with exactly one given, the order of the
        // tests does not matter.
        rq.place = w.page ? Request::Place::page : w.all ? Request::Place::all : Request::Place::start;
        rq.hex = w.hex;
        rq.unchecked = w.unchecked;
        if (w.length) take(wholeNumber("--length", *w.length, 1, int64Max), rq.length, error);
        // Checked after --length is taken, so a bad --length number is recorded, but this shape
        // error is what gets returned.
        if (w.json && (w.all || w.length || w.hex)) return ArgumentError{"--json gives one map: it goes with --start or --page alone"};
        // Bounded only to 0 through int32Max here; nothing in this function compares it with the
        // file's length.
        if (w.start) take(wholeNumber("--start", *w.start, 0, int32Max), rq.start, error);
        if (w.page) take(wholeNumber("--page", *w.page, 0, int32Max), rq.page, error);
        std::string when;
        take(oneOf("--color", w.colour, {"auto", "always", "never"}), when, error);
        rq.colour = when == "always" ? ColourWhen::always : when == "never" ? ColourWhen::never : ColourWhen::automatic;
    }
    if (command == "midi" || command == "notes" || command == "roll" || command == "render") {
        // As with bytes, exactly one of the three selectors must be given.
        if (static_cast<int>(w.oneTrack.has_value()) + static_cast<int>(w.oneEntry.has_value()) + static_cast<int>(w.wholeSong) != 1) {
            return ArgumentError{command + " takes one of TRACK, --entry and --song"};
        }
        rq.wholeSong = w.wholeSong;
        if (w.oneTrack) take(wholeNumber("TRACK", *w.oneTrack, 0, layout::maxTrackIndex), rq.track, error);
        if (w.oneEntry) {
            // Parsed into a 64-bit number by wholeNumber, then stored as an int.
            std::int64_t entry = 0;
            take(wholeNumber("--entry", *w.oneEntry, 0, layout::maxArrangeEntries), entry, error);
            rq.oneEntry = static_cast<int>(entry);
        }
    }
    if (command == "diff") rq.other = w.other;
    if (command == "find") {
        rq.hex = w.hex;
        rq.patternWords = w.pattern;
        // The pattern is turned into bytes here, so a malformed pattern fails as a usage error
        // before any file is read; its error is returned at once.
        auto bytes = w.hex ? hexBytes(w.pattern) : songBytes(w.pattern);
        if (auto* wrong = std::get_if<ArgumentError>(&bytes)) return *wrong;
        rq.pattern = std::get<std::vector<std::uint8_t>>(bytes);
    }
    if (command == "roll") {
        if (w.output.empty()) return ArgumentError{"-o is empty: name the SVG file to write, or - for stdout"};
        take(realNumber("--beat-width", w.beatWidth, roll::smallest.beatWidth, roll::largest.beatWidth, "2 to 400 pixels"),
             rq.zoom.beatWidth, error);
        take(realNumber("--key-height", w.keyHeight, roll::smallest.keyHeight, roll::largest.keyHeight, "3 to 40 pixels"),
             rq.zoom.keyHeight, error);
    }
    if (command == "render" && w.output.empty()) return ArgumentError{"-o is empty: name the WAV file to write, or - for stdout"};
    // MIDI is written when asked for, or when neither WAV nor SVG is named, so --patterns alone
    // gives a MIDI file of each pattern.
    if (command == "export") rq.exportKinds = {w.midiFiles || !(w.wavFiles || w.svgFiles), w.wavFiles, w.svgFiles, w.patterns};
    if (command == "render" || command == "export") {
        // An absent --soundfont is allowed; only one that is given but empty is refused.
        if (w.soundFont && w.soundFont->empty()) return ArgumentError{"--soundfont is empty: name a SoundFont file"};
        rq.soundFont = w.soundFont;
        std::int64_t rate = 0;
        take(wholeNumber("--rate", w.rate, minimumRate, maximumRate), rate, error);
        rq.rate = static_cast<int>(rate);
        // --max-length is a duration from 1 second to 100 hours, and --gain a real number from 0
        // to sound::loudestGain.
        take(duration("--max-length", w.maxLength, 1, longestMaxLength, "1s to 100h"), rq.maxSeconds, error);
        take(realNumber("--gain", w.gain, 0, sound::loudestGain, "0 to 10"), rq.gain, error);
    }
    // Only the commands that write one output file get an in-place choice: asked with the flag,
    // refused without it.
    if (command == "midi" || command == "roll" || command == "render") rq.inPlace = w.inPlace ? InPlace::asked : InPlace::refused;
    if (command == "midi" || command == "render") {
        // render's empty -o has already returned above with the WAV message, so only midi reaches
        // this one.
        if (w.output.empty()) return ArgumentError{"-o is empty: name the MIDI file to write, or - for stdout"};
        if (w.tempo) {
            double bpm = 0;
            take(realNumber("--tempo", *w.tempo, midi::Tempo::slowestBpm, midi::Tempo::fastestBpm, tempoRange), bpm,
                 error);
            // The tempo is checked as beats a minute and then turned into a midi::Tempo; without
            // --tempo, rq.tempo is not set here.
            rq.tempo = midi::Tempo::ofBpm(bpm);
        }
    }
    // The first number or choice error recorded by take, if any, replaces the whole request.
    if (error) return *error;
    return rq;
}

// The song's text as the request asks: its bytes, or each byte as the window shows it.
std::string songText(const Request& rq, const std::string& bytes, LineEnds lineEnds) {
    return rq.text == TextMode::raw ? bytes : shownUtf8(bytes, lineEnds);
}

void writeRows(std::ostream& out, const Request& rq, const std::vector<std::string>& rows) {
    // Rows are shown with no line ends of their own, and each gets a plain '\n' after it.
    for (const auto& row : rows) out << songText(rq, row, LineEnds::none) << '\n';
}

// The views of one song, read and checked once.
int writeView(const OpenSong& song, const Request& rq, const Terminal& terminal, std::ostream& out, std::ostream& err) {
    const std::string& command = rq.command;
    const SongTables& tables = song.tables();
    // Each of these writers gets only what it needs: where and fields the field map and length,
    // bytes the file's bytes.
    if (command == "where" || command == "fields") return writeFields(song.fields(), song.length(), rq, out, err);
    if (command == "midi") return writeMidi(song, rq, terminal, out, err);
    if (command == "notes") return writeNotes(song, rq, out, err);
    if (command == "roll") return writeRoll(song, rq, out, err);
    if (command == "render") return writeRender(song, rq, terminal, out, err);
    if (command == "find") return writeFound(song, rq, out, err);
    if (command == "bytes") return writeBytes(song.bytes(), rq, terminal, out, err);
    if (command == "pattern") {
        // arrangementRows counts entry 0 too, so ENTRY ranges over 0 to arrangeCount.
        if (rq.entry >= arrangementRows(song)) return notARow(err, "ENTRY", rq.entry, song);
        const int entry = static_cast<int>(rq.entry);
        const PatternView view = patternView(tables, patternOf(tables, entry), entry);
        // Number and name come first, then the info rows, then the slot rows, each on its own
        // line.
        writeRows(out, rq, {view.number, view.name});
        writeRows(out, rq, view.infoRows);
        writeRows(out, rq, view.slotRows);
    } else if (command == "events") {
        // An index the song does not fill lists nothing; saying so is no failure.
        if (!holdsTrack(tables, static_cast<int>(rq.track))) {
            err << "sondump: track index " << rq.track << " holds no track of this song\n";
            return done;
        }
        writeRows(out, rq, listEvents(tables, static_cast<int>(rq.track), !rq.hideNoteOff).rows);
    } else {
        // report, channels and arrangement all come from one set of load texts; report keeps CR LF
        // line ends and channels CR ones.
        const LoadTexts texts = loadTexts(tables, song.song());
        if (command == "report") out << songText(rq, texts.report, LineEnds::crlf);
        if (command == "channels") out << songText(rq, texts.channelCaption, LineEnds::cr);
        if (command == "arrangement") writeRows(out, rq, texts.arrangeRows);
    }
    return done;
}

int runRequest(const Request& rq, const Terminal& terminal, std::ostream& out, std::ostream& err) {
    // These commands work on paths, or open files their own way, and never go through the single
    // read below.
    if (rq.command == "scan") return runScan(rq.paths, rq.json, terminal, out, err);
    if (rq.command == "export") return runExport(rq, terminal, out, err);
    if (rq.command == "catalog") {
        const CatalogFormat format = rq.json ? CatalogFormat::json : rq.csv ? CatalogFormat::csv : CatalogFormat::text;
        return runCatalog(rq.paths, format, rq.duplicates, terminal, out, err);
    }
    if (rq.command == "check") return checkFile(rq, out);
    if (rq.command == "diff") return writeDifferences(rq, out, err);
    // unchecked is set only for where, fields and bytes; these views take any file, song or not,
    // so the checked read below is skipped.
    if (rq.unchecked) return writeUnchecked(rq, terminal, out, err);
    auto read = readSong(rq.file);
    // A refused song prints its message and ends with refused; no view is written.
    if (auto* refusal = std::get_if<Refusal>(&read)) {
        err << "sondump: " << refusal->message() << '\n';
        return refused;
    }
    const OpenSong song(std::move(std::get<CheckedSong>(read)));
    // Warnings go to stderr before the view is written, so stdout holds only the view.
    for (const LoadWarning& warning : song.song().warnings()) err << "sondump: " << warning.message() << '\n';
    return writeView(song, rq, terminal, out, err);
}

}  // namespace

namespace dump {

// A position outside the file is a usage error. The text form lets a caller show a value too large
// for a number, such as the POS words kept by checkWords.
int outsideTheFile(std::ostream& err, const std::string& name, const std::string& value, std::int64_t first, std::int64_t last) {
    err << "sondump: " << name << ' ' << value << " lies outside the file: " << first << " to " << last << '\n';
    return usage;
}

int outsideTheFile(std::ostream& err, const std::string& name, std::int64_t value, std::int64_t first, std::int64_t last) {
    return outsideTheFile(err, name, std::to_string(value), first, last);
}

// The subject follows the request's choice: the whole song first, then an entry's pattern, else
// the track index. The status is nothing rather than an error.
int nothingIn(std::ostream& err, const Request& rq, const std::string& what) {
    const std::string subject = rq.wholeSong  ? "the song"
                                : rq.oneEntry ? "the pattern of arrangement row " + std::to_string(*rq.oneEntry)
                                              : "track index " + std::to_string(rq.track);
    err << "sondump: " << subject << " holds " << what << '\n';
    return nothing;
}

// The rows of the arrangement list: entry 0 and every entry the song holds.
int arrangementRows(const OpenSong& song) { return song.song().arrangeCount() + 1; }

// The song's timeline over its whole arrangement, taking every entry the song holds.
SongTimeline wholeSong(const OpenSong& song) { return songTimeline(song.tables(), song.song().arrangeCount()); }

int notARow(std::ostream& err, const std::string& name, std::int64_t entry, const OpenSong& song) {
    // The range shown ends at arrangementRows minus one, the song's last entry.
    err << "sondump: " << name << ' ' << entry << " is not a row of the arrangement list (0.."
        << arrangementRows(song) - 1 << ")\n";
    return usage;
}

}  // namespace dump

// Builds the same command line that runSondump parses and lists each subcommand with its options'
// long names after "--" and short names after "-".
std::vector<CommandWords> sondumpCommands() {
    CLI::App app;
    Words words;
    buildCommandLine(app, words);
    std::vector<CommandWords> commands;
    // get_subcommands with an empty filter returns every subcommand.
    for (const CLI::App* sub : app.get_subcommands({})) {
        CommandWords command{sub->get_name(), {}};
        for (const CLI::Option* option : sub->get_options()) {
            for (const std::string& name : option->get_lnames()) command.options.push_back("--" + name);
            for (const std::string& name : option->get_snames()) command.options.push_back("-" + name);
        }
        commands.push_back(std::move(command));
    }
    return commands;
}

int runSondump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const Terminal& terminal) {
    CLI::App app{"sondump: the views of a song file (*.SON) as text", "sondump"};
    Words words;
    buildCommandLine(app, words);
    // A first word that is neither an option nor a command is refused with the full list of
    // commands, before CLI11 gives a message of its own.
    const auto subcommands = app.get_subcommands({});
    const auto isCommand = [&](const std::string& word) {
        return std::any_of(subcommands.begin(), subcommands.end(), [&](const CLI::App* sub) { return sub->get_name() == word; });
    };
    if (!args.empty() && !args.front().starts_with("-") && !isCommand(args.front())) {
        std::string names;
        for (const CLI::App* sub : subcommands) names += (names.empty() ? "" : ", ") + sub->get_name();
        err << "sondump: " << quotedName(args.front()) << " is no command; the commands are " << names << '\n';
        return usage;
    }
    // CLI11's parse of a vector takes the arguments last first, so they are reversed before it is
    // called.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        // app.exit prints the help or the version; a zero status from it becomes done.
        return app.exit(e, out, err) == 0 ? done : usage;
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e, out, err) == 0 ? done : usage;
    } catch (const CLI::ParseError& e) {
        // The words may hold any bytes a script gave: none reaches the terminal as a control.
        err << "sondump: " << escapedName(e.what()) << " (sondump --help says more)\n";
        return usage;
    }
    // require_subcommand(1) ensures there is exactly one parsed subcommand, and its name selects
    // the checks.
    auto checked = checkWords(app.get_subcommands().front()->get_name(), words, terminal);
    if (auto* wrong = std::get_if<ArgumentError>(&checked)) {
        err << "sondump: " << wrong->message << '\n';
        return usage;
    }
    const Request& rq = std::get<Request>(checked);
    // Nothing thrown leaves sondump, and output that could not be written is no success.
    try {
        const int status = runRequest(rq, terminal, out, err);
        // errno is cleared first, so a code left by an earlier call is not reported as the
        // flush's.
        errno = 0;
        // A view that returned success still ends with failed if its output could not all be
        // written.
        if (!out.flush()) {
            const int error = errno;
            err << "sondump: standard output cannot be written" << (error != 0 ? std::string(": ") + std::strerror(error) : "")
                << '\n';
            return failed;
        }
        return status;
    } catch (const std::exception& e) {
        // An exception from any writer is reported with the song file's name and ends with failed
        // rather than leaving sondump.
        err << "sondump: " << quotedName(rq.file) << ": " << e.what() << '\n';
        return failed;
    }
}

}  // namespace son
