// Finding text in an open song: the arrangement rows and the names of their patterns, the names of
// the tracks their slots play, the rows the event list shows of the listed track (note names),
// and the text blocks. Letters match in either case; the song's texts are 8-bit, one character a byte, and
// match as the window shows them (Latin-1).
#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "song/open_song.h"

namespace son {

struct FoundPlace {
    enum class Kind { entry, slot, event, textBlock };
    Kind kind = Kind::entry;
    int entry = 0;  // the arrangement row, for an entry and a slot
    int slot = 0;   // 1..16
    int row = 0;    // the event list's row
    int block = 0;  // 1..16
    int at = 0;     // where the text starts in a text block, from 0
    // Place order: the arrangement with each entry's slots after it, then the events, then the
    // text blocks.
    [[nodiscard]] auto key() const {
        const int section = kind == Kind::event ? 1 : kind == Kind::textBlock ? 2 : 0;
        return std::tuple(section, entry, slot, row, block, at);
    }
};

// The track the event list lists (-1 for none) and whether it lists NoteOffs.
struct ListedTrack {
    int track = -1;
    bool noteOffs = true;
};

// Every place that holds the text, in place order; none for an empty text.
[[nodiscard]] std::vector<FoundPlace> findInSong(const OpenSong& song, ListedTrack listed, std::string_view text);

// The place in words: "arrangement row 3", "slot 2 of arrangement row 5 (track 19)", "event row
// 7", "text block 2".
[[nodiscard]] std::string placeWords(const FoundPlace& place, const OpenSong& song);

}  // namespace son
