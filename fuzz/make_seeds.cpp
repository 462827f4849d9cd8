// Writes the fuzzer's seed songs into the folder given as the one argument: songs that load and
// songs just past a limit, so that mutations start near every branch of the check and the views.
#include <cstdio>
#include <string>

#include "song_writer/song_writer.h"

namespace {

using namespace son::writer;

Song base() {
    Song song;
    for (int i = 0; i < 17; ++i) song.fixed[static_cast<std::size_t>(i)] = {trackHeader({.kind = static_cast<std::uint8_t>(i % 3), .channel = static_cast<std::uint8_t>(i * 5), .name = "f" + std::to_string(i)}), note(barOne + i, static_cast<std::uint8_t>(50 + i))};
    song.channels[20] = {"Other", 3};
    song.head1[1] = 7;
    song.textBlocks[0] = "seed";
    return song;
}

LoadedTrack track(std::uint8_t channel, std::initializer_list<Event> events) {
    LoadedTrack t{trackHeader({.kind = 1, .channel = channel, .transpose = 250, .velocity = 129, .ghost = 300, .name = "trk"}), events};
    return t;
}

Song fullSong() {
    Song song = base();
    song.arrangement = {arrangeEntry({.pattern = 1, .flags7 = 3, .flags11 = 0x55, .flags12 = 0x2a}),
                        arrangeEntry({.pattern = 100, .transpose = 0, .nest = 3, .upbeat = 7000}),
                        arrangeEntry({.pattern = 2, .start = 0, .upbeat = 9000, .text = "Entry"})};
    song.tracks = {track(3, {note(barOne, 60), noteOff(barOne + 40, 60), control(barOne, 64, 1), control(barOne, 7, 9),
                             pUser(barOne, 1, 240), pitchWheel(barOne, 64), event(12, barOne, 5), endMarker()}),
                   track(90, {note(barOne, 200), endMarker(EndForm::low)})};
    song.slots[1] = {loadedTrackOffset(song, 0), loadedTrackOffset(song, 1), fixedTrackOffset(3), 0, 12345};
    song.slots[2] = {loadedTrackOffset(song, 1)};
    return song;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    writeFile(folder + "full.SON", write(fullSong()));

    Song empty = base();
    empty.channels[20] = empty.channels[17];  // every channel alike: the report's placeholder line
    writeFile(folder + "no-entries.SON", write(empty));

    // The limits of the tracks: 2000 events load, 2001 do not; 183 tracks load, 184 do not.
    Song longest = base();
    longest.tracks = {track(1, {})};
    longest.tracks[0].events.assign(1999, note(barOne, 60));
    longest.tracks[0].events.push_back(endMarker());
    writeFile(folder + "2000-events.SON", write(longest));
    longest.tracks[0].events.insert(longest.tracks[0].events.begin(), note(barOne, 61));
    writeFile(folder + "2001-events.SON", write(longest));

    Song many = base();
    many.tracks.assign(184, track(2, {endMarker()}));
    writeFile(folder + "184-tracks.SON", write(many));

    Song cut = fullSong();
    Bytes bytes = write(cut);
    bytes.resize(bytes.size() - 3);  // the last end marker cut short
    writeFile(folder + "cut-track.SON", bytes);

    Song trailing = fullSong();
    trailing.trailing = {1};
    writeFile(folder + "one-byte-after.SON", write(trailing));
    return 0;
}
