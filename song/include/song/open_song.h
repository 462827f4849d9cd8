// The song a viewer has open: the checked bytes, the tables the load filled from them, their
// field map, and what the viewer has chosen to look at. It is made only from a checked song and
// its bytes are the only ones any view of it reads, so every list, readout, mark and map page
// shows the same file, whatever happens to the file on disk. The window's form, sondump and the
// tests all work on one of these.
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

    // What the viewer looks at. The chosen arrangement entry (0..99), whose pattern the slot
    // list shows; the track the event list shows (0..200), noTrack while no slot is chosen; the
    // map's page, 0 for the map the load showed.
    static constexpr int noTrack = -1;
    [[nodiscard]] int entry() const { return entry_; }
    [[nodiscard]] int track() const { return track_; }
    [[nodiscard]] std::int64_t page() const { return page_; }
    void chooseEntry(int entry) { entry_ = entry; }
    void chooseTrack(int track) { track_ = track; }
    void turnTo(std::int64_t page) { page_ = page; }

    // The track slot s (1..16) of the chosen entry's pattern plays, and whether the entry flags
    // that slot.
    [[nodiscard]] int trackOfSlot(int slot) const;
    [[nodiscard]] bool slotFlagged(int slot) const;

private:
    CheckedSong song_;
    std::unique_ptr<SongTables> tables_;
    FieldMap fields_;
    int entry_ = 0;
    int track_ = noTrack;
    std::int64_t page_ = 0;
};

}  // namespace son
