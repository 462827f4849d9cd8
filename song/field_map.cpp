/*
 * Names every byte of a song file by where it stands in the layout, and for a refused file as far
 * as it goes. The constructor cuts the file into regions in file order from a SongShape, clipping
 * each region to the file's length. regionOf finds a position's region by binary search, placeIn
 * turns the offset into record, event and byte numbers, and putName words that place into a
 * fixed-room NameText. fieldOf widens a byte to the field it belongs to, forEachRange hands over
 * runs of bytes that share a name, and the range methods give a whole entry, header or event where
 * the file holds it.
 */
#include "song/field_map.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

#include "song/song_layout.h"
#include "song/song_records.h"

namespace son {
namespace {

using namespace layout;

std::string str(std::int64_t v) { return std::to_string(v); }

// The map's own words, looked at as the program compiles: a name is built of these and of
// numbers only, so it holds printable ASCII and never a quote, a backslash or a song's byte.
struct Words {
    // Being consteval, every Words is made from a constant, such as the literals passed to += and
    // the ternaries, so a name built at run time cannot become Words.
    consteval Words(const char* words) : text(words) {
        for (const char c : text) {
            // A throw reached during constant evaluation fails the build, so a literal with a
            // quote, a backslash or a non-printable character never compiles.
            if (c == '"' || c == '\\' || c < ' ' || c > '~') throw "a field's words are printable, without quotes or backslashes";
        }
    }
    std::string_view text;
};

}  // namespace

// A name as it is built, in room of its own: the whole map names every byte, one after another.
// The longest name is far shorter than the room.
class FieldMap::NameText {
public:
    NameText() = default;
    // Only the name's own characters are copied, not the room.
    NameText(const NameText& other) { *this = other; }
    NameText& operator=(const NameText& other) {
        size_ = other.size_;
        std::memcpy(text_, other.text_, size_);
        return *this;
    }
    void clear() { size_ = 0; }
    [[nodiscard]] std::size_t size() const { return size_; }
    // Back to the first `size` characters, as a name made in steps from one stem goes back to it.
    void keep(std::size_t size) { size_ = std::min(size_, size); }
    NameText& operator+=(Words words) {
        add(words.text);
        return *this;
    }
    void put(std::int64_t v) {
        if (v >= 0 && v <= 9) {
            const char digit = static_cast<char>('0' + v);
            return add({&digit, 1});
        }
        // Twenty-four characters hold any std::int64_t, whose longest form, the minimum with its
        // sign, has 20, so to_chars always succeeds here.
        char digits[24];
        add({digits, static_cast<std::size_t>(std::to_chars(std::begin(digits), std::end(digits), v).ptr - digits)});
    }
    [[nodiscard]] std::string_view view() const { return {text_, size_}; }
    friend bool operator==(const NameText& a, const NameText& b) { return a.view() == b.view(); }

private:
    // Words that would not fit are left out whole; the size of words known as the program
    // compiles makes their copy a few moves.
    void add(std::string_view text) {
        // For example, with 150 of the 160 characters taken, an 11-character word is dropped while
        // a 10-character word fits exactly.
        if (text.size() > room - size_) return;
        std::memcpy(text_ + size_, text.data(), text.size());
        size_ += text.size();
    }

