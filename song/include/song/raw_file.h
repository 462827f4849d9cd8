// A file opened as its bytes, whatever they hold: a song the check refuses, to see where it
// breaks, or any other file. Its fields are named as far as its bytes follow the song's layout,
// and the refusal says where they stop.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "song/checked_song.h"
#include "song/field_map.h"
#include "song/file_bytes.h"
#include "song/refusal.h"
#include "song/song_file.h"

namespace son {

// Any file is read whole: a bound keeps a mistaken path from filling the memory.
inline constexpr std::int64_t longestRawFile = std::int64_t{256} << 20;

class RawFile {
public:
    // Reads the file at path whole; refused only where it cannot be read or is longer than
    // longestRawFile.
    [[nodiscard]] static OrRefusal<std::unique_ptr<RawFile>> read(const std::string& path);
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::span<const std::uint8_t> bytes() const { return bytes_; }
    [[nodiscard]] std::int64_t length() const { return static_cast<std::int64_t>(bytes_.size()); }
    [[nodiscard]] const SongShape& shape() const { return shape_; }
    [[nodiscard]] const FieldMap& fields() const { return fields_; }
    // Why the check refuses the file; none for a song that loads.
    [[nodiscard]] const std::optional<Refusal>& fault() const { return fault_; }
    // Where the fault lies in the file: its place, or the last byte where that lies beyond the
    // end; none for a fault without a place.
    [[nodiscard]] std::optional<std::int64_t> faultPosition() const;
    // Whether the file at the path is no longer the one that was read.
    [[nodiscard]] bool changedOnDisk() const;

private:
    RawFile(std::string path, FileBytes bytes, FileStamp stamp);

    std::string path_;
    FileBytes bytes_;
    FileStamp stamp_;
    SongShape shape_;  // set with the fault, by one walk of the bytes
    std::optional<Refusal> fault_;
    FieldMap fields_;
};

}  // namespace son
