// The load: puts a checked song file into the song tables in the order of the file, and writes
// the report, the channel caption and the arrangement rows as it goes.
#pragma once

#include <string>
#include <vector>

#include "song/song_shape.h"
#include "song/song_tables.h"

namespace son {

struct LoadTexts {
    std::string report;          // the load report, CR LF line ends
    std::string channelCaption;  // the channel-instrument caption, CR line ends
    std::vector<std::string> arrangeRows;  // row k shows entry k
};

// Overwrites exactly the cells a load writes and leaves every other cell as it was.
[[nodiscard]] LoadTexts loadSong(SongTables& tables, const std::string& path, const SongImage& image);

}  // namespace son
