// Reading a song file and checking that it fits the tables, before anything is changed: a file
// that breaks a limit of the format is refused here, with its name and the fault. Only the
// check makes a CheckedSong, so holding one proves that the load can copy from its bytes
// without checking a single position again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "song/file_bytes.h"
#include "song/name_text.h"
#include "song/refusal.h"
#include "song/song_file.h"

namespace son {

// Where a loaded track lies: the 1-based position of its header, and its events, the end
// marker included.
struct TrackSpan {
    std::int64_t position = 0;
    int eventCount = 0;
    friend bool operator==(const TrackSpan&, const TrackSpan&) = default;
};

// How far a file follows the song's layout: the arrangement entries and loaded tracks found in
// it. A checked song's shape is whole. A refused file's stops at its fault: its arrangement may
// not end, and its last track holds only the whole events found before the fault.
struct SongShape {
    int arrangeCount = 0;
    bool arrangementEnds = true;
    std::vector<TrackSpan> tracks;
    bool whole = true;
};

// A file's bytes walked along the layout as far as they follow it, and the refusal where they
// break it.
struct LayoutWalk {
    SongShape shape;
    std::optional<Refusal> refusal;
};
[[nodiscard]] LayoutWalk followLayout(const std::string& path, std::span<const std::uint8_t> bytes);

// A fault that does not stop the load: the song loads as it is, and the user hears of it.
struct LoadWarning {
    std::string path;
    std::string reason;

    // The path quoted, so that no name can break the line or act on a terminal.
    [[nodiscard]] std::string message() const { return quotedName(path) + " " + reason; }
    friend bool operator==(const LoadWarning&, const LoadWarning&) = default;
};

class CheckedSong {
public:
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::span<const std::uint8_t> bytes() const { return *bytes_; }
    // The same bytes, for tables that keep parts of them (they are never changed).
    [[nodiscard]] const std::shared_ptr<const FileBytes>& sharedBytes() const { return bytes_; }
    [[nodiscard]] std::int64_t length() const { return static_cast<std::int64_t>(bytes_->size()); }
    [[nodiscard]] int arrangeCount() const { return shape_.arrangeCount; }
    // The loaded tracks in file order: track 17 first.
    [[nodiscard]] const std::vector<TrackSpan>& tracks() const { return shape_.tracks; }
    [[nodiscard]] const SongShape& shape() const { return shape_; }

    // The file as it was when its bytes were read; none for bytes that came from no file.
    [[nodiscard]] const std::optional<FileStamp>& stamp() const { return stamp_; }

    // What the load should say although the song loads; none for a whole song.
    [[nodiscard]] const std::vector<LoadWarning>& warnings() const { return warnings_; }

    // The byte at a 1-based position, and the count bytes from there on; the check has
    // made sure that every position the load asks for lies inside the file.
    [[nodiscard]] std::uint8_t at(std::int64_t pos) const { return (*bytes_)[static_cast<std::size_t>(pos - 1)]; }
    [[nodiscard]] std::span<const std::uint8_t> span(std::int64_t pos, std::int64_t count) const {
        return bytes().subspan(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count));
    }

private:
    friend class SongCheck;
    friend OrRefusal<CheckedSong> readSong(const std::string& path);
    CheckedSong(std::string path, FileBytes bytes, SongShape shape, std::vector<LoadWarning> warnings)
        : path_(std::move(path)),
          bytes_(std::make_shared<const FileBytes>(std::move(bytes))),
          shape_(std::move(shape)),
          warnings_(std::move(warnings)) {}

    std::string path_;
    std::shared_ptr<const FileBytes> bytes_;
    SongShape shape_;
    std::vector<LoadWarning> warnings_;
    std::optional<FileStamp> stamp_;
};

// Checks the bytes of the file at path against every limit the load relies on.
[[nodiscard]] OrRefusal<CheckedSong> checkSong(std::string path, FileBytes bytes);

// Reads the file at path (refusing non-files and files longer than any song) and checks it.
[[nodiscard]] OrRefusal<CheckedSong> readSong(const std::string& path);

}  // namespace son
