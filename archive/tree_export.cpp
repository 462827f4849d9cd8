/*
 * Turns the song files under some paths into output files in a tree that mirrors them, one song at
 * a time. exportPlan walks the paths and gives each song its output stem. exportItem reads and
 * loads a song into the caller's tables and asks each file kind to make its file for the whole
 * song or for each first-playing entry's pattern. Each file is handed to a save callback that
 * writes it, retrying with a portable name when the first name is refused. Files already present
 * are kept unless forced. exportLine and ExportTally turn the outcomes into the command's lines
 * and summary.
 */
#include "archive/tree_export.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <variant>

#include "midi/midi_export.h"
#include "song/name_text.h"
#include "song/song_load.h"
#include "song/song_records.h"
#include "text/field_text.h"

namespace son {
namespace {

namespace fs = std::filesystem;

bool portableByte(unsigned char c) {
    // By value, not by the locale: the same name escapes the same way everywhere.
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // '%' is not kept, so a literal percent sign is escaped too and cannot be read as the start of
    // an escape.
    return alnum || c == '.' || c == '_' || c == '-' || c == ' ';
}

// The path under root, name by name; a path that is root itself is its last name.
fs::path relativeTo(const fs::path& path, const fs::path& root) {
    const fs::path relative = path.lexically_relative(root);
    // A path equal to root gives "." here. For example, root "/a/b" and path "/a/b" give "b".
    return relative.empty() || relative == "." ? path.filename() : relative;
}

// Saves the content at path, its folders made; a name the target refuses is tried once more as
// a portable name. The path it was written at, or why it could not be.
OrRefusal<std::string> saveWhereTheTreePutsIt(const std::string& path, const SaveContent& content, const std::string& song) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    // A failure to make the folders is not reported here; the save below fails and reports it.
    fs::create_directories(folder, ec);
    std::optional<Refusal> failed = saveFile(path, content, song);
    if (!failed) return path;
    const std::string portable = (folder / portableName(fs::path(path).filename().string())).string();
    // The retry is made only when escaping changed the name. If the retry also fails, the first
    // refusal is the one returned.
    if (portable != path && !saveFile(portable, content, song)) return portable;
    return *failed;
}

// The entries whose patterns get a file each: the first entry of the list to play each pattern.
std::vector<int> firstEntries(const SongTimeline& timeline) {
    std::vector<EntrySpan> spans = timeline.spans;
    // The copy is sorted by entry number, so the first entry in list order claims each pattern.
    // For example, entries 3 (pattern 2), 1 (pattern 2) and 2 (pattern 5) give the entries 1 and
    // 2.
    std::sort(spans.begin(), spans.end(), [](const EntrySpan& a, const EntrySpan& b) { return a.entry < b.entry; });
    std::set<int> seen;
    std::vector<int> entries;
    for (const EntrySpan& span : spans) {
        if (seen.insert(span.pattern).second) entries.push_back(span.entry);
    }
    return entries;
}

std::string outputOf(const ExportItem& item, const SongTables& tables, std::optional<int> entry, const FileKind& kind) {
    // For example, output "out/A" with an entry playing pattern 3 gives "out/A pattern 3.mid".
    const std::string pattern = entry ? " pattern " + std::to_string(patternOf(tables, *entry)) : std::string();
    return item.output + pattern + kind.ending;
}

bool writtenBefore(const std::string& path) {
    std::error_code ec;
    // An error while checking counts as not written, so the file is written again.
    return fs::exists(path, ec);
}

ExportOutcome keptOutcome(std::vector<std::string> kept) {
    return {ExportOutcome::Kind::kept, {}, std::move(kept), "written before"};
}

ExportOutcome writeSong(const ExportItem& item, SongTables& tables, const std::vector<FileKind>& kinds,
                        const ExportOptions& options) {
    using Kind = ExportOutcome::Kind;
    // A song's own files are known before it is read: a run started again passes them at once.
    if (!options.patterns && !options.force) {
        std::vector<std::string> files;
        for (const FileKind& kind : kinds) files.push_back(item.output + kind.ending);
        if (std::all_of(files.begin(), files.end(), writtenBefore)) return keptOutcome(files);
    }
    auto read = readSong(item.song);
    if (auto* refusal = std::get_if<Refusal>(&read)) return {Kind::refused, {}, {}, refusal->reason};
    const CheckedSong& song = std::get<CheckedSong>(read);
    // Fills the worker's tables, which are reused from song to song. outputOf and the kinds read
    // them below.
    loadSong(tables, song);
    const SongTimeline timeline = songTimeline(tables, song.arrangeCount());
    std::vector<std::optional<int>> subjects;
    if (options.patterns) {
        for (const int entry : firstEntries(timeline)) subjects.emplace_back(entry);
    } else {
        subjects.emplace_back();
    }
    ExportOutcome outcome;
    for (const std::optional<int>& entry : subjects) {
        for (const FileKind& kind : kinds) {
            const std::string path = outputOf(item, tables, entry, kind);
            // Checked per file, so a run started again writes only the files still missing.
            if (!options.force && writtenBefore(path)) {
                outcome.kept.push_back(path);
                continue;
            }
            std::string at;
            // Records the path actually written, which may be the escaped one, so the outcome
            // names the file that exists.
            const SaveTo save = [&](const SaveContent& content) -> std::optional<Refusal> {
                auto saved = saveWhereTheTreePutsIt(path, content, item.song);
                if (auto* refusal = std::get_if<Refusal>(&saved)) return *refusal;
                at = std::get<std::string>(saved);
                return std::nullopt;
            };
            const MadeFile made = kind.make(ExportSubject{tables, song, timeline, entry}, save);
            // A failed file ends the song as an error, keeping the files written and kept so far.
            if (made.kind == MadeFile::Kind::failed) return {Kind::error, outcome.written, outcome.kept, made.words};
            if (made.kind == MadeFile::Kind::empty) continue;
            outcome.written.push_back(at);
            if (outcome.words.empty()) outcome.words = made.words;
        }
    }
    if (outcome.written.empty()) {
        // A mix of kept files and kinds with nothing to write counts as kept.
        if (!outcome.kept.empty()) return keptOutcome(outcome.kept);
        return {Kind::empty, {}, {}, options.patterns ? "no pattern with events to export" : "no events to export"};
    }
    // The count is of every pattern subject, including those kept or without events.
    if (options.patterns) outcome.words = std::to_string(subjects.size()) + " patterns the arrangement plays; the first written: " + outcome.words;
    if (!song.warnings().empty()) {
        outcome.kind = Kind::warned;
        // Only the first warning is added to the words.
        outcome.words += "; " + song.warnings().front().reason;
    }
    return outcome;
}

std::string quotedList(const std::vector<std::string>& paths) {
    std::string list;
    for (const std::string& path : paths) list += (list.empty() ? "" : ", ") + quotedName(path);
    return list;
}

}  // namespace

