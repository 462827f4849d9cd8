/*
 * Builds each export as an Export of chunks, then passes it to fileOf for a Standard MIDI File or
 * to performanceOf for playback. A track or a single slot gives one chunk, and a pattern gives one
 * chunk for each slot that has events. Tempo::ofBpm checks a requested tempo, Performance converts
 * between ticks and seconds along its tempo list, and reportText turns an export's counts into one
 * line.
 */
#include "midi/midi_export.h"

#include <algorithm>
#include <cmath>

#include "midi_chunks.h"
#include "song/song_layout.h"
#include "song/song_records.h"
#include "text/field_text.h"

namespace son::midi {
namespace {

// One chunk named after the track; the export has no sequence name, and the chunk is kept even
// when it has no events.
Export trackExport(const SongTables& t, const Part& part) {
    Export out;
    out.chunks.push_back(chunkOf(trackEvents(t, part.track), part, unpadded(t.trackName[part.track]), out.report));
    return out;
}

Export patternExport(const SongTables& t, int entry, Playing playing) {
    Export out;
    out.sequenceName = unpadded(t.patternName[patternOf(t, entry)]);
    for (int s = 1; s <= layout::slotsPerPattern; ++s) {
        const Part part = slotPart(t, entry, s, playing);
        // Each slot decodes its track afresh, even where slots share one; every slot's counts go
        // into the same report.
        Chunk chunk = chunkOf(trackEvents(t, part.track), part, "slot " + std::to_string(s) + ": " + unpadded(t.trackName[part.track]),
                              out.report);
        // Slots without events are dropped, so a slot's number survives only in its chunk's name.
        if (!chunk.events.empty()) out.chunks.push_back(std::move(chunk));
    }
    return out;
}

}  // namespace

std::optional<Tempo> Tempo::ofBpm(double bpm) {
    // NaN fails both comparisons.
    if (!(bpm >= slowestBpm && bpm <= fastestBpm)) return std::nullopt;
    // Clamping to 1..longestQuarter keeps a rounded result within what a Set Tempo can hold.
    const auto microseconds = static_cast<std::uint32_t>(std::lround(fastestBpm / bpm));
    return Tempo(std::clamp<std::uint32_t>(microseconds, 1, longestQuarter));
}

MidiFile exportTrack(const SongTables& t, int track, Options options) {
    return fileOf(t, trackExport(t, trackPart(t, track, options.playing)), options.tempo);
}

MidiFile exportSlot(const SongTables& t, int entry, int slot, Options options) {
    // As a slot of an entry, the part also takes that entry's pattern transpose through slotPart.
    return fileOf(t, trackExport(t, slotPart(t, entry, slot, options.playing)), options.tempo);
}

MidiFile exportPattern(const SongTables& t, int entry, Options options) {
    return fileOf(t, patternExport(t, entry, options.playing), options.tempo);
}

Performance performTrack(const SongTables& t, int track, Options options) {
    return performanceOf(trackExport(t, trackPart(t, track, options.playing)), options.tempo);
}

Performance performSlot(const SongTables& t, int entry, int slot, Options options) {
    return performanceOf(trackExport(t, slotPart(t, entry, slot, options.playing)), options.tempo);
}

Performance performPattern(const SongTables& t, int entry, Options options) {
    return performanceOf(patternExport(t, entry, options.playing), options.tempo);
}

// Sums each tempo's stretch up to `ticks`, counted here in quarters: tempos at quarter 0 (500000
// µs) and quarter 2 (250000 µs) put quarter 3 at 2 × 0.5 + 1 × 0.25 = 1.25 s. Ticks before the
// first tempo add nothing, an empty list gives 0, and the tempos must be in tick order.
double Performance::secondsAt(std::int32_t ticks) const {
    double seconds = 0;
    for (std::size_t k = 0; k < tempos.size(); ++k) {
        const std::int32_t from = tempos[k].ticks;
        // A tempo at or after the target adds nothing, and neither can any later one, so the walk
        // ends.
        if (from >= ticks) break;
        const std::int32_t to = k + 1 < tempos.size() ? std::min(ticks, tempos[k + 1].ticks) : ticks;
        seconds += static_cast<double>(to - from) * tempos[k].quarterMicroseconds / 1e6 / ticksPerQuarter;
    }
    return seconds;
}

// Walks the same stretches, adding each one's seconds until the next would pass `seconds`; the
// rest falls in that stretch and is truncated to whole ticks. The last tempo runs on without end,
// so with the tempos above 1.25 s lands on quarter 3. An empty list gives 0.
std::int32_t Performance::ticksAt(double seconds) const {
    double elapsed = 0;
    for (std::size_t k = 0; k < tempos.size(); ++k) {
        const double perTick = tempos[k].quarterMicroseconds / 1e6 / ticksPerQuarter;
        const bool last = k + 1 == tempos.size();
        const double span = last ? 0 : (tempos[k + 1].ticks - tempos[k].ticks) * perTick;
        if (last || elapsed + span > seconds) return tempos[k].ticks + static_cast<std::int32_t>((seconds - elapsed) / perTick);
        elapsed += span;
    }
    return 0;
}

// The first clause always appears; each later one appears only when its count is nonzero, and the
// program clause when either of its two counts is.
std::string reportText(const ExportReport& r) {
    std::string text = "wrote " + std::to_string(r.trackChunks) + (r.trackChunks == 1 ? " track: " : " tracks: ") +
                       std::to_string(r.notes) + " notes, " + std::to_string(r.noteOffs) + " note-offs, " +
                       std::to_string(r.otherChannelMessages) + " other channel messages, " +
                       std::to_string(r.textEvents) + " events kept as text; time 0 is bar " +
                       std::to_string(r.originBar);
    if (r.foldedChannels > 0) text += "; " + std::to_string(r.foldedChannels) + " channels above 15 folded into 0-15";
    if (r.foldedData > 0) text += "; " + std::to_string(r.foldedData) + " data bytes above 127 folded into 0-127";
    if (r.songTempos > 0) text += "; " + std::to_string(r.songTempos) + " of the song's tempo events set the tempo";
    if (r.slowTempos > 0) {
        text += "; " + std::to_string(r.slowTempos) + " tempo events slower than a Set Tempo holds (3.5763 beats a minute) left out";
    }
    if (r.closedNotes > 0) text += "; " + std::to_string(r.closedNotes) + " notes still on at the end closed";
    if (r.cutNotes > 0) text += "; " + std::to_string(r.cutNotes) + " notes ended where the next entry starts";
    if (r.leftOutNotes > 0) text += "; " + std::to_string(r.leftOutNotes) + " notes outside 0-127 left out";
    if (r.programs + r.withoutProgram > 0) {
        text += "; " + std::to_string(r.programs) + (r.programs == 1 ? " part" : " parts") + " with a program, " +
                std::to_string(r.withoutProgram) + " on a channel without one";
    }
    return text;
}

}  // namespace son::midi
