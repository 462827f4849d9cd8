#include "song/checked_song.h"

#include <algorithm>
#include <array>

#include "song/position_text.h"
#include "song/song_file.h"
#include "song/song_layout.h"

namespace son {

using namespace layout;

namespace {

std::string str(std::int64_t v) { return std::to_string(v); }

// The arrangement's entries, found by its ending byte.
std::optional<Refusal> walkArrangement(const std::string& path, std::span<const std::uint8_t> bytes, SongShape& shape) {
    const auto length = static_cast<std::int64_t>(bytes.size());
    for (int& n = shape.arrangeCount;; ++n) {
        const std::int64_t pos = arrangeEndPos(n);
        if (pos > length) {
            shape.arrangementEnds = false;
            return Refusal{path,
                           "the arrangement runs to the end of the file at " + positionText(length) + ": no byte above " +
                               str(highestPattern) + " ends it",
                           length};
        }
        if (bytes[static_cast<std::size_t>(pos - 1)] > highestPattern) return std::nullopt;
        if (n == maxArrangeEntries) {
            shape.arrangementEnds = false;
            return Refusal{path,
                           "the arrangement has more than " + str(maxArrangeEntries) + " entries: the byte at " +
                               positionText(pos) + ", is not above " + str(highestPattern),
                           pos};
        }
    }
}

// The index of the first end marker among the count events at p, or count. The check walks every
// event of a file, and almost none is an end marker: both markers have 255 in bytes 3 and 4, so
// a block of events where no event has that is passed over on one branch. The block's test runs
// over its bytes in a row, which the compiler turns into vector instructions.
int firstEndMarker(const std::uint8_t* p, int count) {
    static_assert(endMarkerA[2] == 255 && endMarkerA[3] == 255 && endMarkerB[2] == 255 && endMarkerB[3] == 255);
    constexpr int block = 16;
    constexpr std::size_t blockBytes = std::size_t{block} * eventSize;
    // 0 where a byte is byte 3 of an event, 255 elsewhere.
    static constexpr auto otherBytes = [] {
        std::array<std::uint8_t, blockBytes> mask{};
        for (std::size_t i = 0; i < blockBytes; ++i) mask[i] = i % eventSize == 2 ? 0 : 255;
        return mask;
    }();
    const auto at = [p](int e) { return p + std::ptrdiff_t{eventSize} * e; };
    const auto markerFrom = [&](int first, int end) {
        for (int e = first; e < end; ++e) {
            if (isEndMarker(at(e)[0], at(e)[1], at(e)[2], at(e)[3])) return e;
        }
        return end;
    };
    int first = 0;
    // A block reads one byte past its last event: the event after it.
    for (; first + block < count; first += block) {
        const std::uint8_t* bytes = at(first);
        // 0 only where byte 3 of an event and the byte after it are both 255.
        std::uint8_t least = 255;
        for (std::size_t i = 0; i < blockBytes; ++i) {
            least = std::min(least, static_cast<std::uint8_t>(~(bytes[i] & bytes[i + 1]) | otherBytes[i]));
        }
        if (least != 0) continue;
        if (const int e = markerFrom(first, first + block); e < first + block) return e;
    }
    return markerFrom(first, count);
}

// The loaded tracks, one after another until fewer than two bytes are left: a single byte after
// the last end marker is no track. A track without its end marker is kept with the whole events
// found, for the map of a refused file.
std::optional<Refusal> walkTracks(const std::string& path, std::span<const std::uint8_t> bytes, SongShape& shape) {
    const auto length = static_cast<std::int64_t>(bytes.size());
    std::vector<TrackSpan>& tracks = shape.tracks;
    for (std::int64_t pos = loadedTrackPos(shape.arrangeCount); pos < length;) {
        const int track = firstLoadedTrack + static_cast<int>(tracks.size());
        if (static_cast<int>(tracks.size()) == maxLoadedTracks) {
            return Refusal{path,
                           "has more than " + str(maxLoadedTracks) + " loaded tracks: track " + str(track) +
                               "'s header would start at " + positionText(pos),
                           pos};
        }
        const std::int64_t header = pos;
        const auto name = [&] { return "track " + str(track) + " (header at " + positionText(header) + ")"; };
        TrackSpan& span = tracks.emplace_back(TrackSpan{pos, 0});
        pos += trackHeaderSize;
        // The events up to the end marker, within the file and the event limit.
        const std::int64_t whole = std::max<std::int64_t>(0, (length - pos + 1) / eventSize);
        const auto room = static_cast<int>(std::min<std::int64_t>(whole, maxEventsPerTrack));
        span.eventCount = firstEndMarker(bytes.data() + (pos - 1), room);
        if (span.eventCount == room) {
            if (room == maxEventsPerTrack) {
                return Refusal{path, name() + " has more than " + str(maxEventsPerTrack) + " events", header};
            }
            return Refusal{path, name() + " has no end marker before the end of the file", header};
        }
        ++span.eventCount;  // the end marker
        pos += std::int64_t{eventSize} * span.eventCount;
    }
    return std::nullopt;
}

// A file that ends before its tracks could start loads: its texts and arrangement are worth
// reading. But it has no tracks at all, which a song cut short looks like, and that is said.
std::vector<LoadWarning> warningsOf(const std::string& path, std::int64_t length, int arrangeCount) {
    if (length >= loadedTrackPos(arrangeCount)) return {};
    return {{path, "ends at position " + str(length) + ", before its tracks would start at position " +
                       str(loadedTrackPos(arrangeCount)) + ": it may be cut short"}};
}

// Every song's first header block holds mostly zeros (the sequencer's own songs hold 48 or more
// of its 50 values at 0); a text, a picture or another program's file holds none. The layout
// has no signature, so this only words a refusal: a file refused anyway whose first header
// block, as far as it reaches (at least eight values), holds no 0 is said to be no song file at
// all, from the header's first value on. A song cut short or damaged further on keeps its
// zeros and its own reason.
constexpr int leastValuesToJudge = 8;

std::optional<Refusal> noSongFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    const int values = static_cast<int>(std::min<std::size_t>(head1Values, bytes.size() / 2));
    if (values < leastValuesToJudge) return std::nullopt;
    for (int v = 0; v < values; ++v) {
        const std::size_t at = head1Pos - 1 + 2 * static_cast<std::size_t>(v);
        if (bytes[at] == 0 && bytes[at + 1] == 0) return std::nullopt;
    }
    return Refusal{path,
                   "is not a song file: none of the first " + str(values) +
                       " values of its header is 0, where a song's are nearly all 0 (from " + positionText(head1Pos) + ")",
                   head1Pos};
}

}  // namespace

