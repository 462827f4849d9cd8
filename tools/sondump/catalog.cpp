/*
 * Builds the catalogue output. runCatalog walks the song files and loads each one through
 * writeInOrder. It then writes one line per row in text, JSON lines or CSV using catalogLine; with
 * duplicates it instead collects paths by fingerprint and prints only the groups of two or more at
 * the end. A row counts as loaded only when its status is "ok" or "warn", and only loaded rows
 * carry the title, sizes and channels. Paths and titles always pass through quotedName, csvPath or
 * shownUtf8 before reaching the output.
 */
#include "sondump/catalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>

#include "archive/ordered_work.h"
#include "song/name_text.h"
#include "sondump/json_text.h"
#include "sondump/scan.h"
#include "sondump/sondump.h"
#include "views/shown_text.h"

namespace son {
namespace {

// Joins the channel numbers with spaces, adding ":program" only when the program is above zero;
// channel 1 with program 0 and channel 10 with program 5 give "1 10:5", and an empty list gives
// "".
std::string channelsText(const std::vector<CatalogChannel>& channels) {
    std::string text;
    for (const CatalogChannel& c : channels) {
        text += (text.empty() ? "" : " ") + std::to_string(c.channel) + (c.program > 0 ? ":" + std::to_string(c.program) : "");
    }
    return text;
}

// Fixed decimals through snprintf, so rounded(120.456, 2) gives "120.46"; snprintf truncates
// rather than overrunning the 32-byte buffer.
std::string rounded(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A path as a CSV cell takes it: as it is where it is UTF-8 without control bytes, else quoted
// as a shell reads it back, so that no byte of a name can act on a terminal.
std::string csvPath(const std::string& path) {
    // Control bytes here are those below 0x20 and DEL (0x7F); a path that is not valid UTF-8 or
    // holds one of them is quoted.
    const bool plain = isUtf8(path) && std::none_of(path.begin(), path.end(), [](char c) {
                           const auto b = static_cast<unsigned char>(c);
                           return b < 0x20 || b == 0x7F;
                       });
    return plain ? path : quotedName(path);
}

// A CSV cell: quoted where it holds a comma, a quote or a line end, its quotes doubled.
std::string csvCell(const std::string& text) {
    // A cell with no comma, quote, CR or LF is left as it is; otherwise a"b,c becomes "a""b,c".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string cell = "\"";
    for (const char c : text) cell += c == '"' ? std::string("\"\"") : std::string(1, c);
    return cell + "\"";
}

// A group of songs with the same music: a line, a JSON object, or a CSV row for each song.
std::string duplicateLines(const std::string& music, const std::vector<std::string>& songs, CatalogFormat format) {
    // JSON gives one object per group, holding the fingerprint and the array of paths.
    if (format == CatalogFormat::json) {
        return dump::jsonText(nlohmann::ordered_json{{"fingerprint", music}, {"paths", songs}}) + "\n";
    }
    std::string lines;
    if (format == CatalogFormat::csv) {
        // CSV gives one row per song, fingerprint first, matching the "fingerprint,path" header
        // that runCatalog writes.
        for (const std::string& song : songs) lines += music + "," + csvCell(csvPath(song)) + "\n";
        return lines;
    }
    // Text gives one line per group, with each path quoted as a shell reads it.
    lines = "the same music (" + music + "):";
    for (const std::string& song : songs) lines += " " + quotedName(song);
    return lines + "\n";
}

}  // namespace

// The column order must match the thirteen cells that catalogLine builds for CSV.
std::string catalogCsvHeader() {
    return "path,status,reason,title,bars,seconds,tempo,entries,patterns,tracks,notes,channels,fingerprint";
}

std::string catalogLine(const CatalogRow& r, CatalogFormat format) {
    // Rows of any other status show only path, status and reason.
    const bool loaded = r.status == "ok" || r.status == "warn";
    if (format == CatalogFormat::json) {
        nlohmann::ordered_json line = {{"path", r.path}, {"status", r.status}};
        // JSON omits reason entirely when it is empty.
        if (!r.reason.empty()) line["reason"] = r.reason;
        if (loaded) {
            nlohmann::ordered_json channels = nlohmann::ordered_json::array();
            for (const CatalogChannel& c : r.channels) channels.push_back({{"channel", c.channel}, {"program", c.program}});
            // Seconds and tempo are rounded to two decimals by scaling by 100, rounding and
            // scaling back, so 93.456 becomes 93.46.
            line.update({{"title", shownUtf8(r.title, LineEnds::none)}, {"bars", r.bars}, {"seconds", std::round(r.seconds * 100) / 100},
                         {"tempo", std::round(r.tempo * 100) / 100}, {"entries", r.entries}, {"patterns", r.patterns},
                         {"tracks", r.tracks}, {"notes", r.notes}, {"channels", channels}, {"fingerprint", r.fingerprint}});
        }
        return dump::jsonText(line);
    }
    if (format == CatalogFormat::csv) {
        // Rows that did not load keep all thirteen columns, blank after the reason, so every row
        // lines up with the header.
        const std::vector<std::string> cells =
            loaded ? std::vector<std::string>{csvPath(r.path), r.status, r.reason, shownUtf8(r.title, LineEnds::none), std::to_string(r.bars), rounded(r.seconds, 2),
                                              rounded(r.tempo, 2), std::to_string(r.entries), std::to_string(r.patterns),
                                              std::to_string(r.tracks), std::to_string(r.notes), channelsText(r.channels),
                                              r.fingerprint}
                   : std::vector<std::string>{csvPath(r.path), r.status, r.reason, "", "", "", "", "", "", "", "", "", ""};
        std::string line;
        // Every cell is CSV-quoted here, including the path after csvPath has quoted it for the
        // shell.
        for (const std::string& cell : cells) line += (line.empty() ? "" : ",") + csvCell(cell);
        return line;
    }
    std::string line = quotedName(r.path) + ": " + r.status + ": ";
    // A row that did not load ends with its reason and nothing more.
    if (!loaded) return line + r.reason;
    line += quotedName(r.title) + ", " + std::to_string(r.bars) + " bars, " + rounded(r.seconds, 1) + " s at " +
            rounded(r.tempo, 1) + " bpm; " + std::to_string(r.entries) + " entries, " + std::to_string(r.patterns) +
            " patterns, " + std::to_string(r.tracks) + " tracks, " + std::to_string(r.notes) + " notes; channels " +
            (r.channels.empty() ? "none" : channelsText(r.channels)) + "; music " + (r.fingerprint.empty() ? "none" : r.fingerprint);
    // A warn row's reason follows the details after "; ".
    return r.reason.empty() ? line : line + "; " + r.reason;
}

int runCatalog(const std::vector<std::string>& paths, CatalogFormat format, bool duplicates, const Terminal& terminal,
               std::ostream& out, std::ostream& err) {
    const std::vector<WalkItem> items = songFilesUnder(paths);
    Progress progress(err, terminal.stderrIsTerminal, items.size(), "cataloguing");
    std::map<std::string, std::vector<std::string>> byMusic;
    std::size_t loaded = 0;
    // The header is written before any row; in duplicates mode it is the two-column header of
    // duplicateLines.
    if (format == CatalogFormat::csv) out << (duplicates ? "fingerprint,path" : catalogCsvHeader()) << '\n';
    // Each worker gets its own tables from makeSongTables. In duplicates mode the line lambda
    // yields an empty string for every row, because the groups are written after the run. The last
    // lambda counts loaded rows and files each path under its fingerprint.
    const bool written = writeInOrder(
        items, progress, [] { return makeSongTables(); }, [](const WalkItem& item, SongTables& tables) { return catalogItem(item, tables); },
        [](const WalkItem& item) { return quotedName(item.path); },
        [&](const WalkItem&, const CatalogRow& row) { return duplicates ? std::string() : catalogLine(row, format); },
        [&](const CatalogRow& row) {
            if (row.status == "ok" || row.status == "warn") ++loaded;
            // A row with an empty fingerprint never joins a group.
            if (!row.fingerprint.empty()) byMusic[row.fingerprint].push_back(row.path);
        },
        terminal.stdoutIsTerminal, out);
    if (!written) return failed;
    if (duplicates) {
        // std::map iterates in sorted key order, so the groups come out ordered by fingerprint
        // rather than by file order.
        for (const auto& [music, songs] : byMusic) {
            if (songs.size() > 1) out << duplicateLines(music, songs, format);
        }
    }
    // The flush is checked before the summary, so a write failure returns failed.
    if (!out.flush()) return failed;
    (terminal.stdoutIsTerminal ? out : err) << "catalogued " << loaded << " of " << items.size() << " song files\n";
    // The summary goes to stdout only when stdout is a terminal, keeping piped output to rows
    // alone. The status is done only when every file loaded; with no files at all, 0 equals 0 and
    // the result is done.
    return loaded == items.size() ? done : refused;
}

}  // namespace son
