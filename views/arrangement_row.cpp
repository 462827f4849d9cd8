#include "views/arrangement_row.h"

#include "song/song_records.h"
#include "text/field_text.h"

namespace son {
namespace {

// Entry 0 stands for the start of the song: it has no position of its own.
std::string positionAndSign(const DecodedEntry& e, int n) {
    if (n == 0) return std::string(9, ' ');
    const char sign = e.upbeat > grid::barOneTick ? '+' : e.upbeat < grid::barOneTick ? '-' : ' ';
    return barBeatText(musicalPos(e.start)) + sign;
}

}  // namespace

std::string arrangeRow(const SongTables& t, int n) {
    const DecodedEntry e = decodeEntry(t, n);
    return positionAndSign(e, n) + entryTitle(t, n) + std::string(static_cast<std::size_t>(2 * (e.nesting + 1)), ' ') +
           digitPair(e.pattern, Blanking::blankTens);
}

}  // namespace son
