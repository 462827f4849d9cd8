// The fast fuzz target: arbitrary bytes as a song file through the check, the load and the load's
// texts, in memory and on one set of tables, thousands of inputs a second. The deep target
// (song_fuzz) drives every view and page of the window's form besides.
#include <cstdint>
#include <cstring>
#include <utility>

#include "song/checked_song.h"
#include "song/song_load.h"
#include "views/load_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto tables = son::makeSongTables();
    son::FileBytes bytes(size);
    if (size > 0) std::memcpy(bytes.data(), data, size);
    auto checked = son::checkSong("FUZZ.SON", std::move(bytes));
    if (auto* song = std::get_if<son::CheckedSong>(&checked)) {
        son::loadSong(*tables, *song);
        (void)son::loadTexts(*tables, *song);
    }
    return 0;
}
