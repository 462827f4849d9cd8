/*
 * Makes one catalog row for a song file: its load status, title, counts of entries, tracks,
 * patterns, bars and notes, its length in seconds, its starting tempo, the channels with their
 * first programs, and a fingerprint of its notes. catalogSong reads and checks the file and loads
 * it into tables the caller owns. It then builds the song's timeline and performs it as timed MIDI
 * messages, which describeMusic reads. catalogItem turns a walk error or a thrown exception into a
 * row with a status and a reason.
 */
#include "archive/catalog_row.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "midi/midi_export.h"
#include "music/song_timeline.h"
#include "song/checked_song.h"
#include "song/musical_time.h"
#include "song/song_load.h"
#include "text/field_text.h"

namespace son {
namespace {

// Message kinds, compared with the high four bits of the status byte.
constexpr std::uint8_t noteOn = 0x90, programChange = 0xC0;
// Channels are numbered across ports from 1: port 1 with low nibble 0 gives 1·16 + 0 + 1 = 17.
constexpr int channelsAPort = 16;

// FNV-1a over the notes' start ticks, channels and keys.
class Fingerprint {
public:
    void add(std::uint64_t value, int bytes) {
        // The value's lowest bytes are added, lowest first.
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
        // The first program change on a channel wins; it is stored plus one so that program 0 is
        // told apart from none.
        if (kind == programChange && timed.message.size() > 1 && programs[channel] == 0) programs[channel] = timed.message[1] + 1;
        // A note-on with velocity 0 ends a note and is not counted.
        if (kind != noteOn || timed.message.size() < 3 || timed.message[2] == 0) continue;
        // A channel that plays notes is listed even with no program change, with 0.
        programs.try_emplace(channel, 0);
        fingerprint.add(static_cast<std::uint32_t>(timed.ticks), 4);
        fingerprint.add(static_cast<std::uint64_t>(channel), 1);
        fingerprint.add(timed.message[1], 1);
        ++row.notes;
    }
    for (const auto& [channel, program] : programs) row.channels.push_back({channel, program});
    if (row.notes > 0) row.fingerprint = fingerprint.text();
}

CatalogRow unloaded(const std::string& path, const char* status, const std::string& reason) {
    CatalogRow row;
    row.path = path;
    row.status = status;
    row.reason = reason;
    return row;
}

}  // namespace

CatalogRow catalogSong(const std::string& path, SongTables& tables) {
    CatalogRow row = unloaded(path, "ok", {});
    auto read = readSong(path);
    if (auto* refusal = std::get_if<Refusal>(&read)) return unloaded(path, "refused", refusal->reason);
    const CheckedSong& song = std::get<CheckedSong>(read);
    loadSong(tables, song);
    // The row starts as "ok"; only the first warning's reason is kept, with the status "warn".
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
    // Bars are counted from bar one's tick and rounded up, never below 0: a timeline ending half a
    // bar past bar one gives 1.
    row.bars = std::max(0, static_cast<int>(std::ceil(static_cast<double>(timeline.end - grid::barOneTick) / grid::ticksPerBar)));
    const midi::Performance performance = midi::performSong(tables, timeline);
    row.seconds = performance.secondsAt(performance.end);
    // Only a tempo set at tick 0 counts as the starting one; otherwise the standard quarter is
    // used. 60,000,000 microseconds a minute over the microseconds a quarter lasts gives beats a
    // minute: 500000 gives 120.
    const bool setAtStart = !performance.tempos.empty() && performance.tempos.front().ticks == 0;
    row.tempo = 60'000'000.0 / (setAtStart ? performance.tempos.front().quarterMicroseconds : midi::standardQuarter);
    describeMusic(row, performance);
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

}  // namespace son
