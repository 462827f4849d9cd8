#include "bench_songs.h"

#include <filesystem>

namespace son::bench {
namespace {

using namespace writer;

std::string writeOnce(const std::string& name, const Bytes& bytes) {
    const auto path = std::filesystem::temp_directory_path() / name;
    writeFile(path.string(), bytes);
    return path.string();
}

}  // namespace

std::string largestSong() {
    Song song;
    for (int n = 0; n < 99; ++n) song.arrangement.push_back(arrangeEntry({.pattern = static_cast<std::uint8_t>(n)}));
    LoadedTrack track{trackHeader({.name = "full"}), {}};
    for (int e = 0; e < 1999; ++e) track.events.push_back(note(barOne + e, 60));
    track.events.push_back(endMarker());
    song.tracks.assign(183, track);
    for (std::size_t p = 0; p < 100; ++p) song.slots[p].fill(loadedTrackOffset(song, p));
    return writeOnce("sonview_bench_largest.SON", write(song));
}

Bytes typicalSongBytes() {
    Song song;
    for (int n = 0; n < 8; ++n) song.arrangement.push_back(arrangeEntry({.pattern = static_cast<std::uint8_t>(n)}));
    LoadedTrack track{trackHeader({.name = "typical"}), {}};
    for (int e = 0; e < 299; ++e) track.events.push_back(note(barOne + 48 * e, 60));
    track.events.push_back(endMarker());
    song.tracks.assign(10, track);
    return write(song);
}

std::string typicalSong() { return writeOnce("sonview_bench_typical.SON", typicalSongBytes()); }

std::string smallestSong() {
    Bytes bytes = write(Song{});
    bytes.resize(layout::textBlockEnd(0));
    return writeOnce("sonview_bench_smallest.SON", bytes);
}

}  // namespace son::bench
