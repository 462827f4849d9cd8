/*
 * Scans song files: each path found under the given paths is opened and checked, its song is
 * loaded into tables that are filled again for each file, and the outcome is kept as a ScanResult
 * holding an error, a refusal, warnings or counts. scanLine and scanJson turn one result into a
 * text line or a JSON line, and Tally counts results by status. runScan ties these together
 * through writeInOrder, which writes each item's line in walk order and hands every result to the
 * tally. The summary follows only once every line was written, and the exit status is done only
 * when every item scanned ok.
 */
#include "sondump/scan.h"

#include <nlohmann/json.hpp>

#include <ostream>

#include "song/checked_song.h"
#include "song/name_text.h"
#include "song/position_text.h"
#include "song/song_file.h"
#include "song/song_load.h"
#include "sondump/json_text.h"
#include "archive/ordered_work.h"
#include "sondump/sondump.h"
#include "text/field_text.h"

namespace son {

ScanResult scanSong(const std::string& path, SongTables& tables) {
    ScanResult result;
    result.path = path;
    // A special file is refused before any read, so its counts keep their defaults.
    if (auto refusal = SongFile::refuseSpecial(path)) {
        result.refusal = std::move(refusal);
        return result;
    }
    auto read = readSong(path);
    if (auto* refusal = std::get_if<Refusal>(&read)) {
        result.refusal = std::move(*refusal);
        return result;
    }
    const CheckedSong& song = std::get<CheckedSong>(read);
    loadSong(tables, song);
    result.warnings = song.warnings();
    result.entries = song.arrangeCount();
    result.tracks = static_cast<int>(song.tracks().size());
    // Events are summed over every track span; a song with no tracks gives zero.
    for (const TrackSpan& track : song.tracks()) result.events += track.eventCount;
    result.length = song.length();
    return result;
}

namespace {

// The precedence is error, then refusal, then warnings, so a result holding both an error and a
// refusal is reported as an error.
const char* statusOf(const ScanResult& r) {
    if (r.error) return "error";
    if (r.refusal) return "refused";
    return r.warnings.empty() ? "ok" : "warn";
}

std::string countsOf(const ScanResult& r) {
    return std::to_string(r.entries) + " entries, " + std::to_string(r.tracks) + " tracks, " + std::to_string(r.events) +
           " events, " + std::to_string(r.length) + " bytes";
}

std::string hexOf(const std::string& bytes) {
    std::string hex;
    for (const char c : bytes) hex += hexText(static_cast<unsigned char>(c), 2);
    return hex;
}

}  // namespace

std::string scanLine(const ScanResult& r) {
    std::string line = quotedName(r.path) + ": " + statusOf(r) + ": ";
    // Error and refusal lines carry only their reason. Counts follow only an ok or warn result,
    // and each warning's reason comes after them behind a semicolon.
    if (r.error) return line + *r.error;
    if (r.refusal) return line + r.refusal->reason;
    line += countsOf(r);
    for (const LoadWarning& warning : r.warnings) line += "; " + warning.reason;
    return line;
}

std::string scanJson(const ScanResult& r) {
    nlohmann::ordered_json line = {{"path", r.path}, {"status", statusOf(r)}};
    // path_hex holds the path's bytes, two hex digits each, only when the path is not UTF-8.
    if (!isUtf8(r.path)) line["path_hex"] = hexOf(r.path);
    if (r.error) {
        line["reason"] = *r.error;
    } else if (r.refusal) {
        line["reason"] = r.refusal->reason;
        if (r.refusal->position) {
            line["position"] = *r.refusal->position;
            line["offset"] = offsetText(*r.refusal->position);
        }
    } else {
        // Only the first warning becomes the reason; the JSON line names no others.
        if (!r.warnings.empty()) line["reason"] = r.warnings.front().reason;
        line["entries"] = r.entries;
        line["tracks"] = r.tracks;
        line["events"] = r.events;
        line["length"] = r.length;
    }
    // A path that is no UTF-8 shows with U+FFFD where JSON cannot hold its bytes; path_hex has them.
    return dump::jsonText(line);
}

namespace {

// How many lines had each status.
struct Tally {
    std::size_t ok = 0, warn = 0, refused = 0, error = 0;

    // Uses the same precedence as statusOf, so the tally agrees with each line's status.
    void count(const ScanResult& r) {
        if (r.error) {
            ++error;
        } else if (r.refusal) {
            ++refused;
        } else {
            ++(r.warnings.empty() ? ok : warn);
        }
    }
    [[nodiscard]] std::string summary() const {
        // Folders that could not be read are counted apart from the song files: the scanned total
        // adds only ok, warn and refused.
        std::string text = "scanned " + std::to_string(ok + warn + refused) + " song files: " + std::to_string(ok) + " ok, " +
                           std::to_string(warn) + " warn, " + std::to_string(refused) + " refused";
        if (error > 0) text += "; " + std::to_string(error) + (error == 1 ? " folder" : " folders") + " could not be read";
        return text;
    }
};

// A folder the walk could not read keeps its error and is never opened. Anything scanSong throws
// becomes a refusal of that path with the exception's text, so one file does not end the whole
// scan.
ScanResult scanItem(const WalkItem& item, SongTables& tables) {
    ScanResult result;
    result.path = item.path;
    result.error = item.error;
    if (item.error) return result;
    try {
        return scanSong(item.path, tables);
    } catch (const std::exception& e) {
        result.refusal = Refusal{item.path, e.what()};
        return result;
    }
}

}  // namespace

int runScan(const std::vector<std::string>& paths, bool json, const Terminal& terminal, std::ostream& out,
            std::ostream& err) {
    const std::vector<WalkItem> items = songFilesUnder(paths);
    Progress progress(err, terminal.stderrIsTerminal, items.size(), "scanning");
    Tally tally;
    // Lines that cannot be written end the scan: the caller says so, and no summary follows.
    const bool written = writeInOrder(
        items, progress, [] { return makeSongTables(); }, [](const WalkItem& item, SongTables& tables) { return scanItem(item, tables); },
        [](const WalkItem& item) { return quotedName(item.path); },
        [json](const WalkItem&, const ScanResult& result) { return json ? scanJson(result) : scanLine(result); },
        [&](const ScanResult& result) { tally.count(result); }, terminal.stdoutIsTerminal, out);
    if (!written) return failed;
    // On a terminal the summary joins the lines on stdout; otherwise it goes to stderr, so piped
    // output holds the lines alone.
    std::ostream& summary = terminal.stdoutIsTerminal ? out : err;
    summary << tally.summary() << '\n';
    // A single warning, refusal or unreadable folder makes the status refused. An empty walk gives
    // done, since zero ok equals zero items.
    return tally.ok == items.size() ? done : refused;
}

}  // namespace son
