/*
 * Searches an open song for a piece of text, ignoring the case of letters, and puts each place
 * found into words. findInSong returns places in a fixed order: each arrangement entry with its
 * slots, then the rows of the one listed track, then the text blocks. placeWords names one such
 * place. Letter folding covers ASCII and the Latin-1 capitals, so a search for é also finds É.
 */
#include "app/song_search.h"

#include <algorithm>
#include <tuple>

#include "song/song_layout.h"
#include "song/song_records.h"
#include "views/arrangement_row.h"
#include "views/event_list.h"

namespace son {
namespace {

// A letter's small form, for the letters of 8-bit text as it shows (Latin-1): A to Z and À to Þ
// but the multiplication sign.
char lower(char c) {
    // Taken as unsigned so that bytes from 0x80 up compare as the Latin-1 values 128 to 255, not
    // as negative chars.
    const auto b = static_cast<unsigned char>(c);
    const bool capital = (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7);
    // In both ranges a capital's small form lies 0x20 above it: 'A' (0x41) gives 'a' (0x61), and
    // 0xC0 gives 0xE0.
    return capital ? static_cast<char>(b + 0x20) : c;
}

// Where the text starts in s, ignoring the case of letters; npos where it does not.
std::size_t findIn(std::string_view s, std::string_view text) {
    // Both sides are lowered byte by byte inside the comparison, so no lowered copy of either
    // string is made.
    const auto at = std::search(s.begin(), s.end(), text.begin(), text.end(),
                                [](char a, char b) { return lower(a) == lower(b); });
    return at == s.end() ? std::string_view::npos : static_cast<std::size_t>(at - s.begin());
}

bool holds(std::string_view s, std::string_view text) { return findIn(s, text) != std::string_view::npos; }

}  // namespace

std::vector<FoundPlace> findInSong(const OpenSong& song, ListedTrack listed, std::string_view text) {
    std::vector<FoundPlace> found;
    // An empty text would match at every place, so it finds nothing instead.
    if (text.empty()) return found;
    const SongTables& t = song.tables();
    using Kind = FoundPlace::Kind;
    // Entries run from 0 up to and including the count, as the arrangement list has a row 0 before
    // entry 1.
    for (int entry = 0; entry <= song.song().arrangeCount(); ++entry) {
        // An entry is found once when either its row or its pattern's name holds the text.
        if (holds(arrangeRow(t, entry), text) || holds(t.patternName[patternOf(t, entry)], text)) {
            found.push_back({Kind::entry, entry});
        }
        for (int slot = 1; slot <= layout::slotsPerPattern; ++slot) {
            const int track = trackOfSlot(t, entry, slot);
            // Track names are searched only for slots that hold a track of the song, so a slot
            // without a track is never reported.
            if (holdsTrack(t, track) && holds(t.trackName[track], text)) found.push_back({Kind::slot, entry, slot});
        }
    }
    // Only the listed track's event rows are searched, built with the same note-off setting as the
    // list, so a found row is the row shown; a negative track lists none.
    const std::vector<std::string> eventRows =
        listed.track < 0 ? std::vector<std::string>{} : listEvents(t, listed.track, listed.noteOffs).rows;
    for (std::size_t row = 0; row < eventRows.size(); ++row) {
        if (holds(eventRows[row], text)) found.push_back({Kind::event, 0, 0, static_cast<int>(row)});
    }
    for (int block = 1; block <= layout::textBlockCount; ++block) {
        const std::size_t at = findIn(t.textBlock[block], text);
        if (at != std::string_view::npos) found.push_back({Kind::textBlock, 0, 0, 0, block, static_cast<int>(at)});
    }
    return found;
}

std::string placeWords(const FoundPlace& place, const OpenSong& song) {
    switch (place.kind) {
        case FoundPlace::Kind::entry: return "arrangement row " + std::to_string(place.entry);
        case FoundPlace::Kind::slot:
            return "slot " + std::to_string(place.slot) + " of arrangement row " + std::to_string(place.entry) + " (track " +
                   std::to_string(trackOfSlot(song.tables(), place.entry, place.slot)) + ")";
        // place.row counts from 0, but the words count rows from 1.
        case FoundPlace::Kind::event: return "event row " + std::to_string(place.row + 1);
        case FoundPlace::Kind::textBlock: return "text block " + std::to_string(place.block);
    }
    // Reached only for a kind outside the four cases.
    return {};
}

}  // namespace son
