// sondump render with the small General MIDI SoundFont: the pitch, the place and the length of
// the sound it writes, the tempo it follows, and what it says when it cannot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>

#include "sound/synth.h"
#include "test_support/recorded_sound.h"
#include "test_support/sondump_run.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

namespace fs = std::filesystem;
using namespace writer;
using test::sondump;

constexpr int flute = 73;  // a General MIDI program with a strong fundamental

using Sound = test::RecordedSound;
using test::readWav;

class SoundRenderTest : public testing::Test {
protected:
    // A4 (note 69) on a flute for one beat, from bar 1's second beat; at 120 beats a minute the
    // note sounds from 0.5 to 1 second.
    std::string songOf(std::vector<Event> before) {
        Song song = test::smallSong();
        std::vector<Event> events = std::move(before);
        events.push_back(event(12, barOne, flute));
        events.push_back(note(tickOf(1, 2), 69, 200));
        events.push_back(noteOff(tickOf(1, 3), 69));
        events.push_back(endMarker());
        song.tracks = {LoadedTrack{trackHeader({.name = "A4"}), events}};
        return folder.write("TONE.SON", write(song));
    }
    test::TempFolder folder;
    const std::string track = std::to_string(layout::fixedTrackCount);
    const std::string out = folder.path() + "/tone.wav";
};

TEST_F(SoundRenderTest, ANoteSoundsAtItsPitchWhereItIsAndRingsOut) {
    const auto run = sondump({"render", songOf({}), track, "-o", out});
    ASSERT_EQ(run.status, 0) << run.err;
    const Sound sound = readWav(out);
    EXPECT_EQ(sound.rate, 44100);
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.bits, 16);
    EXPECT_NEAR(sound.strongestFrequency(0.6, 0.95, 300, 600), 440.0, 440.0 * 0.02);
    const double playing = sound.loudness(0.6, 0.95);
    EXPECT_GT(playing, 100);
    EXPECT_LT(sound.loudness(0, 0.45), playing / 100);                                 // silence before it
    EXPECT_LT(sound.loudness(sound.seconds() - 0.05, sound.seconds()), playing / 100);  // and after its release
    // The music (one second) and the release, no more than the longest release after it.
    EXPECT_GT(sound.seconds(), 1.0);
    EXPECT_LT(sound.seconds(), 1.0 + sound::longestRelease + 0.1);
    EXPECT_NE(run.err.find("seconds of sound at 44100 Hz"), std::string::npos);
}

// The whole song: the pattern again at bar 3 plays the note there too, and the song lasts to the
// entry of pattern 100 at bar 5 (eight seconds), its silence included, and then the release.
TEST_F(SoundRenderTest, TheSongLastsToItsEndAndPlaysEachEntryAtItsBar) {
    Song song = test::smallSong();
    song.tracks = {LoadedTrack{trackHeader({.name = "A4"}),
                               {event(12, barOne, flute), note(tickOf(1, 2), 69, 200), noteOff(tickOf(1, 3), 69), endMarker()}}};
    song.arrangement = {arrangeEntry({.pattern = 1}), arrangeEntry({.pattern = 1, .start = tickOf(3, 1)}),
                        arrangeEntry({.pattern = 100, .start = tickOf(5, 1)})};
    song.slots[1][0] = loadedTrackOffset(song, 0);
    const auto run = sondump({"render", folder.write("SONG.SON", write(song)), "--song", "-o", out});
    ASSERT_EQ(run.status, 0) << run.err;
    const Sound sound = readWav(out);
    const double first = sound.loudness(0.6, 0.95);
    EXPECT_GT(first, 100);
    EXPECT_GT(sound.loudness(4.6, 4.95), first / 2);  // bar 3, beat 2
    EXPECT_LT(sound.loudness(2.5, 4.4), first / 100);
    EXPECT_GE(sound.seconds(), 8.0);
    EXPECT_LT(sound.seconds(), 8.0 + sound::longestRelease + 0.1);
}

// The song's tempo event (60 beats a minute) moves the note to 1 to 2 seconds; --tempo overrides
// it, and --rate sets the samples a second.
TEST_F(SoundRenderTest, TheTempoEventSetsTheTimeUnlessOneIsAsked) {
    const std::string song = songOf({pUser(barOne, 1, 120)});
    ASSERT_EQ(sondump({"render", song, track, "-o", out}).status, 0);
    const Sound slow = readWav(out);
    const double playing = slow.loudness(1.1, 1.9);
    EXPECT_GT(playing, 100);
    EXPECT_LT(slow.loudness(0, 0.9), playing / 100);
    EXPECT_GT(slow.seconds(), 2.0);

    ASSERT_EQ(sondump({"render", song, track, "-o", out, "--tempo", "240", "--rate", "22050"}).status, 0);
    const Sound fast = readWav(out);
    EXPECT_EQ(fast.rate, 22050);
    EXPECT_GT(fast.loudness(0.3, 0.45), 100);  // a beat is a quarter second: the note at 0.25 to 0.5
    EXPECT_LT(fast.loudness(0, 0.2), fast.loudness(0.3, 0.45) / 100);
}