std::string exportStem(const std::string& songName) {
    // Cuts the four characters of the song extension. For example, "Tune.son" gives "Tune", and
    // "Tune.txt" stays as it is.
    return hasSongExtension(songName) ? songName.substr(0, songName.size() - 4) : songName;
}

std::string portableName(const std::string& name) {
    std::string portable;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        portable += portableByte(b) ? std::string(1, c) : "%" + hexText(b, 2);
    }
    return portable;
}

std::vector<ExportItem> exportPlan(const std::vector<std::string>& paths, const std::string& outDir, WalkDepth depth) {
    std::vector<ExportItem> plan;
    std::set<std::string> taken;
    for (const std::string& path : paths) {
        std::error_code ec;
        const bool folder = fs::is_directory(path, ec);
        // A folder keeps its own name under outDir; "." and "/" have none and give their contents.
        const fs::path base = folder ? fs::path(path).lexically_normal().parent_path() : fs::path(path).parent_path();
        for (const WalkItem& item : songFilesUnder({path}, depth)) {
            // Both sides normal: no "." or ".." of the path given reaches the output's names.
            const fs::path relative = folder ? relativeTo(fs::path(item.path).lexically_normal(), base) : fs::path(item.path).filename();
            const fs::path output = fs::path(outDir) / relative.parent_path() / exportStem(relative.filename().string());
            // A song reached by two arguments is planned once, by its path text. An unreadable
            // folder gets no output and carries its error.
            if (taken.insert(item.path).second) plan.push_back({item.path, item.error ? std::string() : output.string(), item.error});
        }
    }
    return plan;
}

