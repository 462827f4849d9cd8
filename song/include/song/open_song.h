// A song that loads: the checked bytes, the tables the load filled from them and their field map.
// It is made only from a checked song and its bytes are the only ones any view of it reads, so
// every list, readout, mark and map page shows the same file, whatever happens to the file on
// disk. The window's form, sondump and the tests all work on one of these.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "song/checked_song.h"
#include "song/field_map.h"
#include "song/song_tables.h"

namespace son {

class OpenSong {
public:
    explicit OpenSong(CheckedSong song);
    OpenSong(const OpenSong&) = delete;
    OpenSong& operator=(const OpenSong&) = delete;

    [[nodiscard]] const CheckedSong& song() const { return song_; }
    [[nodiscard]] const std::string& path() const { return song_.path(); }
    [[nodiscard]] std::span<const std::uint8_t> bytes() const { return song_.bytes(); }
    [[nodiscard]] std::int64_t length() const { return song_.length(); }
    // Read-only once the load has filled them.
    [[nodiscard]] const SongTables& tables() const { return *tables_; }
    [[nodiscard]] const FieldMap& fields() const { return fields_; }

    // Whether the file at the song's path is no longer the file that was read: written since,
    // replaced, or gone.
    [[nodiscard]] bool changedOnDisk() const;

private:
    CheckedSong song_;
    std::unique_ptr<SongTables> tables_;
    FieldMap fields_;
};

}  // namespace son