    static constexpr std::size_t room = 160;
    char text_[room];
    std::size_t size_ = 0;
};

namespace {

using NameText = FieldMap::NameText;

void put(NameText& out, std::int64_t v) { out.put(v); }

// What the bytes of a track header mean, where a view reads them.
void putHeaderMeaning(NameText& out, int b) {
    using namespace headerByte;
    // Bytes in the name's range are numbered as characters from 1, and such a byte is never looked
    // up in the switch.
    if (b >= nameFirst && b < nameFirst + trackNameLength) {
        out += " (name, character ";
        put(out, b - nameFirst + 1);
        out += ")";
        return;
    }
    switch (b) {
        case kind: out += " (kind)"; return;
        case channel: out += " (channel)"; return;
        case transpose: out += " (transpose)"; return;
        case velocity: out += " (velocity)"; return;
        case ghostHigh: out += " (ghost, high byte)"; return;
        case ghostLow: out += " (ghost, low byte)"; return;
        default: return;
    }
}

void putEventMeaning(NameText& out, int b, const DecodedEvent& e) {
    using namespace eventByte;
    // Every byte of an end marker up to tickLow is named as the marker, whatever the switch would
    // say of it; bytes after tickLow keep their usual meanings.
    if (e.endMarker && b <= tickLow) {
        out += " (end marker)";
        return;
    }
    switch (b) {
        case data:
            // The data byte is a note number only for note and note-off events, judged by the
            // decoded type.
            out += e.type == eventType::note || e.type == eventType::noteOff ? Words(" (note number)") : Words(" (first data value)");
            return;
        case typeAndTickHigh:
            out += " (type ";
            put(out, e.type);
            out += " and tick bits 16-19)";
            return;
        case tickMid: out += " (tick bits 8-15)"; return;
        case tickLow: out += " (tick bits 0-7)"; return;
        case value: out += " (value, stored doubled)"; return;
        case number: out += " (number, shown plus 1)"; return;
        default: return;
    }
}

void putEntryMeaning(NameText& out, int f) {
    using namespace entryField;
    // Works like the header: text characters are numbered from 1 starting at textFirst, other
    // fields come from the switch, and unknown ones are left bare.
    if (f >= textFirst && f < textFirst + entryTextLength) {
        out += " (text, character ";
        put(out, f - textFirst + 1);
        out += ")";
        return;
    }
    switch (f) {
        case pattern: out += " (pattern)"; return;
        case startHigh: out += " (start, tick bits 16-19)"; return;
        case startMid: out += " (start, tick bits 8-15)"; return;
        case startLow: out += " (start, tick bits 0-7)"; return;
        case transpose: out += " (pattern transpose)"; return;
        case nesting: out += " (nesting level)"; return;
        case slotFlags8And16: out += " (flags of slots 8 and 16)"; return;
        case upbeatHigh: out += " (upbeat, high byte)"; return;
        case upbeatLow: out += " (upbeat, low byte)"; return;
        case slotFlags9To15: out += " (flags of slots 9 to 15)"; return;
        case slotFlags1To7: out += " (flags of slots 1 to 7)"; return;
        default: return;
    }
}

// The words between a track's number and its event byte's: ", event 33, byte ".
void putEventWords(NameText& out, int event) {
    out += ", event ";
    put(out, event);
    out += ", byte ";
}

// Values in header blocks 1 and 3 are two bytes, low byte first: an even offset within the value
// is its low byte and an odd one its high byte.
Words lowOrHigh(std::int64_t offset) { return offset % 2 == 0 ? Words(", low byte") : Words(", high byte"); }

// Regions named as a whole, not byte by byte.
bool namedWhole(RegionKind kind) {
    // These regions carry one name for all their bytes, so fieldOf returns them whole and
    // forEachRange names each in one step.
    return kind == RegionKind::notUsed || kind == RegionKind::afterLastTrack || kind == RegionKind::arrangementEnd ||
           kind == RegionKind::notFollowed;
}

}  // namespace

FieldMap::FieldMap(const CheckedSong& song) : FieldMap(song.bytes(), song.shape()) {}

FieldMap::FieldMap(std::span<const std::uint8_t> bytes, SongShape shape) : bytes_(bytes), shape_(std::move(shape)) {
    const int n = shape_.arrangeCount;
    // A file cut short holds each region as far as it goes.
    const auto add = [&](RegionKind kind, std::int64_t first, std::int64_t size, int track = 0) {
        // Positions are 1-based and inclusive. A region of size 10 at position 5 covers 5 to 14;
        // in a 12-byte file it is cut to 5 to 12, and a region starting at 13 is left out.
        const std::int64_t last = std::min(first + size - 1, length());
        if (last >= first) regions_.push_back({kind, first, last, track});
    };
    // Regions are pushed in file order, which the binary search in regionOf relies on.
    add(RegionKind::headerWords1, head1Pos, 2 * head1Values);
    add(RegionKind::channels, channelPos, channelCount * channelRecordSize);
    add(RegionKind::headerBytes2, head2Pos, head2Values);
    add(RegionKind::headerWords3, head3Pos, 2 * head3Values);
    add(RegionKind::notUsed, unusedLongsPos, unusedLongsSize);
    add(RegionKind::slotTable, slotTablePos, patternCount * slotsPerPattern * slotRecordSize);
    add(RegionKind::fixedRecords, fixedRecordPos, fixedTrackCount * fixedRecordSize);
    add(RegionKind::notUsed, fixedRecordPos + fixedTrackCount * fixedRecordSize, unusedAfterFixedSize);
    add(RegionKind::arrangement, arrangePos, arrangeEntrySize * n);
    // When the arrangement's end byte was not found, nothing after the arrangement can be placed,
    // so the rest of the file goes to the closing region.
    if (shape_.arrangementEnds) {
        add(RegionKind::arrangementEnd, arrangeEndPos(n), 1);
        add(RegionKind::notUsed, arrangeEndPos(n) + 1, unusedAfterArrangeSize);
        add(RegionKind::patternNames, patternNamePos(n), patternCount * patternNameLength);
        add(RegionKind::notUsed, patternNamePos(n) + patternCount * patternNameLength, unusedAfterNamesSize);
        add(RegionKind::textBlocks, textBlockPos(n), textBlockCount * textBlockLength);
        // The unused blocks before the loaded tracks, as far as the file goes.
        add(RegionKind::notUsed, textBlockEnd(n) + 1, loadedTrackPos(n) - 1 - textBlockEnd(n));
        // Each loaded track covers its header and its eventCount events, numbered on from
        // firstLoadedTrack in the order of the shape.
        int track = firstLoadedTrack;
        for (const TrackSpan& span : shape_.tracks) {
            add(RegionKind::loadedTrack, span.position, trackHeaderSize + std::int64_t{eventSize} * span.eventCount, track++);
        }
    }
    // The closing region starts after the last region pushed, or at 1 when none was. It is named
    // after the last track for a whole song and not followed for a refused one, and it is left out
    // when the file ends exactly there.
    const std::int64_t end = regions_.empty() ? 0 : regions_.back().last;
    add(shape_.whole ? RegionKind::afterLastTrack : RegionKind::notFollowed, end + 1, length() - end);
}

const Region& FieldMap::regionOf(std::int64_t pos) const {
    // upper_bound finds the first region starting after pos, so the one before it is the last
    // region starting at or before pos. With regions at 1 and 101, pos 50 gives the region at 1.
    // pos must not lie before the first region's start.
    const auto it = std::upper_bound(regions_.begin(), regions_.end(), pos,
                                     [](std::int64_t p, const Region& r) { return p < r.first; });
    return *std::prev(it);
}

FieldPlace FieldMap::placeOf(std::int64_t pos) const { return placeIn(regionOf(pos), pos); }

FieldPlace FieldMap::placeIn(const Region& r, std::int64_t pos) const {
    const std::int64_t offset = pos - r.first;
    const auto place = [&](int record, int event, std::int64_t byte) {
        return FieldPlace{r.kind, record, event, static_cast<int>(byte)};
    };
    // Records count from 1 for header values, arrangement entries and text blocks, and from 0 for
    // channels, slot-table patterns, fixed records and pattern names. Byte always counts from 1.
    switch (r.kind) {
        case RegionKind::headerWords1:
        case RegionKind::headerWords3: return place(static_cast<int>(offset / 2) + 1, 0, offset % 2 + 1);
        case RegionKind::headerBytes2: return place(static_cast<int>(offset) + 1, 0, 1);
        case RegionKind::channels:
            return place(static_cast<int>(offset / channelRecordSize), 0, offset % channelRecordSize + 1);
        case RegionKind::slotTable: {
            // Each pattern holds slotsPerPattern slot records: the pattern is the offset divided
            // by a whole pattern's bytes, and the slot is the record index within that pattern,
            // counted from 1.
            const auto pattern = static_cast<int>(offset / (slotsPerPattern * slotRecordSize));
            const auto slot = static_cast<int>(offset / slotRecordSize % slotsPerPattern) + 1;
            return place(pattern, slot, offset % slotRecordSize + 1);
        }
        case RegionKind::fixedRecords: {
            const auto track = static_cast<int>(offset / fixedRecordSize);
            const std::int64_t b = offset % fixedRecordSize;
            // All bytes after a fixed record's header are given as event 1.
            return b < trackHeaderSize ? place(track, 0, b + 1) : place(track, 1, b - trackHeaderSize + 1);
        }
        case RegionKind::arrangement:
            return place(static_cast<int>(offset / arrangeEntrySize) + 1, 0, offset % arrangeEntrySize + 1);
        case RegionKind::patternNames:
            return place(static_cast<int>(offset / patternNameLength), 0, offset % patternNameLength + 1);
        case RegionKind::textBlocks:
            return place(static_cast<int>(offset / textBlockLength) + 1, 0, offset % textBlockLength + 1);
        case RegionKind::loadedTrack: {
            // For example, offset trackHeaderSize + eventSize + 2 is event 2, byte 3.
            if (offset < trackHeaderSize) return place(r.track, 0, offset + 1);
            const std::int64_t e = offset - trackHeaderSize;
            return place(r.track, static_cast<int>(e / eventSize) + 1, e % eventSize + 1);
        }
        default: return place(0, 0, offset + 1);
    }
}

std::string FieldMap::nameOf(std::int64_t pos) const {
    NameText name;
    putName(name, regionOf(pos), pos);
    return std::string(name.view());
}

// Writes into a NameText rather than a string, so forEachRange can reuse one buffer for every
// byte.
void FieldMap::putName(NameText& out, const Region& region, std::int64_t pos) const {
    const FieldPlace p = placeIn(region, pos);
    switch (region.kind) {
        case RegionKind::headerWords1:
        case RegionKind::headerWords3:
            out += region.kind == RegionKind::headerWords1 ? Words("header block 1, value ") : Words("header block 3, value ");
            put(out, p.record);
            out += lowOrHigh(p.byte - 1);
            return;
        case RegionKind::headerBytes2:
            out += "header block 2, value ";
            put(out, p.record);
            return;
        case RegionKind::channels:
            out += "channel ";
            put(out, p.record);
            // A channel byte other than its code is numbered as a name character by its byte
            // number.
            if (p.byte == channelByte::code) {
                out += ", code";
            } else {
                out += ", name, character ";
                put(out, p.byte);
            }
            return;
        case RegionKind::slotTable:
            out += "pattern ";
            put(out, p.record);
            out += ", slot ";
            put(out, p.event);
            // Slot bytes before the track pointer carry no meaning, and the pointer's bytes are
            // numbered from 1 starting at pointerHigh.
            if (p.byte < slotByte::pointerHigh) {
                out += ", not used";
            } else {
                out += ", track pointer, byte ";
                put(out, p.byte - slotByte::pointerHigh + 1);
            }
            return;
        case RegionKind::fixedRecords:
            out += "fixed record ";
            put(out, p.record);
            out += " (track ";
            put(out, p.record);
            out += "), ";
            if (p.event == 0) {
                out += "header byte ";
                put(out, p.byte);
                putHeaderMeaning(out, p.byte);
            } else {
                out += "event byte ";
                put(out, p.byte);
                // The whole event is decoded from its first byte, pos - byte + 1, so each byte's
                // meaning can depend on the event's type and on whether it is an end marker.
                putEventMeaning(out, p.byte, decodeEvent(eventAt(pos - p.byte + 1)));
            }
            return;
        case RegionKind::arrangement:
            out += "arrangement entry ";
            put(out, p.record);
            out += ", field ";
            put(out, p.byte);
            putEntryMeaning(out, p.byte);
            return;
        case RegionKind::arrangementEnd: out += "end of the arrangement"; return;
        case RegionKind::patternNames:
            out += "pattern name ";
            put(out, p.record);
            out += ", character ";
            put(out, p.byte);
            return;
        case RegionKind::textBlocks:
            out += "text block ";
            put(out, p.record);
            out += ", character ";
            put(out, p.byte);
            return;
        case RegionKind::loadedTrack:
            out += "track ";
            put(out, p.record);
            if (p.event == 0) {
                out += ", header byte ";
                put(out, p.byte);
                putHeaderMeaning(out, p.byte);
            } else {
                putEventWords(out, p.event);
                put(out, p.byte);
                putEventMeaning(out, p.byte, decodeEvent(eventAt(pos - p.byte + 1)));
            }
            return;
        case RegionKind::notUsed: out += "not used"; return;
        case RegionKind::afterLastTrack: out += "after the last track"; return;
        case RegionKind::notFollowed: out += "past the fault, not followed"; return;
    }
}

EventBytes FieldMap::eventAt(std::int64_t first) const {
    EventBytes bytes{};
    // A record cut short by the end of a refused file reads as zeros past it.
    for (int k = 0; k < eventSize; ++k) {
        // Positions are 1-based, so position first + k is index first + k - 1. A last event cut
        // short in a refused file reads its missing bytes as 0.
        bytes[static_cast<std::size_t>(k)] = first + k <= length() ? bytes_[static_cast<std::size_t>(first + k - 1)] : 0;
    }
    return bytes;
}

// Names the record a byte belongs to, rather than the byte itself, for arrangement entries and
// track records; other kinds fall back to the byte's own name.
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

Field FieldMap::fieldOf(std::int64_t pos) const {
    const Region& region = regionOf(pos);
    const FieldPlace p = placeIn(region, pos);
    const auto field = [&](int firstByte, int size, std::string name, FieldForm form) {
        // The field's first byte is found by stepping back from pos by its distance from
        // firstByte, and its end is cut at the region's end. For example, at byte 3 of a field
        // starting at byte 2, the field starts one position before pos.
        const std::int64_t first = pos - (p.byte - firstByte);
        return Field{{first, std::min(first + size - 1, region.last)}, std::move(name), form};
    };
    const auto in = [&p](int first, int size) { return p.byte >= first && p.byte < first + size; };
    const auto inHeader = [&] { return p.event == 0 && (region.kind == RegionKind::loadedTrack || region.kind == RegionKind::fixedRecords); };
    if (namedWhole(region.kind)) return {{region.first, region.last}, nameOf(pos), FieldForm::bytes};
    switch (region.kind) {
        case RegionKind::headerWords1:
        case RegionKind::headerWords3: {
            std::string name = nameOf(pos);
            // For example, "header block 1, value 3, high byte" becomes "header block 1, value 3".
            name.resize(name.rfind(','));  // the value, not its byte
            return field(1, 2, std::move(name), FieldForm::word);
        }
        case RegionKind::channels:
            if (in(channelByte::nameFirst, channelNameLength)) {
                return field(channelByte::nameFirst, channelNameLength, "channel " + str(p.record) + ", name", FieldForm::text);
            }
            // A channel's code falls through to the one-byte field at the end.
            break;
        case RegionKind::slotTable:
            if (p.byte >= slotByte::pointerHigh) {
                return field(slotByte::pointerHigh, slotRecordSize - slotByte::pointerHigh + 1,
                             "pattern " + str(p.record) + ", slot " + str(p.event) + ", track pointer", FieldForm::bigEndian);
            }
            break;
        case RegionKind::arrangement: {
            const std::string entry = "arrangement entry " + str(p.record);
            if (in(entryField::textFirst, entryTextLength)) return field(entryField::textFirst, entryTextLength, entry + ", text", FieldForm::text);
            // The start is read as the three bytes from startHigh and the upbeat as the two from
            // upbeatHigh, so each of these fields' bytes must stay next to each other in the
            // entry.
            if (in(entryField::startHigh, 3)) return field(entryField::startHigh, 3, entry + ", start", FieldForm::bigEndian);
            if (in(entryField::upbeatHigh, 2)) return field(entryField::upbeatHigh, 2, entry + ", upbeat", FieldForm::bigEndian);
            break;
        }
        case RegionKind::patternNames: return field(1, patternNameLength, "pattern name " + str(p.record), FieldForm::text);
        case RegionKind::textBlocks: return field(1, textBlockLength, "text block " + str(p.record), FieldForm::text);
        default: break;
    }
    // Header names and ghosts are tested after the switch, which breaks out for loaded tracks and
    // fixed records.
    if (inHeader() && in(headerByte::nameFirst, trackNameLength)) {
        return field(headerByte::nameFirst, trackNameLength, recordNameOf(pos) + ", name", FieldForm::text);
    }
    if (inHeader() && in(headerByte::ghostHigh, 2)) return field(headerByte::ghostHigh, 2, recordNameOf(pos) + ", ghost", FieldForm::bigEndian);
    return field(p.byte, 1, nameOf(pos), FieldForm::byte);
}

// Hands visit each run of adjacent positions that share one name, in file order. The view points
// into buffers reused for the next positions, so visit must copy the name to keep it.
void FieldMap::forEachRange(const RangeVisitor& visit) const {
    // Two names in turn: the one waiting to be handed over, and the next position's.
    NameText names[2];
    // Swapping the two pointers, instead of copying a name, turns the current name into the
    // pending one.
    NameText* pending = &names[0];
    NameText* current = &names[1];
    bool waiting = false;
    std::int64_t first = 0, last = 0;
    // The current name goes on the waiting range where it is the same name, or ends it.
    const auto named = [&](std::int64_t pos, std::int64_t end) {
        // A name joins the waiting range only where it matches and follows it directly. For
        // example, the unused bytes before a slot's track pointer all read "pattern 0, slot 1, not
        // used" and come out as one range.
        if (waiting && *current == *pending && last + 1 == pos) {
            last = end;
            return;
        }
        if (waiting) visit(first, last, pending->view());
        std::swap(pending, current);
        waiting = true;
        first = pos;
        last = end;
    };
    // Most of a large file is events: each is decoded once, its record's words put once.
    NameText eventWords;
    for (const Region& region : regions_) {
        const bool whole = namedWhole(region.kind);
        for (std::int64_t pos = region.first; pos <= region.last; pos = whole ? region.last + 1 : pos + 1) {
            const FieldPlace p = placeIn(region, pos);
            // Only the first byte of an event lying wholly inside its region takes this path.
            // Headers, a last event cut short and all other region kinds are named byte by byte.
            if (region.kind != RegionKind::loadedTrack || p.event == 0 || p.byte != 1 || pos + eventSize - 1 > region.last) {
                current->clear();
                putName(*current, region, pos);
                named(pos, whole ? region.last : pos);
                continue;
            }
            // Each of an event's bytes has a name of its own, which no neighbour shares: each is a
            // range, its name made on the event's words where they stand.
            if (waiting) visit(first, last, pending->view());
            waiting = false;
            eventWords.clear();
            eventWords += "track ";
            put(eventWords, p.record);
            putEventWords(eventWords, p.event);
            const std::size_t stem = eventWords.size();
            const DecodedEvent event = decodeEvent(eventAt(pos));
            for (int b = 1; b <= eventSize; ++b) {
                // keep(stem) cuts the name back to "track N, event M, byte " before each byte's
                // number and meaning are added.
                eventWords.keep(stem);
                put(eventWords, b);
                putEventMeaning(eventWords, b, event);
                visit(pos + b - 1, pos + b - 1, eventWords.view());
            }
            pos += eventSize - 1;
        }
    }
    if (waiting) visit(first, last, pending->view());
}

std::vector<FieldRange> FieldMap::ranges() const {
    std::vector<FieldRange> out;
    // Each name is copied into a string, since the view handed over is overwritten as the walk
    // goes on.
    forEachRange([&out](std::int64_t first, std::int64_t last, std::string_view name) {
        out.push_back({first, last, std::string(name)});
    });
    return out;
}

// A record's range, where the file holds the whole of it.
std::optional<FileRange> FieldMap::rangeOf(std::int64_t first, std::int64_t size) const {
    // A record that runs past the file's last position gives nothing, even when part of it is
    // there.
    if (first + size - 1 > length()) return std::nullopt;
    return FileRange{first, first + size - 1};
}

std::optional<TrackSpan> FieldMap::trackSpan(int track) const {
    // Tracks 0 up to fixedTrackCount - 1 are the fixed records, each given as one event after its
    // header. Loaded tracks are looked up in the shape from firstLoadedTrack on.
    if (track >= 0 && track < fixedTrackCount) return TrackSpan{fixedRecordPos + std::int64_t{fixedRecordSize} * track, 1};
    const auto loaded = static_cast<std::size_t>(track - firstLoadedTrack);
    if (track < firstLoadedTrack || loaded >= shape_.tracks.size()) return std::nullopt;
    return shape_.tracks[loaded];
}

std::optional<FileRange> FieldMap::entryRange(int entry) const {
    if (entry < 1 || entry > shape_.arrangeCount) return std::nullopt;
    return rangeOf(arrangePos + std::int64_t{arrangeEntrySize} * (entry - 1), arrangeEntrySize);
}

std::optional<FileRange> FieldMap::headerRange(int track) const {
    const auto span = trackSpan(track);
    if (!span) return std::nullopt;
    return rangeOf(span->position, trackHeaderSize);
}

std::optional<FileRange> FieldMap::eventRange(int track, int event) const {
    const auto span = trackSpan(track);
    // Events count from 1 up to the span's eventCount, so a fixed record has only event 1.
    if (!span || event < 1 || event > span->eventCount) return std::nullopt;
    return rangeOf(span->position + trackHeaderSize + std::int64_t{eventSize} * (event - 1), eventSize);
}

}  // namespace son