TEST_F(SoundRenderTest, AProgressLineOnATerminal) {
    const auto run = sondump({"render", songOf({}), track, "-o", out}, {.stderrIsTerminal = true});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("\rsondump: rendering 100%\n"), std::string::npos);
    EXPECT_EQ(sondump({"render", songOf({}), track, "-o", out}).err.find('\r'), std::string::npos);
}

// The header counts exactly the bytes it heads, and --max-length lets a longer sound through.
TEST_F(SoundRenderTest, TheHeaderCountsTheBytesItHeads) {
    ASSERT_EQ(sondump({"render", songOf({}), track, "-o", out, "--max-length", "1m"}).status, 0);
    writer::Bytes bytes;
    {
        std::ifstream in(out, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), sound::wavHeaderBytes);
    const auto le32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    EXPECT_EQ(le32(4), bytes.size() - 8);
    EXPECT_EQ(le32(40), bytes.size() - sound::wavHeaderBytes);
}

// A header is made for as much as RIFF's 32-bit sizes hold, and for no more.
TEST(WavHeader, HoldsUpTo4GiBAndRefusesMore) {
    EXPECT_TRUE(sound::wavHeader(0, 44100).has_value());
    EXPECT_TRUE(sound::wavHeader(0xFFFF'FFFFull - 36, 44100).has_value());
    EXPECT_FALSE(sound::wavHeader(0xFFFF'FFFFull - 35, 44100).has_value());
    EXPECT_FALSE(sound::wavHeader(std::uint64_t{1} << 33, 44100).has_value());
}

// A note at the largest tick the events hold, at 4 beats a minute, would sound for many hours:
// render says how long and writes nothing.
TEST_F(SoundRenderTest, MusicLongerThanTheLimitIsRefusedWithItsLength) {
    Song song = test::smallSong();
    constexpr int largestTick = (1 << 20) - 1;
    song.tracks = {LoadedTrack{trackHeader({.name = "Late"}), {note(largestTick, 60), endMarker()}}};
    const std::string path = folder.write("LATE.SON", write(song));
    const auto run = sondump({"render", path, track, "-o", out, "--tempo", "4"});
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("longer than render writes (4:00:00)"), std::string::npos) << run.err;
    // At 4 beats a minute and 192 ticks a beat, a million ticks last some 22 hours.
    EXPECT_NE(run.err.find("lasts 22:"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out));
}

// A rate the checks let through but the synthesizer does not take is a wrong argument, with the
// rates it takes.
TEST_F(SoundRenderTest, ARateTheSynthesizerRefusesIsAWrongArgument) {
    const std::optional<sound::RateRange> rates = sound::sampleRates();
    ASSERT_TRUE(rates.has_value());
    if (rates->highest >= 192'000) GTEST_SKIP() << "this FluidSynth takes every rate render offers";
    const std::string above = std::to_string(rates->highest + 1);
    const auto run = sondump({"render", songOf({}), track, "-o", out, "--rate", above});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--rate " + above + " is not a rate the synthesizer takes: " + std::to_string(rates->lowest) +
                           " to " + std::to_string(rates->highest)),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(out));
}

// A SoundFont named with control bytes, that FluidSynth and its loaders cannot load: what they say
// of it reaches the terminal escaped, never raw.
TEST_F(SoundRenderTest, WhatTheSynthesizerSaysOfANameIsEscaped) {
    for (const std::string name : {"bad\x1b]0;title\x07\n.sf2", "bad\x1b[31m.dls"}) {
        const std::string font = folder.write(name, {'R', 'I', 'F', 'F', 8, 0, 0, 0, 'D', 'L', 'S', ' ', 'j', 'u', 'n', 'k'});
        const auto run = sondump({"render", songOf({}), track, "-o", out, "--soundfont", font}, {.stderrIsTerminal = true});
        EXPECT_EQ(run.status, 3);
        EXPECT_NE(run.err.find("could not be loaded as a SoundFont"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find_first_of("\x1b\x07"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;  // after FILE and TRACK, with OUT for the output
    int status;
    const char* says;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class SoundRenderRefusalTest : public SoundRenderTest, public testing::WithParamInterface<Refusal> {};

// A SoundFont that is not there or is no SoundFont, and an output that cannot be written: a
// message, and no file.
TEST_P(SoundRenderRefusalTest, SaysWhyAndWritesNothing) {
    const Refusal& c = GetParam();
    const std::string song = songOf({});
    (void)folder.write("NOT.sf2", {'n', 'o', 't'});
    std::vector<std::string> args{"render", song, track};
    for (std::string arg : c.args) {
        if (arg == "OUT") arg = out;
        if (arg == "NOTFONT") arg = folder.path() + "/NOT.sf2";
        if (arg == "NOFOLDER") arg = folder.path() + "/no/such/folder/x.wav";
        if (arg == "SONG") arg = song;
        if (arg == "LINKED") {
            arg = folder.path() + "/linked.wav";
            (void)folder.write("other.wav", {'o', 'l', 'd'});
            fs::create_hard_link(folder.path() + "/other.wav", arg);
        }
        args.push_back(arg);
    }
    const auto size = fs::file_size(song);
    const auto run = sondump(args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(fs::file_size(song), size);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, SoundRenderRefusalTest,
    testing::Values(Refusal{"MissingSoundFont", {"-o", "OUT", "--soundfont", "/no/such.sf2"}, 3, "/no/such.sf2 is no SoundFont file"},
                    Refusal{"NotASoundFont", {"-o", "OUT", "--soundfont", "NOTFONT"}, 3, "could not be loaded as a SoundFont"},
                    Refusal{"NoSuchFolder", {"-o", "NOFOLDER"}, 3, "x.wav"},
                    Refusal{"TheSongItself", {"-o", "SONG"}, 3, "TONE.SON"},
                    Refusal{"RateTooLow", {"-o", "OUT", "--rate", "100"}, 2, "--rate 100 is out of range: 8000 to 192000"},
                    // The tone lasts a second, and rings five more.
                    Refusal{"LongerThanAskedFor", {"-o", "OUT", "--max-length", "3s"}, 3,
                            "lasts 0:00:07, longer than render writes (0:00:03)"},
                    Refusal{"NoLengthOfTime", {"-o", "OUT", "--max-length", "4 hours"}, 2, "is no length of time"},
                    Refusal{"LimitOutOfRange", {"-o", "OUT", "--max-length", "101h"}, 2, "--max-length 101h is out of range"},
                    Refusal{"AHardLinkedFile", {"-o", "LINKED"}, 3, "has other names (hard links)"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// --gain scales the sound: half the gain, half the loudness; a gain beyond what FluidSynth
// takes is a wrong argument.
TEST_F(SoundRenderTest, TheGainScalesTheSound) {
    const std::string song = songOf({});
    const auto loudnessAt = [&](const char* gain) {
        const auto run = sondump({"render", song, track, "-o", out, "--gain", gain});
        EXPECT_EQ(run.status, 0) << run.err;
        return readWav(out).loudness(0.6, 0.95);
    };
    const double full = loudnessAt("1");
    EXPECT_NEAR(loudnessAt("0.5") / full, 0.5, 0.05);
    for (const char* wrong : {"-1", "10.5", "loud"}) {
        const auto run = sondump({"render", song, track, "-o", out, "--gain", wrong});
        EXPECT_EQ(run.status, 2) << wrong;
        EXPECT_NE(run.err.find("--gain"), std::string::npos) << run.err;
    }
}

// Note 42 on a track of channel 10 plays the drum kit's closed hi-hat, a noise far brighter than
// the low F sharp the same note is on channel 1's piano: its sound crosses zero many times
// more often.
TEST_F(SoundRenderTest, ATrackOnChannel10PlaysDrums) {
    const auto crossingsOf = [&](std::uint8_t channel) {
        Song song = test::smallSong();
        song.tracks = {LoadedTrack{trackHeader({.channel = channel, .name = "Hat"}),
                                   {note(tickOf(1, 2), 42, 200), noteOff(tickOf(1, 3), 42), endMarker()}}};
        const std::string file = folder.write("HAT.SON", write(song));
        const auto run = sondump({"render", file, track, "-o", out});
        EXPECT_EQ(run.status, 0) << run.err;
        const Sound sound = readWav(out);
        EXPECT_GT(sound.loudness(0.5, 0.6), 10) << "channel " << int{channel} << " is silent";
        const auto first = static_cast<std::size_t>(0.5 * sound.rate), last = static_cast<std::size_t>(0.6 * sound.rate);
        int crossings = 0;
        for (std::size_t k = first + 1; k < last && k < sound.mono.size(); ++k) {
            if ((sound.mono[k - 1] < 0) != (sound.mono[k] < 0)) ++crossings;
        }
        return crossings;
    };
    const int piano = crossingsOf(1);
    const int drums = crossingsOf(10);
    EXPECT_GT(drums, 5 * piano) << "piano " << piano << ", drums " << drums;
}

}  // namespace
}  // namespace son