LayoutWalk followLayout(const std::string& path, std::span<const std::uint8_t> bytes) {
    const auto length = static_cast<std::int64_t>(bytes.size());
    LayoutWalk walk;
    const auto broken = [&](Refusal refusal) {
        walk.shape.whole = false;
        walk.refusal = noSongFile(path, bytes).value_or(std::move(refusal));
        return std::move(walk);
    };
    if (length < arrangePos) {
        walk.shape.arrangementEnds = false;
        return broken({path, "is " + str(length) + " bytes long, too short for a song file (its fixed blocks take " +
                                 str(arrangePos - 1) + " bytes)"});
    }
    if (auto refusal = walkArrangement(path, bytes, walk.shape)) return broken(std::move(*refusal));
    if (length < textBlockEnd(walk.shape.arrangeCount)) {
        return broken({path,
                       "is " + str(length) + " bytes long and ends before the end of its last text block at " +
                           positionText(textBlockEnd(walk.shape.arrangeCount)),
                       textBlockEnd(walk.shape.arrangeCount)});
    }
    if (auto refusal = walkTracks(path, bytes, walk.shape)) return broken(std::move(*refusal));
    return walk;
}

// The one maker of checked songs.
class SongCheck {
public:
    static OrRefusal<CheckedSong> check(std::string path, FileBytes bytes) {
        LayoutWalk walk = followLayout(path, bytes);
        if (walk.refusal) return std::move(*walk.refusal);
        auto warnings = warningsOf(path, static_cast<std::int64_t>(bytes.size()), walk.shape.arrangeCount);
        return CheckedSong(std::move(path), std::move(bytes), std::move(walk.shape), std::move(warnings));
    }
};

OrRefusal<CheckedSong> checkSong(std::string path, FileBytes bytes) { return SongCheck::check(std::move(path), std::move(bytes)); }

OrRefusal<CheckedSong> readSong(const std::string& path) {
    auto opened = SongFile::open(path);
    if (auto* refusal = std::get_if<Refusal>(&opened)) return *refusal;
    const SongFile& file = std::get<SongFile>(opened);
    if (file.length() > longestSong) {
        return Refusal{path, "is " + str(file.length()) + " bytes long, longer than any song file (at most " +
                                 str(longestSong) + " bytes)"};
    }
    auto read = file.readAt(1, file.length());
    if (auto* refusal = std::get_if<Refusal>(&read)) return *refusal;
    auto checked = checkSong(path, std::move(std::get<FileBytes>(read)));
    if (auto* song = std::get_if<CheckedSong>(&checked)) song->stamp_ = file.stamp();
    return checked;
}

}  // namespace son
