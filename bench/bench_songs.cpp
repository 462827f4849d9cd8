/*
 * Builds the benchmark songs with the song writer and writes them into one temporary folder.
 * largestSong, typicalSong and smallestSong write their file at first call through a
 * function-local static and return the kept path afterwards, while songOfEntries writes its file
 * on every call. songFolder creates the folder each time it is asked for, so writeInFolder always
 * has somewhere to write.
 */
#include "bench_songs.h"

#include <filesystem>

namespace son::bench {
namespace {

using namespace writer;

std::string writeInFolder(const std::string& name, const Bytes& bytes) {
    const auto path = std::filesystem::path(songFolder()) / name;
    writeFile(path.string(), bytes);
    return path.string();
}

Bytes largestSongBytes() {
    Song song;
    for (int n = 0; n < 99; ++n) song.arrangement.push_back(arrangeEntry({.pattern = static_cast<std::uint8_t>(n)}));
    LoadedTrack track{trackHeader({.name = "full"}), {}};
    // Notes and their NoteOffs, so that hiding the NoteOffs halves the event list.
    for (int e = 0; e < 1999; ++e) track.events.push_back(e % 2 == 0 ? note(barOne + e, 60) : noteOff(barOne + e, 60));
    track.events.push_back(endMarker());
    song.tracks.assign(183, track);
    // Every slot of pattern p points at track p, so the 100 patterns play tracks 0 to 99.
    for (std::size_t p = 0; p < 100; ++p) song.slots[p].fill(loadedTrackOffset(song, p));
    return write(song);
}

Bytes smallestSongBytes() {
    Bytes bytes = write(Song{});
    // Keeps only the bytes up to the end of text block 0, dropping whatever write puts after it.
    bytes.resize(layout::textBlockEnd(0));
    return bytes;
}

}  // namespace

std::string songFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "sonview-bench";
    std::filesystem::create_directories(folder);
    return folder.string();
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

std::string songOfEntries(int entries) {
    Song song;
    // Entry n starts n bars after barOne, so entry 2 starts at barOne + 2 * ticksPerBar.
    for (int n = 0; n < entries; ++n) song.arrangement.push_back(arrangeEntry({.pattern = 0, .start = barOne + n * grid::ticksPerBar}));
    const int sixteenth = grid::ticksPerBeat / 4;
    for (std::size_t t = 0; t < 4; ++t) {
        LoadedTrack track{trackHeader({.name = "bar"}), {}};
        for (int e = 0; e < 16; ++e) {
            const auto pitch = static_cast<std::uint8_t>(48 + 7 * t + e % 5);
            track.events.push_back(note(barOne + sixteenth * e, pitch));
            // The NoteOff comes two ticks before the next sixteenth, so notes never touch; track
            // 1's fourth note is pitch 48 + 7 + 3 = 58.
            track.events.push_back(noteOff(barOne + sixteenth * e + sixteenth - 2, pitch));
        }
        track.events.push_back(endMarker());
        song.tracks.push_back(track);
        // Only pattern 0 needs slots, since every entry plays it; slot t points at track t.
        song.slots[0][t] = loadedTrackOffset(song, t);
    }
    return writeInFolder("ENTRIES" + std::to_string(entries) + ".SON", write(song));
}

// Each song is written at its first use in a run, and its path kept.
std::string largestSong() {
    static const std::string path = writeInFolder("LARGEST.SON", largestSongBytes());
    return path;
}

std::string typicalSong() {
    static const std::string path = writeInFolder("TYPICAL.SON", typicalSongBytes());
    return path;
}

std::string smallestSong() {
    static const std::string path = writeInFolder("SMALLEST.SON", smallestSongBytes());
    return path;
}

}  // namespace son::bench
