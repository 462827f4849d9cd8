#include "sondump/catalog.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>

#include "midi/midi_export.h"
#include "music/song_timeline.h"
#include "song/checked_song.h"
#include "song/musical_time.h"
#include "song/name_text.h"
#include "song/song_load.h"
#include "sondump/json_text.h"
#include "sondump/ordered_work.h"
#include "sondump/scan.h"
#include "sondump/sondump.h"
#include "text/field_text.h"
#include "views/shown_text.h"

namespace son {
namespace {

constexpr std::uint8_t noteOn = 0x90, programChange = 0xC0;
constexpr int channelsAPort = 16;

// FNV-1a over the notes' start ticks, channels and keys.
class Fingerprint {
public:
    void add(std::uint64_t value, int bytes) {
        for (int b = 0; b < bytes; ++b) hash_ = (hash_ ^ ((value >> (8 * b)) & 0xFF)) * 0x100000001B3ULL;
    }
    [[nodiscard]] std::string text() const {
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash_));
        return digits;
    }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

void describeMusic(CatalogRow& row, const midi::Performance& performance) {
    std::map<int, int> programs;  // channel: first program, 0 for none yet
    Fingerprint fingerprint;
    for (const midi::TimedMessage& timed : performance.messages) {
        if (timed.message.empty()) continue;
        const int kind = timed.message[0] & 0xF0;
        const int channel = timed.port * channelsAPort + (timed.message[0] & 0x0F) + 1;
        if (kind == programChange && timed.message.size() > 1 && programs[channel] == 0) programs[channel] = timed.message[1] + 1;
        if (kind != noteOn || timed.message.size() < 3 || timed.message[2] == 0) continue;
        programs.try_emplace(channel, 0);
        fingerprint.add(static_cast<std::uint32_t>(timed.ticks), 4);
        fingerprint.add(static_cast<std::uint64_t>(channel), 1);
        fingerprint.add(timed.message[1], 1);
        ++row.notes;
    }
    for (const auto& [channel, program] : programs) row.channels.push_back({channel, program});
    if (row.notes > 0) row.fingerprint = fingerprint.text();
}

std::string channelsText(const std::vector<CatalogChannel>& channels) {
    std::string text;
    for (const CatalogChannel& c : channels) {
        text += (text.empty() ? "" : " ") + std::to_string(c.channel) + (c.program > 0 ? ":" + std::to_string(c.program) : "");
    }
    return text;
}

std::string rounded(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A path as a CSV cell takes it: as it is where it is UTF-8 without control bytes, else quoted
// as a shell reads it back, so that no byte of a name can act on a terminal.
std::string csvPath(const std::string& path) {
    const bool plain = isUtf8(path) && std::none_of(path.begin(), path.end(), [](char c) {
                           const auto b = static_cast<unsigned char>(c);
                           return b < 0x20 || b == 0x7F;
                       });
    return plain ? path : quotedName(path);
}

// A CSV cell: quoted where it holds a comma, a quote or a line end, its quotes doubled.
std::string csvCell(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string cell = "\"";
    for (const char c : text) cell += c == '"' ? std::string("\"\"") : std::string(1, c);
    return cell + "\"";
}

// A group of songs with the same music: a line, a JSON object, or a CSV row for each song.
std::string duplicateLines(const std::string& music, const std::vector<std::string>& songs, CatalogFormat format) {
    if (format == CatalogFormat::json) {
        return dump::jsonText(nlohmann::ordered_json{{"fingerprint", music}, {"paths", songs}}) + "\n";
    }
    std::string lines;
    if (format == CatalogFormat::csv) {
        for (const std::string& song : songs) lines += music + "," + csvCell(csvPath(song)) + "\n";
        return lines;
    }
    lines = "the same music (" + music + "):";
    for (const std::string& song : songs) lines += " " + quotedName(song);
    return lines + "\n";
}

CatalogRow unloaded(const std::string& path, const char* status, const std::string& reason) {
    CatalogRow row;
    row.path = path;
    row.status = status;
    row.reason = reason;
    return row;
}

CatalogRow catalogItem(const WalkItem& item, SongTables& tables) {
    if (item.error) return unloaded(item.path, "error", *item.error);
    try {
        return catalogSong(item.path, tables);
    } catch (const std::exception& e) {
        return unloaded(item.path, "refused", e.what());
    }
}

}  // namespace

CatalogRow catalogSong(const std::string& path, SongTables& tables) {
    CatalogRow row = unloaded(path, "ok", {});
    auto read = readSong(path);
    if (auto* refusal = std::get_if<Refusal>(&read)) return unloaded(path, "refused", refusal->reason);
    const CheckedSong& song = std::get<CheckedSong>(read);
    loadSong(tables, song);
    if (!song.warnings().empty()) {
        row.status = "warn";
        row.reason = song.warnings().front().reason;
    }
    row.title = unpadded(tables.textBlock[1]);
    row.entries = song.arrangeCount();
    row.tracks = static_cast<int>(song.tracks().size());
    const SongTimeline timeline = songTimeline(tables, song.arrangeCount());
    std::set<int> patterns;
    for (const EntrySpan& span : timeline.spans) patterns.insert(span.pattern);
    row.patterns = static_cast<int>(patterns.size());
    row.bars = std::max(0, static_cast<int>(std::ceil(static_cast<double>(timeline.end - grid::barOneTick) / grid::ticksPerBar)));
    const midi::Performance performance = midi::performSong(tables, timeline);
    row.seconds = performance.secondsAt(performance.end);
    const bool setAtStart = !performance.tempos.empty() && performance.tempos.front().ticks == 0;
    row.tempo = 60'000'000.0 / (setAtStart ? performance.tempos.front().quarterMicroseconds : midi::standardQuarter);
    describeMusic(row, performance);
    return row;
}

std::string catalogCsvHeader() {
    return "path,status,reason,title,bars,seconds,tempo,entries,patterns,tracks,notes,channels,fingerprint";
}

std::string catalogLine(const CatalogRow& r, CatalogFormat format) {
    const bool loaded = r.status == "ok" || r.status == "warn";
    if (format == CatalogFormat::json) {
        nlohmann::ordered_json line = {{"path", r.path}, {"status", r.status}};
        if (!r.reason.empty()) line["reason"] = r.reason;
        if (loaded) {
            nlohmann::ordered_json channels = nlohmann::ordered_json::array();
            for (const CatalogChannel& c : r.channels) channels.push_back({{"channel", c.channel}, {"program", c.program}});
            line.update({{"title", shownUtf8(r.title, LineEnds::none)}, {"bars", r.bars}, {"seconds", std::round(r.seconds * 100) / 100},
                         {"tempo", std::round(r.tempo * 100) / 100}, {"entries", r.entries}, {"patterns", r.patterns},
                         {"tracks", r.tracks}, {"notes", r.notes}, {"channels", channels}, {"fingerprint", r.fingerprint}});
        }
        return dump::jsonText(line);
    }
    if (format == CatalogFormat::csv) {
        const std::vector<std::string> cells =
            loaded ? std::vector<std::string>{csvPath(r.path), r.status, r.reason, shownUtf8(r.title, LineEnds::none), std::to_string(r.bars), rounded(r.seconds, 2),
                                              rounded(r.tempo, 2), std::to_string(r.entries), std::to_string(r.patterns),
                                              std::to_string(r.tracks), std::to_string(r.notes), channelsText(r.channels),
                                              r.fingerprint}
                   : std::vector<std::string>{csvPath(r.path), r.status, r.reason, "", "", "", "", "", "", "", "", "", ""};
        std::string line;
        for (const std::string& cell : cells) line += (line.empty() ? "" : ",") + csvCell(cell);
        return line;
    }
    std::string line = quotedName(r.path) + ": " + r.status + ": ";
    if (!loaded) return line + r.reason;
    line += quotedName(r.title) + ", " + std::to_string(r.bars) + " bars, " + rounded(r.seconds, 1) + " s at " +
            rounded(r.tempo, 1) + " bpm; " + std::to_string(r.entries) + " entries, " + std::to_string(r.patterns) +
            " patterns, " + std::to_string(r.tracks) + " tracks, " + std::to_string(r.notes) + " notes; channels " +
            (r.channels.empty() ? "none" : channelsText(r.channels)) + "; music " + (r.fingerprint.empty() ? "none" : r.fingerprint);
    return r.reason.empty() ? line : line + "; " + r.reason;
}

int runCatalog(const std::vector<std::string>& paths, CatalogFormat format, bool duplicates, const Terminal& terminal,
               std::ostream& out, std::ostream& err) {
    const std::vector<WalkItem> items = songFilesUnder(paths);
    Progress progress(err, terminal.stderrIsTerminal, items.size(), "cataloguing");
    std::map<std::string, std::vector<std::string>> byMusic;
    std::size_t loaded = 0;
    if (format == CatalogFormat::csv) out << (duplicates ? "fingerprint,path" : catalogCsvHeader()) << '\n';
    const bool written = writeInOrder(
        items, progress, [] { return makeSongTables(); }, [](const WalkItem& item, SongTables& tables) { return catalogItem(item, tables); },
        [](const WalkItem& item) { return quotedName(item.path); },
        [&](const WalkItem&, const CatalogRow& row) { return duplicates ? std::string() : catalogLine(row, format); },
        [&](const CatalogRow& row) {
            if (row.status == "ok" || row.status == "warn") ++loaded;
            if (!row.fingerprint.empty()) byMusic[row.fingerprint].push_back(row.path);
        },
        terminal.stdoutIsTerminal, out);
    if (!written) return failed;
    if (duplicates) {
        for (const auto& [music, songs] : byMusic) {
            if (songs.size() > 1) out << duplicateLines(music, songs, format);
        }
    }
    if (!out.flush()) return failed;
    (terminal.stdoutIsTerminal ? out : err) << "catalogued " << loaded << " of " << items.size() << " song files\n";
    return loaded == items.size() ? done : refused;
}

}  // namespace son
