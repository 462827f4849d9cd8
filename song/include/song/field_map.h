// The field map: the name of the field that holds every position of a song file, from the block
// down to the byte ("arrangement entry 3, field 9 (upbeat, high byte)"). It walks one table of
// the file's regions, built from the layout's named positions and fields and the song's shape,
// so that the names follow the layout the load reads, not a copy of it. A refused file is named
// as far as its layout can be followed, and the rest as not followed. Numbering is the views':
// tracks by index 0..200, events and arrangement entries from 1. A name is built of the map's
// own words and of numbers only, never of the song's bytes: it is printable ASCII without quotes
// or backslashes, and goes into JSON, a terminal or a window as it is.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "song/checked_song.h"
#include "song/file_range.h"
#include "song/song_records.h"

namespace son {

// What a region of the file holds.
enum class RegionKind {
    headerWords1,
    channels,
    headerBytes2,
    headerWords3,
    slotTable,
    fixedRecords,
    arrangement,
    arrangementEnd,
    patternNames,
    textBlocks,
    loadedTrack,
    notUsed,
    afterLastTrack,
    notFollowed,  // in a refused file, past where its layout breaks
};

struct Region {
    RegionKind kind;
    std::int64_t first;  // 1-based, both ends included
    std::int64_t last;
    int track = 0;  // for a loaded track, its index
};

// Where a position lies in a record: the record's number and the byte within it (from 1).
struct FieldPlace {
    RegionKind kind = RegionKind::notUsed;
    int record = 0;  // entry, channel, pattern, track, block... as the name counts it
    int event = 0;   // for a track: the event (from 1), or 0 in its header
    int byte = 0;    // within the record (or the event), from 1
};

struct FieldRange {
    std::int64_t first;
    std::int64_t last;
    std::string name;
    friend bool operator==(const FieldRange&, const FieldRange&) = default;
};

// How a field's bytes make its value.
enum class FieldForm {
    byte,       // one byte
    word,       // a signed 16-bit value, low byte first
    bigEndian,  // an unsigned value of two or three bytes, high byte first
    text,       // characters
    bytes,      // a block named whole, its bytes as they are
};

// A field whole: a text, a value of several bytes, one byte, or a block named as a whole.
struct Field {
    FileRange range;
    std::string name;
    FieldForm form = FieldForm::byte;
};

class FieldMap {
public:
    explicit FieldMap(const CheckedSong& song);
    // The map of any file's bytes, as far as their shape follows the layout; the bytes must
    // outlive the map.
    FieldMap(std::span<const std::uint8_t> bytes, SongShape shape);

    [[nodiscard]] const std::vector<Region>& regions() const { return regions_; }
    // Where a position 1..length lies; the position must lie in the file.
    [[nodiscard]] FieldPlace placeOf(std::int64_t pos) const;
    [[nodiscard]] std::string nameOf(std::int64_t pos) const;
    // The record that holds a position, without the byte: "arrangement entry 3", "track 19,
    // event 33", "fixed record 4 (track 4), header"; elsewhere the field's own name.
    [[nodiscard]] std::string recordNameOf(std::int64_t pos) const;
    // The whole field that holds a position: "text block 3" for any of its characters,
    // "arrangement entry 2, start" for any of its three bytes; a field of one byte as nameOf
    // names it.
    [[nodiscard]] Field fieldOf(std::int64_t pos) const;
    // The whole file as ranges in file order, runs of one name merged.
    [[nodiscard]] std::vector<FieldRange> ranges() const;
    // The same ranges handed over one by one as they are found, the name valid for the call
    // only: the whole map of the largest song never stands in memory.
    using RangeVisitor = std::function<void(std::int64_t first, std::int64_t last, std::string_view name)>;
    void forEachRange(const RangeVisitor& visit) const;

    // Where a record lies: arrangement entry n (from 1), the header of track t (0..200), event
    // e (from 1) of track t; none where the song holds no such record.
    [[nodiscard]] std::optional<FileRange> entryRange(int entry) const;
    [[nodiscard]] std::optional<FileRange> headerRange(int track) const;
    [[nodiscard]] std::optional<FileRange> eventRange(int track, int event) const;

    // Where the map builds a name; its own.
    class NameText;

private:
    [[nodiscard]] const Region& regionOf(std::int64_t pos) const;
    [[nodiscard]] FieldPlace placeIn(const Region& region, std::int64_t pos) const;
    void putName(NameText& out, const Region& region, std::int64_t pos) const;
    // The six bytes of an event from its first position, as far as the file holds them.
    [[nodiscard]] EventBytes eventAt(std::int64_t first) const;
    // Where track t's record starts (its header) and the events it holds, if the song has it.
    [[nodiscard]] std::optional<TrackSpan> trackSpan(int track) const;
    [[nodiscard]] std::optional<FileRange> rangeOf(std::int64_t first, std::int64_t size) const;

    [[nodiscard]] std::int64_t length() const { return static_cast<std::int64_t>(bytes_.size()); }

    std::span<const std::uint8_t> bytes_;
    SongShape shape_;
    std::vector<Region> regions_;
};

}  // namespace son