FileKind midiKind() {
    return {".mid", [](const ExportSubject& subject, const SaveTo& save) {
                const midi::MidiFile file = subject.entry ? midi::exportPattern(subject.tables, *subject.entry)
                                                          : midi::exportSong(subject.tables, subject.timeline);
                const midi::ExportReport& wrote = file.report;
                // As sondump midi has it: what holds no events makes no file.
                if (wrote.notes + wrote.noteOffs + wrote.otherChannelMessages + wrote.textEvents == 0) {
                    return MadeFile{MadeFile::Kind::empty, {}};
                }
                // The writer's refusal becomes the failed file's words, which exportItem reports
                // as the song's error.
                if (std::optional<Refusal> failed = save(file.bytes)) return MadeFile{MadeFile::Kind::failed, failed->message()};
                return MadeFile{MadeFile::Kind::written, midi::reportText(file.report)};
            }};
}

ExportOutcome exportItem(const ExportItem& item, SongTables& tables, const std::vector<FileKind>& kinds,
                         const ExportOptions& options) {
    // A folder the walk could not read is reported without any reading.
    if (item.error) return {ExportOutcome::Kind::error, {}, {}, *item.error};
    try {
        return writeSong(item, tables, kinds, options);
    } catch (const std::exception& e) {
        return {ExportOutcome::Kind::error, {}, {}, e.what()};
    }
}

std::string exportLine(const ExportItem& item, const ExportOutcome& o) {
    using Kind = ExportOutcome::Kind;
    const std::string song = quotedName(item.song) + ": ";
    // Files already present are added to an exported or warned line, as these outcomes can carry
    // both.
    const std::string kept = o.kept.empty() ? std::string() : "; kept " + quotedList(o.kept) + ", written before";
    switch (o.kind) {
        case Kind::exported: return song + "exported to " + quotedList(o.written) + ": " + o.words + kept;
        case Kind::warned: return song + "exported with a warning to " + quotedList(o.written) + ": " + o.words + kept;
        case Kind::kept: return song + "kept " + quotedList(o.kept) + ", " + o.words;
        case Kind::empty: return song + "nothing to export: " + o.words;
        case Kind::refused: return song + "refused: " + o.words;
        case Kind::error: return song + "not exported: " + o.words;
    }
    // Reached only for a kind value outside the enumeration.
    return song;
}

// Kept and empty songs do not stop an export from counting as whole.
bool ExportTally::whole() const { return of(ExportOutcome::Kind::refused) + of(ExportOutcome::Kind::error) == 0; }

std::string ExportTally::summary() const {
    using Kind = ExportOutcome::Kind;
    // Warned songs are counted among the exported and then shown again in brackets.
    return "exported " + std::to_string(of(Kind::exported) + of(Kind::warned)) + " songs (" + std::to_string(of(Kind::warned)) +
           " with a warning), kept " + std::to_string(of(Kind::kept)) + " written before, " + std::to_string(of(Kind::empty)) +
           " without events, refused " + std::to_string(of(Kind::refused)) + ", not exported " + std::to_string(of(Kind::error));
}

}  // namespace son
