#include "sondump/export_tree.h"

#include <filesystem>
#include <ostream>
#include <set>

#include "midi/midi_export.h"
#include "music/song_timeline.h"
#include "output/save_file.h"
#include "song/checked_song.h"
#include "song/name_text.h"
#include "song/song_load.h"
#include "sondump/ordered_work.h"
#include "sondump/scan.h"
#include "sondump/sondump.h"
#include "text/field_text.h"

namespace son {
namespace {

namespace fs = std::filesystem;

bool portableByte(unsigned char c) {
    // By value, not by the locale: the same name escapes the same way everywhere.
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return alnum || c == '.' || c == '_' || c == '-' || c == ' ';
}

// The path under root, name by name; a path that is root itself is its last name.
fs::path relativeTo(const fs::path& path, const fs::path& root) {
    const fs::path relative = path.lexically_relative(root);
    return relative.empty() || relative == "." ? path.filename() : relative;
}

struct Outcome {
    enum class Kind { exported, warned, kept, empty, refused, error };
    Kind kind = Kind::exported;
    std::string output;
    std::string words;
};

// Writes the song's MIDI file; a name the target refuses is tried once more as a portable name.
Outcome writeSong(const ExportItem& item, SongTables& tables, bool force) {
    std::error_code ec;
    if (!force && fs::exists(item.output, ec)) return {Outcome::Kind::kept, item.output, "written before"};
    auto read = readSong(item.song);
    if (auto* refusal = std::get_if<Refusal>(&read)) return {Outcome::Kind::refused, {}, refusal->reason};
    const CheckedSong& song = std::get<CheckedSong>(read);
    loadSong(tables, song);
    const midi::MidiFile file = midi::exportSong(tables, songTimeline(tables, song.arrangeCount()), {});
    const midi::ExportReport& wrote = file.report;
    // As sondump midi has it: a song without events makes no file.
    if (wrote.notes + wrote.noteOffs + wrote.otherChannelMessages + wrote.textEvents == 0) {
        return {Outcome::Kind::empty, {}, "no events to export"};
    }
    fs::create_directories(fs::path(item.output).parent_path(), ec);
    std::string output = item.output;
    std::optional<Refusal> failed = saveFile(output, file.bytes, item.song);
    if (failed) {
        const fs::path portable = fs::path(item.output).parent_path() / portableName(fs::path(item.output).filename().string());
        if (portable.string() != output && !saveFile(portable.string(), file.bytes, item.song)) {
            output = portable.string();
            failed.reset();
        }
    }
    if (failed) return {Outcome::Kind::error, {}, failed->reason};
    std::string words = midi::reportText(file.report);
    if (!song.warnings().empty()) return {Outcome::Kind::warned, output, words + "; " + song.warnings().front().reason};
    return {Outcome::Kind::exported, output, words};
}

Outcome exportItem(const ExportItem& item, SongTables& tables, bool force) {
    if (item.error) return {Outcome::Kind::error, {}, *item.error};
    try {
        return writeSong(item, tables, force);
    } catch (const std::exception& e) {
        return {Outcome::Kind::error, {}, e.what()};
    }
}

std::string lineOf(const ExportItem& item, const Outcome& o) {
    const std::string song = quotedName(item.song) + ": ";
    switch (o.kind) {
        case Outcome::Kind::exported: return song + "exported to " + quotedName(o.output) + ": " + o.words;
        case Outcome::Kind::warned: return song + "exported with a warning to " + quotedName(o.output) + ": " + o.words;
        case Outcome::Kind::kept: return song + "kept " + quotedName(o.output) + ", " + o.words;
        case Outcome::Kind::empty: return song + "nothing to export: " + o.words;
        case Outcome::Kind::refused: return song + "refused: " + o.words;
        case Outcome::Kind::error: return song + "not exported: " + o.words;
    }
    return song;
}

struct Tally {
    std::size_t counts[6] = {};
    void count(const Outcome& o) { ++counts[static_cast<int>(o.kind)]; }
    [[nodiscard]] std::size_t of(Outcome::Kind kind) const { return counts[static_cast<int>(kind)]; }
    [[nodiscard]] bool whole() const { return of(Outcome::Kind::refused) + of(Outcome::Kind::error) == 0; }
    [[nodiscard]] std::string summary() const {
        return "exported " + std::to_string(of(Outcome::Kind::exported) + of(Outcome::Kind::warned)) + " songs (" +
               std::to_string(of(Outcome::Kind::warned)) + " with a warning), kept " + std::to_string(of(Outcome::Kind::kept)) +
               " written before, " + std::to_string(of(Outcome::Kind::empty)) + " without events, refused " +
               std::to_string(of(Outcome::Kind::refused)) + ", not exported " + std::to_string(of(Outcome::Kind::error));
    }
};

}  // namespace

std::string midiName(const std::string& songName) {
    const std::string stem = hasSongExtension(songName) ? songName.substr(0, songName.size() - 4) : songName;
    return stem + ".mid";
}

std::string portableName(const std::string& name) {
    std::string portable;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        portable += portableByte(b) ? std::string(1, c) : "%" + hexText(b, 2);
    }
    return portable;
}

std::vector<ExportItem> exportPlan(const std::vector<std::string>& paths, const std::string& outDir) {
    std::vector<ExportItem> plan;
    std::set<std::string> taken;
    for (const std::string& path : paths) {
        std::error_code ec;
        const bool folder = fs::is_directory(path, ec);
        // A folder keeps its own name under outDir; "." and "/" have none and give their contents.
        const fs::path base = folder ? fs::path(path).lexically_normal().parent_path() : fs::path(path).parent_path();
        for (const WalkItem& item : songFilesUnder({path})) {
            const fs::path relative = folder ? relativeTo(item.path, base) : fs::path(item.path).filename();
            const fs::path output = fs::path(outDir) / relative.parent_path() / midiName(relative.filename().string());
            if (taken.insert(item.path).second) plan.push_back({item.path, item.error ? std::string() : output.string(), item.error});
        }
    }
    return plan;
}

int runExport(const std::vector<std::string>& paths, const std::string& outDir, bool force, const Terminal& terminal,
              std::ostream& out, std::ostream& err) {
    const std::vector<ExportItem> plan = exportPlan(paths, outDir);
    Progress progress(err, terminal.stderrIsTerminal, plan.size(), "exporting");
    Tally tally;
    const bool written = writeInOrder(
        plan, progress, [] { return makeSongTables(); },
        [force](const ExportItem& item, SongTables& tables) { return exportItem(item, tables, force); },
        [](const ExportItem& item) { return quotedName(item.song); }, lineOf, [&](const Outcome& o) { tally.count(o); },
        terminal.stdoutIsTerminal, out);
    if (!written) return failed;
    (terminal.stdoutIsTerminal ? out : err) << tally.summary() << '\n';
    return tally.whole() ? done : refused;
}

}  // namespace son
