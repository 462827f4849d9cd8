// Writes the example songs into the folder given as the one argument. The output depends on
// nothing but this file, so a rerun gives the same bytes.
#include <cstdio>
#include <string>

#include "song_writer/song_writer.h"

namespace {

using namespace son::writer;

// Eighteen channel names, each padded with spaces to eight characters; the eighteenth, "--", is
// also the name every channel past index 17 takes.
const std::array<const char*, 18> gmNames = {
    "Piano   ", "E.Piano ", "Organ   ", "Strings ", "Brass   ", "Flute   ", "Guitar  ", "Bass    ", "Synth   ",
    "Choir   ", "Vibes   ", "Harp    ", "Pad     ", "Lead    ", "Bells   ", "Cello   ", "Drums   ", "--      "};

// Sets all 65 channel entries: index c below 18 takes gmNames[c] and the number c, and every later
// index takes the "--" name and 17, so channel 30, for one, becomes {"--      ", 17}; a song may
// then overwrite single entries, as popSong does with channel 20.
void nameChannels(Song& song) {
    for (int c = 0; c < 65; ++c) song.channels[static_cast<std::size_t>(c)] = {c < 18 ? gmNames[static_cast<std::size_t>(c)] : "--      ", static_cast<std::uint8_t>(c < 18 ? c : 17)};
}

// A bar of notes, each with its NoteOff, from a list of note numbers on sixteenths.
void addRiff(std::vector<Event>& events, int bar, std::initializer_list<int> notes, int length = 1) {
    // Each note's place counts in sixteenths from 1, so with length 2 the third note has sixteenth
    // 5, which the next two lines turn into beat 2, sixteenth 1.
    int sixteenth = 1;
    for (const int n : notes) {
        const int beat = (sixteenth - 1) / 4 + 1;
        const int six = (sixteenth - 1) % 4 + 1;
        const int at = tickOf(bar, beat, six);
        // Velocity cycles with the sixteenth: 1 gives 200, 2 gives 220, 3 gives 180, and so on.
        events.push_back(note(at, static_cast<std::uint8_t>(n), 180 + (sixteenth % 3) * 20));
        // The NoteOff comes 48 ticks per unit of length, less 6, after its note: with length 2,
        // that is 90 ticks later.
        events.push_back(noteOff(at + 48 * length - 6, static_cast<std::uint8_t>(n)));
        sixteenth += length;
    }
}

// Builds the fuller example: header words, a named channel past 17, text blocks including a padded
// one and one with bytes above 0x7F, 17 fixed tracks, four loaded tracks, eight arrangement
// entries and the slots of patterns 1 to 4.
Song popSong() {
    Song song;
    nameChannels(song);
    song.head1[0] = 1;     // a file version word
    song.head1[3] = 480;   // resolution as the sequencer saved it
    song.head2[6] = 32;
    song.head3[4] = -2;
    song.channels[20] = {"Marimba ", 21};  // an instrument past channel 17
    song.textBlocks[0] = "Harbour Lights - demo mix 3";
    song.textBlocks[1] = "Verse/chorus arrangement, 4 bars each, 120 BPM";
    song.textBlocks[2] = "Bass doubled on ch 8 in the chorus";
    song.textBlocks[3] = "Mix: Caf\xE9 del Mar reverb, 3\xB0 wider {chorus}, \xBD dB less {verse}";
    song.textBlocks[4] = std::string("scratch") + std::string(57, '\0');  // saved with its terminator padding
    song.textBlocks[15] = "saved by the sequencer";

    const Header fixedHeader = trackHeader({.kind = 0, .channel = 0, .name = "empty"});
    // All 17 fixed tracks start as one empty track, a header and an end marker; tracks 1 and 9
    // then get one event each in place of the end marker.
    for (int i = 0; i < 17; ++i) song.fixed[static_cast<std::size_t>(i)] = {fixedHeader, endMarker()};
    song.fixed[1] = {trackHeader({.kind = 1, .channel = 17, .name = "Click"}), control(barOne, 7, 90)};
    song.fixed[9] = {trackHeader({.kind = 1, .channel = 10, .name = "GM Drums"}), note(barOne, 36)};

    LoadedTrack drums{trackHeader({.kind = 1, .channel = 16, .velocity = 10, .name = "Drums"}), {}};
    drums.events.push_back(pUser(barOne, 1, 240));  // tempo
    // Four beats alternating note 36 on odd beats and 38 on even ones, each released at the second
    // sixteenth of its beat.
    for (int beat = 1; beat <= 4; ++beat) {
        drums.events.push_back(note(tickOf(1, beat), beat % 2 ? 36 : 38, 220));
        drums.events.push_back(noteOff(tickOf(1, beat, 2), beat % 2 ? 36 : 38));
    }
    drums.events.push_back(endMarker(EndForm::high));

    LoadedTrack bass{trackHeader({.kind = 1, .channel = 8, .transpose = 244, .velocity = 5, .ghost = 37, .name = "Bass"}), {}};
    bass.events.push_back(control(barOne, 7, 100));
    addRiff(bass.events, 1, {36, 36, 43, 46, 48, 46, 43, 41}, 2);
    bass.events.push_back(pitchWheel(tickOf(1, 4, 4), 200));
    bass.events.push_back(endMarker(EndForm::low));

    LoadedTrack keys{trackHeader({.kind = 2, .channel = 2, .transpose = 12, .name = "Keys"}), {}};
    keys.events.push_back(control(barOne, 64, 127));  // sustain on
    addRiff(keys.events, 1, {60, 64, 67, 72}, 4);
    keys.events.push_back(control(tickOf(1, 4, 4, 40), 64, 0));  // sustain off
    keys.events.push_back(control(tickOf(1, 1, 1), 1, 30));     // modulation
    keys.events.push_back(endMarker(EndForm::high, 0, 3));

    LoadedTrack lead{trackHeader({.kind = 1, .channel = 14, .velocity = 250, .ghost = 256, .name = "Lead"}), {}};
    addRiff(lead.events, 1, {72, 74, 76, 79, 81, 79, 76, 74, 72, 71, 69, 67, 69, 71, 72, 200});
    lead.events.push_back(pUser(tickOf(1, 3), 61, 0));  // a lyric
    lead.events.push_back(endMarker());

    // Track indexes follow this order, drums 0 to lead 3, and loaded(k) below takes them.
    song.tracks = {drums, bass, keys, lead};
    // The arrangement comes first: the tracks' offsets move with it.
    const auto bar = [](int b) { return tickOf(b); };
    song.arrangement = {
        arrangeEntry({.pattern = 1, .start = bar(1), .flags12 = 1}),
        arrangeEntry({.pattern = 2, .start = bar(5), .transpose = 131, .flags12 = 0b101}),
        arrangeEntry({.pattern = 3, .start = bar(9), .flags7 = 3, .flags11 = 0b11, .text = "Chorus A "}),
        arrangeEntry({.pattern = 4, .start = bar(13), .nest = 1, .text = "Break"}),
        arrangeEntry({.pattern = 2, .start = bar(17), .transpose = 129, .upbeat = tickOf(0, 4, 3)}),
        arrangeEntry({.pattern = 3, .start = bar(21), .nest = 1, .upbeat = barOne + 96, .text = "Chorus B "}),
        arrangeEntry({.pattern = 3, .start = bar(25), .transpose = 126, .nest = 2, .text = "\xC3horus Out"}),
        arrangeEntry({.pattern = 100, .start = bar(29), .text = "pattern: "}),
    };
    // loaded reads song at each call, so the offsets it gives reflect the tracks and arrangement
    // as they stand here.
    const auto loaded = [&](std::size_t k) { return loadedTrackOffset(song, k); };

    // Patterns: 1 intro, 2 verse, 3 chorus, 4 bridge.
    song.patternNames[1] = "Intro";
    song.patternNames[2] = "Verse";
    song.patternNames[3] = "Chorus";
    song.patternNames[4] = "Bridge";
    // Every slot of every pattern first points at fixed track 0, before patterns 1 to 4 get their
    // own.
    for (auto& pattern : song.slots) pattern.fill(fixedTrackOffset(0));
    song.slots[1][0] = loaded(0);
    song.slots[1][1] = fixedTrackOffset(1);
    song.slots[2] = {loaded(0), loaded(1), loaded(2), fixedTrackOffset(9), fixedTrackOffset(1)};
    // Slots 5 to 15 of pattern 2 point at the fixed track of the same number, 5 to 15.
    for (std::size_t s = 5; s < 16; ++s) song.slots[2][s] = fixedTrackOffset(static_cast<int>(s));
    song.slots[3] = {loaded(0), loaded(1), loaded(2), loaded(3), fixedTrackOffset(9)};
    song.slots[4] = {loaded(2), loaded(3), fixedTrackOffset(1)};

    return song;
}

// Builds the smaller example: fixed tracks named by number, two loaded tracks, three arrangement
// entries, slots for patterns 7 and 0, and a trailing byte.
Song sketchSong() {
    Song song;
    nameChannels(song);
    song.textBlocks[0] = "Sketch in D minor";
    // The '\0' is appended as a character, so the block holds the two texts with a zero byte
    // between them.
    song.textBlocks[1] = std::string("idea for the B section") + '\0' + "draft";
    song.patternNames[0] = "Sketch";
    song.patternNames[7] = "Pad";
    for (int i = 0; i < 17; ++i) {
        song.fixed[static_cast<std::size_t>(i)] = {trackHeader({.kind = 0, .name = "track " + std::to_string(i)}), endMarker()};
    }
    LoadedTrack pad{trackHeader({.kind = 1, .channel = 12, .transpose = 128, .velocity = 129, .name = "Pad D"}), {}};
    pad.events = {control(barOne, 7, 80), note(barOne, 62, 150), note(barOne, 65, 150), note(barOne, 69, 150),
                  noteOff(tickOf(3), 62), noteOff(tickOf(3), 65), noteOff(tickOf(3), 69), endMarker(EndForm::low)};
    LoadedTrack arp{trackHeader({.kind = 1, .channel = 3, .velocity = 20, .ghost = 300, .name = "Arp"}), {}};
    // Sixteen notes 48 ticks apart from bar 1, cycling through 62, 65, 68 and 71, each released 40
    // ticks after it starts; k = 5, for one, plays 65 at tickOf(1) + 240 and releases it at
    // tickOf(1) + 280.
    for (int k = 0; k < 16; ++k) {
        arp.events.push_back(note(tickOf(1) + 48 * k, static_cast<std::uint8_t>(62 + (k % 4) * 3), 170));
        arp.events.push_back(noteOff(tickOf(1) + 48 * k + 40, static_cast<std::uint8_t>(62 + (k % 4) * 3)));
    }
    arp.events.push_back(event(12, tickOf(2), 5, 10, 9));  // program change
    arp.events.push_back(endMarker());
    song.tracks = {pad, arp};
    song.arrangement = {
        arrangeEntry({.pattern = 7, .start = tickOf(1), .upbeat = tickOf(0, 4, 4), .flags12 = 3}),
        arrangeEntry({.pattern = 0, .start = tickOf(3), .nest = 1, .text = "Sketch 2 "}),
        arrangeEntry({.pattern = 7, .start = tickOf(5), .transpose = 133}),
    };
    song.slots[7] = {loadedTrackOffset(song, 0), loadedTrackOffset(song, 1)};
    // Pattern 0, which the second arrangement entry plays, holds the arp alone.
    song.slots[0] = {loadedTrackOffset(song, 1)};
    song.trailing = {0};  // one byte after the last track, which the load leaves unread
    return song;
}

}  // namespace

// Exits with 2 and a usage line unless exactly one folder is given; each of the two file names is
// joined to the folder with a slash.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_examples FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    writeFile(folder + "/HARBOUR.SON", write(popSong()));
    writeFile(folder + "/SKETCH.SON", write(sketchSong()));
    return 0;
}
