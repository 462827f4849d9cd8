// What the viewer has chosen to look at in the shown file, as plain data beside it. The form's
// handlers change it; every list, caption, map page and mark the form shows derives from it and
// the file, and nothing the form needs is read back out of a control. Each chosen thing lives
// here once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/song_search.h"
#include "music/part.h"
#include "song/song_diff.h"
#include "views/byte_hits.h"

namespace son {

// The lists whose rows show records, in the order each one's rows follow from the one before.
enum class RecordList { none, entry, slot, event };

struct ViewerState {
    static constexpr int none = -1;

    // The chosen arrangement row (0..), whose pattern the slot list shows.
    int entry = none;
    // The chosen slot row (0..15) of that pattern, and the track whose events the event list
    // lists: the slot's track, none while no slot is chosen.
    int slot = none;
    int track = none;
    // Whether the roll shows the chosen entry's whole pattern (the chosen slot in focus, where
    // a note chosen in it chose the slot), not the chosen slot's track alone.
    bool rollShowsPattern = true;
    // The chosen event row, and the event number each listed row shows.
    int eventRow = none;
    std::vector<int> listedEvents;
    // Whether the event list shows NoteOffs, and how the music plays: as the sequencer plays
    // it (the track headers applied) or as stored.
    bool noteOffs = true;
    Playing playing = Playing::asPlayed;
    // The stretch of the song that Play the Song repeats, in song ticks from one bar line to a
    // later one; none to play on to the end.
    struct Loop {
        std::int32_t from = 0;
        std::int32_t to = 0;
        friend bool operator==(const Loop&, const Loop&) = default;
    };
    std::optional<Loop> loop;

    // The map's page (0 for the map the load showed) and the position it starts at.
    std::int64_t page = 0;
    std::int64_t mapStart = 0;
    // The list whose chosen row's record the map marks.
    RecordList marked = RecordList::none;

    // The last search: in the views (the query and the place last found), or in the bytes (the
    // hits, named as the status line names them, and the one shown).
    enum class Search { none, views, bytes };
    Search search = Search::none;
    std::string query;
    std::optional<FoundPlace> lastFound;
    std::vector<Hit> hits;
    std::string hitQuery;
    std::size_t hitIndex = 0;

    // The file on disk is no longer the one shown (the reload is offered).
    bool changedOnDisk = false;

    // The differences from the file last compared with (B, at comparedPath), and the one chosen.
    std::vector<Difference> differences;
    std::string comparedPath;
    int difference = none;
};

}  // namespace son
