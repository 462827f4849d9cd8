/*
 * Checks a whole song file's bytes against the limits of the format before anything is loaded. It
 * checks that the fixed blocks are present, that the arrangement ends with a byte above
 * highestPattern within maxArrangeEntries entries, and that the text blocks fit. Then it walks the
 * loaded tracks, each a header followed by events up to an end marker. Every failure becomes a
 * Refusal that names the path and the fault. readSong opens the file, refuses one that is too
 * long, reads it whole and then checks it.
 */
#include "song/song_shape.h"

#include "song/song_file.h"
#include "song/song_layout.h"

namespace son {
namespace {

using namespace layout;
using Bytes = std::vector<std::uint8_t>;

std::string str(std::int64_t v) { return std::to_string(v); }

// The arrangement's entry count, found by its ending byte.
OrRefusal<int> arrangementLength(const std::string& path, const Bytes& bytes) {
    const auto length = static_cast<std::int64_t>(bytes.size());
    for (int n = 0;; ++n) {
        // arrangeEndPos(n) is where the ending byte lies if there are n entries; the first such
        // byte above highestPattern fixes the count.
        const std::int64_t pos = arrangeEndPos(n);
        if (pos > length) {
            return Refusal{path, "ends at byte " + str(length) + " inside the arrangement: no byte above " +
                                     str(highestPattern) + " ends it"};
        }
        if (bytes[static_cast<std::size_t>(pos - 1)] > highestPattern) return n;
        // The limit is tested after the ending byte, so exactly maxArrangeEntries entries pass and
        // only more are refused.
        if (n == maxArrangeEntries) {
            return Refusal{path, "has more than " + str(maxArrangeEntries) + " arrangement entries"};
        }
    }
}

bool endMarkerAt(const Bytes& bytes, std::int64_t pos) {
    const auto at = [&](int k) { return bytes[static_cast<std::size_t>(pos - 1 + k)]; };
    // Reads four bytes from pos; the caller has already checked that a whole event fits before the
    // end of the file.
    return isEndMarker(at(0), at(1), at(2), at(3));
}

// The loaded tracks, one after another until fewer than two bytes are left: a single byte after
// the last end marker is no track.
OrRefusal<std::vector<std::int64_t>> loadedTracks(const std::string& path, const Bytes& bytes, int arrangeCount) {
    const auto length = static_cast<std::int64_t>(bytes.size());
    std::vector<std::int64_t> positions;
    for (std::int64_t pos = loadedTrackPos(arrangeCount); pos < length;) {
        const int track = firstLoadedTrack + static_cast<int>(positions.size());
        // The limit is tested before a track is added, so exactly maxLoadedTracks tracks pass.
        if (static_cast<int>(positions.size()) == maxLoadedTracks) {
            return Refusal{path, "has more than " + str(maxLoadedTracks) + " loaded tracks"};
        }
        // The track is named by its 0-based file offset.
        const std::string name = "track " + str(track) + " at offset " + str(pos - 1);
        positions.push_back(pos);
        pos += trackHeaderSize;
        for (int event = 1;; ++event) {
            // The end marker counts as an event, so a track may hold maxEventsPerTrack events,
            // marker included.
            if (event > maxEventsPerTrack) {
                return Refusal{path, name + " has more than " + str(maxEventsPerTrack) + " events"};
            }
            // An event cut off by the end of the file is refused.
            if (pos + eventSize - 1 > length) {
                return Refusal{path, name + " has no end marker before the end of the file"};
            }
            const bool last = endMarkerAt(bytes, pos);
            // The end marker is stepped over too, so pos ends on the next track's header.
            pos += eventSize;
            if (last) break;
        }
    }
    return positions;
}

}  // namespace

OrRefusal<SongShape> checkSong(const std::string& path, const Bytes& bytes) {
    const auto length = static_cast<std::int64_t>(bytes.size());
    // A file too short to hold the fixed blocks before the arrangement is refused before anything
    // is read from it.
    if (length < arrangePos) {
        return Refusal{path, "is " + str(length) + " bytes long, too short for a song file (its fixed blocks take " +
                                 str(arrangePos - 1) + " bytes)"};
    }
    auto entries = arrangementLength(path, bytes);
    if (auto* refusal = std::get_if<Refusal>(&entries)) return *refusal;
    const int arrangeCount = std::get<int>(entries);
    // The text blocks lie after the arrangement, so their end depends on the number of entries.
    if (length < textBlockEnd(arrangeCount)) {
        return Refusal{path, "is " + str(length) + " bytes long and ends before the end of its last text block at byte " +
                                 str(textBlockEnd(arrangeCount))};
    }
    auto tracks = loadedTracks(path, bytes, arrangeCount);
    if (auto* refusal = std::get_if<Refusal>(&tracks)) return *refusal;
    return SongShape{arrangeCount, std::move(std::get<std::vector<std::int64_t>>(tracks))};
}

OrRefusal<SongImage> readSong(const std::string& path) {
    auto opened = SongFile::open(path);
    if (auto* refusal = std::get_if<Refusal>(&opened)) return *refusal;
    const SongFile& file = std::get<SongFile>(opened);
    // The length is checked before reading, so a file that is too long is never read.
    if (file.length() > longestSong) {
        return Refusal{path, "is " + str(file.length()) + " bytes long, longer than any song file (at most " +
                                 str(longestSong) + " bytes)"};
    }
    // readAt may return fewer bytes if the file shrank; checkSong then checks only the bytes that
    // were read.
    auto read = file.readAt(1, file.length());
    if (auto* refusal = std::get_if<Refusal>(&read)) return *refusal;
    Bytes bytes = std::move(std::get<Bytes>(read));
    auto shape = checkSong(path, bytes);
    if (auto* refusal = std::get_if<Refusal>(&shape)) return *refusal;
    return SongImage{std::move(bytes), std::move(std::get<SongShape>(shape))};
}

}  // namespace son
