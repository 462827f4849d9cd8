// The songs the benchmarks measure, written once into a folder of their own under the temporary
// folder: the largest the tables hold, a typical one and the smallest that loads.
#pragma once

#include <string>

#include "song_writer/song_writer.h"

namespace son::bench {

// The folder that holds the three songs and nothing else.
[[nodiscard]] std::string songFolder();
// 99 entries and 183 tracks of 2000 events (notes and NoteOffs): the longest song that loads.
[[nodiscard]] std::string largestSong();
// 8 entries and 10 tracks of 300 events.
[[nodiscard]] std::string typicalSong();
// No entries, no tracks, ending with its last text block.
[[nodiscard]] std::string smallestSong();

[[nodiscard]] writer::Bytes typicalSongBytes();

// A song of this many entries, each the same pattern of four slots playing a bar of sixteenths:
// music whose length grows with the count and nothing else.
[[nodiscard]] std::string songOfEntries(int entries);

}  // namespace son::bench
