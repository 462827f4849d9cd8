// The file a viewer shows, one document whatever it holds: a song that loads, with the tables the
// load filled, or any file as its bytes, its fields named as far as its bytes follow the song's
// layout. Every view reads these bytes and nothing else, so what the window shows is one file,
// whatever happens to it on disk. What the viewer chose to look at lives beside it, not in it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "song/checked_song.h"
#include "song/field_map.h"
#include "song/open_song.h"
#include "song/raw_file.h"
#include "song/refusal.h"
#include "song/song_tables.h"

namespace son {

class ShownFile {
public:
    explicit ShownFile(CheckedSong song);
    explicit ShownFile(std::unique_ptr<RawFile> bytes);
    // Any file read whole as its bytes; refused only where it cannot be read or is too long.
    [[nodiscard]] static OrRefusal<std::shared_ptr<const ShownFile>> readBytes(const std::string& path);

    [[nodiscard]] const std::string& path() const;
    [[nodiscard]] std::span<const std::uint8_t> bytes() const;
    [[nodiscard]] std::int64_t length() const { return static_cast<std::int64_t>(bytes().size()); }
    [[nodiscard]] const FieldMap& fields() const;
    // The shape of the file as far as its layout was followed: the whole song's where it loads.
    [[nodiscard]] const SongShape& shape() const;
    // Whether the file at the path is no longer the one that was read: written since, replaced,
    // or gone.
    [[nodiscard]] bool changedOnDisk() const;

    // The song where the file loads as one; none where it is shown as its bytes.
    [[nodiscard]] const OpenSong* song() const { return song_.get(); }
    [[nodiscard]] const SongTables* tables() const { return song_ ? &song_->tables() : nullptr; }
    // Shown as bytes: why the check refuses the file (none where it would load), and where.
    [[nodiscard]] const std::optional<Refusal>& fault() const;
    [[nodiscard]] std::optional<std::int64_t> faultPosition() const;
    // What a title adds to the file's name: "(refused)" for a refused song shown as its bytes,
    // "(bytes)" for another file shown so, nothing for a song.
    [[nodiscard]] std::string titleNote() const;

private:
    std::unique_ptr<const OpenSong> song_;
    std::unique_ptr<const RawFile> raw_;
};

}  // namespace son
