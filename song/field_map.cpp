#include "song/field_map.h"

#include <algorithm>

#include "song/song_layout.h"
#include "song/song_records.h"

namespace son {
namespace {

using namespace layout;

std::string str(std::int64_t v) { return std::to_string(v); }

// What the bytes of a track header mean, where a view reads them.
std::string headerMeaning(int b) {
    using namespace headerByte;
    if (b >= nameFirst && b < nameFirst + trackNameLength) return " (name, character " + str(b - nameFirst + 1) + ")";
    switch (b) {
        case kind: return " (kind)";
        case channel: return " (channel)";
        case transpose: return " (transpose)";
        case velocity: return " (velocity)";
        case ghostHigh: return " (ghost, high byte)";
        case ghostLow: return " (ghost, low byte)";
        default: return {};
    }
}

std::string eventMeaning(int b, const EventBytes& event) {
    using namespace eventByte;
    const DecodedEvent e = decodeEvent(event);
    if (e.endMarker && b <= tickLow) return " (end marker)";
    switch (b) {
        case data: return e.type == eventType::note || e.type == eventType::noteOff ? " (note number)" : " (first data value)";
        case typeAndTickHigh: return " (type " + str(e.type) + " and tick bits 16-19)";
        case tickMid: return " (tick bits 8-15)";
        case tickLow: return " (tick bits 0-7)";
        case value: return " (value, stored doubled)";
        case number: return " (number, shown plus 1)";
        default: return {};
    }
}

std::string entryMeaning(int f) {
    using namespace entryField;
    if (f >= textFirst && f < textFirst + entryTextLength) return " (text, character " + str(f - textFirst + 1) + ")";
    switch (f) {
        case pattern: return " (pattern)";
        case startHigh: return " (start, tick bits 16-19)";
        case startMid: return " (start, tick bits 8-15)";
        case startLow: return " (start, tick bits 0-7)";
        case transpose: return " (pattern transpose)";
        case nesting: return " (nesting level)";
        case slotFlags8And16: return " (flags of slots 8 and 16)";
        case upbeatHigh: return " (upbeat, high byte)";
        case upbeatLow: return " (upbeat, low byte)";
        case slotFlags9To15: return " (flags of slots 9 to 15)";
        case slotFlags1To7: return " (flags of slots 1 to 7)";
        default: return {};
    }
}

std::string lowOrHigh(std::int64_t offset) { return offset % 2 == 0 ? ", low byte" : ", high byte"; }

}  // namespace

FieldMap::FieldMap(const CheckedSong& song) : song_(song) {
    const int n = song.arrangeCount();
    const auto add = [&](RegionKind kind, std::int64_t first, std::int64_t size, int track = 0) {
        if (size > 0) regions_.push_back({kind, first, first + size - 1, track});
    };
    add(RegionKind::headerWords1, head1Pos, 2 * head1Values);
    add(RegionKind::channels, channelPos, channelCount * channelRecordSize);
    add(RegionKind::headerBytes2, head2Pos, head2Values);
    add(RegionKind::headerWords3, head3Pos, 2 * head3Values);
    add(RegionKind::notUsed, unusedLongsPos, unusedLongsSize);
    add(RegionKind::slotTable, slotTablePos, patternCount * slotsPerPattern * slotRecordSize);
    add(RegionKind::fixedRecords, fixedRecordPos, fixedTrackCount * fixedRecordSize);
    add(RegionKind::notUsed, fixedRecordPos + fixedTrackCount * fixedRecordSize, unusedAfterFixedSize);
    add(RegionKind::arrangement, arrangePos, arrangeEntrySize * n);
    add(RegionKind::arrangementEnd, arrangeEndPos(n), 1);
    add(RegionKind::notUsed, arrangeEndPos(n) + 1, unusedAfterArrangeSize);
    add(RegionKind::patternNames, patternNamePos(n), patternCount * patternNameLength);
    add(RegionKind::notUsed, patternNamePos(n) + patternCount * patternNameLength, unusedAfterNamesSize);
    add(RegionKind::textBlocks, textBlockPos(n), textBlockCount * textBlockLength);
    // The unused blocks before the loaded tracks, as far as the file goes.
    const std::int64_t tracksFrom = loadedTrackPos(n);
    add(RegionKind::notUsed, textBlockEnd(n) + 1, std::min(tracksFrom - 1, song.length()) - textBlockEnd(n));
    int track = firstLoadedTrack;
    for (const TrackSpan& span : song.tracks()) {
        add(RegionKind::loadedTrack, span.position, trackHeaderSize + std::int64_t{eventSize} * span.eventCount, track++);
    }
    const std::int64_t end = regions_.back().last;
    add(RegionKind::afterLastTrack, end + 1, song.length() - end);
}

const Region& FieldMap::regionOf(std::int64_t pos) const {
    const auto it = std::upper_bound(regions_.begin(), regions_.end(), pos,
                                     [](std::int64_t p, const Region& r) { return p < r.first; });
    return *std::prev(it);
}

FieldPlace FieldMap::placeOf(std::int64_t pos) const {
    const Region& r = regionOf(pos);
    const std::int64_t offset = pos - r.first;
    const auto place = [&](int record, int event, std::int64_t byte) {
        return FieldPlace{r.kind, record, event, static_cast<int>(byte)};
    };
    switch (r.kind) {
        case RegionKind::headerWords1:
        case RegionKind::headerWords3: return place(static_cast<int>(offset / 2) + 1, 0, offset % 2 + 1);
        case RegionKind::headerBytes2: return place(static_cast<int>(offset) + 1, 0, 1);
        case RegionKind::channels:
            return place(static_cast<int>(offset / channelRecordSize), 0, offset % channelRecordSize + 1);
        case RegionKind::slotTable: {
            const auto pattern = static_cast<int>(offset / (slotsPerPattern * slotRecordSize));
            const auto slot = static_cast<int>(offset / slotRecordSize % slotsPerPattern) + 1;
            return place(pattern, slot, offset % slotRecordSize + 1);
        }
        case RegionKind::fixedRecords: {
            const auto track = static_cast<int>(offset / fixedRecordSize);
            const std::int64_t b = offset % fixedRecordSize;
            return b < trackHeaderSize ? place(track, 0, b + 1) : place(track, 1, b - trackHeaderSize + 1);
        }
        case RegionKind::arrangement:
            return place(static_cast<int>(offset / arrangeEntrySize) + 1, 0, offset % arrangeEntrySize + 1);
        case RegionKind::patternNames:
            return place(static_cast<int>(offset / patternNameLength), 0, offset % patternNameLength + 1);
        case RegionKind::textBlocks:
            return place(static_cast<int>(offset / textBlockLength) + 1, 0, offset % textBlockLength + 1);
        case RegionKind::loadedTrack: {
            if (offset < trackHeaderSize) return place(r.track, 0, offset + 1);
            const std::int64_t e = offset - trackHeaderSize;
            return place(r.track, static_cast<int>(e / eventSize) + 1, e % eventSize + 1);
        }
        default: return place(0, 0, offset + 1);
    }
}

std::string FieldMap::nameOf(std::int64_t pos) const { return nameOf(regionOf(pos), pos); }

std::string FieldMap::nameOf(const Region& region, std::int64_t pos) const {
    const FieldPlace p = placeOf(pos);
    const auto eventAt = [&](std::int64_t first) {
        EventBytes bytes{};
        for (int k = 0; k < eventSize; ++k) bytes[static_cast<std::size_t>(k)] = song_.at(first + k);
        return bytes;
    };
    switch (region.kind) {
        case RegionKind::headerWords1:
        case RegionKind::headerWords3: {
            const int block = region.kind == RegionKind::headerWords1 ? 1 : 3;
            return "header block " + str(block) + ", value " + str(p.record) + lowOrHigh(p.byte - 1);
        }
        case RegionKind::headerBytes2: return "header block 2, value " + str(p.record);
        case RegionKind::channels:
            return "channel " + str(p.record) +
                   (p.byte == channelByte::code ? std::string(", code") : ", name, character " + str(p.byte));
        case RegionKind::slotTable:
            return "pattern " + str(p.record) + ", slot " + str(p.event) +
                   (p.byte < slotByte::pointerHigh ? std::string(", not used")
                                                   : ", track pointer, byte " + str(p.byte - slotByte::pointerHigh + 1));
        case RegionKind::fixedRecords: {
            const std::string record = "fixed record " + str(p.record) + " (track " + str(p.record) + "), ";
            if (p.event == 0) return record + "header byte " + str(p.byte) + headerMeaning(p.byte);
            return record + "event byte " + str(p.byte) + eventMeaning(p.byte, eventAt(pos - p.byte + 1));
        }
        case RegionKind::arrangement:
            return "arrangement entry " + str(p.record) + ", field " + str(p.byte) + entryMeaning(p.byte);
        case RegionKind::arrangementEnd: return "end of the arrangement";
        case RegionKind::patternNames: return "pattern name " + str(p.record) + ", character " + str(p.byte);
        case RegionKind::textBlocks: return "text block " + str(p.record) + ", character " + str(p.byte);
        case RegionKind::loadedTrack: {
            const std::string track = "track " + str(p.record) + ", ";
            if (p.event == 0) return track + "header byte " + str(p.byte) + headerMeaning(p.byte);
            return track + "event " + str(p.event) + ", byte " + str(p.byte) +
                   eventMeaning(p.byte, eventAt(pos - p.byte + 1));
        }
        case RegionKind::notUsed: return "not used";
        case RegionKind::afterLastTrack: return "after the last track";
    }
    return {};
}

std::string FieldMap::recordNameOf(std::int64_t pos) const {
    const FieldPlace p = placeOf(pos);
    switch (p.kind) {
        case RegionKind::arrangement: return "arrangement entry " + str(p.record);
        case RegionKind::fixedRecords:
            return "fixed record " + str(p.record) + " (track " + str(p.record) + "), " + (p.event == 0 ? "header" : "event");
        case RegionKind::loadedTrack:
            return "track " + str(p.record) + ", " + (p.event == 0 ? std::string("header") : "event " + str(p.event));
        default: return nameOf(pos);
    }
}

std::vector<FieldRange> FieldMap::ranges() const {
    std::vector<FieldRange> out;
    for (const Region& region : regions_) {
        const bool whole = region.kind == RegionKind::notUsed || region.kind == RegionKind::afterLastTrack ||
                           region.kind == RegionKind::arrangementEnd;
        for (std::int64_t pos = region.first; pos <= region.last; pos = whole ? region.last + 1 : pos + 1) {
            std::string name = nameOf(region, pos);
            const std::int64_t last = whole ? region.last : pos;
            if (!out.empty() && out.back().name == name && out.back().last + 1 == pos) {
                out.back().last = last;
            } else {
                out.push_back({pos, last, std::move(name)});
            }
        }
    }
    return out;
}

namespace {

FileRange rangeOf(std::int64_t first, std::int64_t size) { return {first, first + size - 1}; }

}  // namespace

std::optional<TrackSpan> FieldMap::trackSpan(int track) const {
    if (track >= 0 && track < fixedTrackCount) return TrackSpan{fixedRecordPos + std::int64_t{fixedRecordSize} * track, 1};
    const auto loaded = static_cast<std::size_t>(track - firstLoadedTrack);
    if (track < firstLoadedTrack || loaded >= song_.tracks().size()) return std::nullopt;
    return song_.tracks()[loaded];
}

std::optional<FileRange> FieldMap::entryRange(int entry) const {
    if (entry < 1 || entry > song_.arrangeCount()) return std::nullopt;
    return rangeOf(arrangePos + std::int64_t{arrangeEntrySize} * (entry - 1), arrangeEntrySize);
}

std::optional<FileRange> FieldMap::headerRange(int track) const {
    const auto span = trackSpan(track);
    if (!span) return std::nullopt;
    return rangeOf(span->position, trackHeaderSize);
}

std::optional<FileRange> FieldMap::eventRange(int track, int event) const {
    const auto span = trackSpan(track);
    if (!span || event < 1 || event > span->eventCount) return std::nullopt;
    return rangeOf(span->position + trackHeaderSize + std::int64_t{eventSize} * (event - 1), eventSize);
}

}  // namespace son
