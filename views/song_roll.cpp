/*
 * Builds the data a song roll view draws from a song timeline. songContent gathers, for each
 * non-empty span, the notes of each pattern slot that fall inside that span. entryBlocks lays each
 * span out as a rectangle in a lane chosen by its nesting depth. blockCaption labels a block, and
 * blocksHeight gives the total height of the laid-out blocks.
 */
#include "views/song_roll.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "song/song_records.h"
#include "text/field_text.h"

namespace son::roll {

Content songContent(const SongTables& tables, const SongTimeline& timeline, Playing playing) {
    Content content;
    content.until = timeline.end;
    for (const EntrySpan& span : timeline.spans) {
        // Spans with no length are skipped in both content and layout.
        if (span.from >= span.to) continue;
        for (const SlotNotes& slot : patternNotes(tables, span.entry)) {
            TrackNotes played = notesInSpan(*slot.notes, span);
            // Slots with neither notes nor strays inside the span add no track.
            if (played.notes.empty() && played.strays.empty()) continue;
            const int track = slot.notes->track;
            content.tracks.push_back({slot.slot, unpadded(tables.trackName[track]), std::make_shared<const TrackNotes>(std::move(played)),
                                      slotPart(tables, span.entry, slot.slot, playing), span.entry});
        }
    }
    return content;
}

std::vector<EntryBlock> entryBlocks(const SongTables& tables, const SongTimeline& timeline, const Scene& scene) {
    std::set<int> levels;
    for (const EntrySpan& span : timeline.spans) levels.insert(span.nesting);
    std::vector<EntryBlock> blocks;
    for (const EntrySpan& span : timeline.spans) {
        if (span.from >= span.to) continue;
        // The lane is the rank of this nesting value among all values present, so nesting levels
        // {0, 2, 5} map to lanes 0, 1 and 2.
        const auto lane = static_cast<double>(std::distance(levels.begin(), levels.find(span.nesting)));
        const double left = xOfTick(scene, span.start);
        // Clamping to start keeps the width from going negative.
        const double right = xOfTick(scene, std::max(span.start, span.to));
        // The two units taken off the height leave a gap between stacked lanes.
        blocks.push_back({{left, lane * blockLaneHeight, right - left, blockLaneHeight - 2}, span.entry, span.pattern, span.nesting,
                          unpadded(entryTitle(tables, span.entry)), std::max(0, span.to - span.start)});
    }
    return blocks;
}

std::string blockCaption(const EntryBlock& block) {
    const auto counted = [](std::int32_t n, const char* one) { return std::to_string(n) + " " + one + (n == 1 ? "" : "s"); };
    // Whole beats, a beat begun counting as one.
    const std::int32_t allBeats = (block.length + grid::ticksPerBeat - 1) / grid::ticksPerBeat;
    const std::int32_t beatsPerBar = grid::ticksPerBar / grid::ticksPerBeat;
    const std::int32_t bars = allBeats / beatsPerBar;
    const std::int32_t beats = allBeats % beatsPerBar;
    // With 4 beats per bar, 9 beats gives "2 bars 1 beat", 4 gives "1 bar", 3 gives "3 beats" and
    // 0 gives "0 bars".
    std::string length = bars > 0 || beats == 0 ? counted(bars, "bar") : std::string();
    if (beats > 0) length += (length.empty() ? "" : " ") + counted(beats, "beat");
    return block.text + "  " + std::to_string(block.pattern) + "  " + length;
}

double blocksHeight(const std::vector<EntryBlock>& blocks) {
    double height = 0;
    // The height is the bottom of the lowest lane used, and 0 when there are no blocks.
    for (const EntryBlock& block : blocks) height = std::max(height, block.box.y + blockLaneHeight);
    return height;
}

}  // namespace son::roll
