// A track played as the sequencer plays it: the channel, port and program its header's channel
// gives, its transpose and the pattern's, its velocity, and the notes left out; each case a song
// of one track built here, checked in what Play takes, in the MIDI file and in the roll.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "midi/midi_export.h"
#include "music/part.h"
#include "song/song_layout.h"
#include "test_support/song_fixture.h"
#include "views/piano_roll.h"

namespace son {
namespace {

using namespace writer;

struct PartCase {
    const char* name;
    // The song: the track's header, its channel's instrument code, the entry's stored pattern
    // transpose, and the one note's stored number, velocity byte and channel byte.
    std::uint8_t channel = 0;
    std::uint8_t code = 0;
    std::uint8_t transpose = 0;
    std::uint8_t velocity = 0;
    std::uint8_t entryTranspose = 127;
    std::uint8_t pitch = 60;
    std::uint8_t velocityByte = 200;
    std::uint8_t channelByte = 0;
    // What sounds: the port (0..3) and MIDI channel (0..15), the program, and the note's number
    // and velocity; no number for a note left out.
    int port = 0;
    int midiChannel = 0;
    std::optional<int> program{};
    std::optional<int> playedPitch{};
    int playedVelocity = 100;
};

const PartCase partCases[] = {
    {.name = "ChannelZeroKeepsTheEventsChannel", .channelByte = 3, .midiChannel = 3, .playedPitch = 60},
    {.name = "ChannelOneWithProgramZero", .channel = 1, .code = 0, .midiChannel = 0, .program = 0, .playedPitch = 60},
    {.name = "ChannelTenIsTheDrumChannel", .channel = 10, .code = 127, .midiChannel = 9, .program = 127, .playedPitch = 60},
    {.name = "Channel17IsTheSecondPort", .channel = 17, .code = 128, .port = 1, .midiChannel = 0, .playedPitch = 60},
    {.name = "Channel64IsTheLastOfTheFourth", .channel = 64, .code = 5, .port = 3, .midiChannel = 15, .program = 5,
     .playedPitch = 60},
    {.name = "Channel70IsBeyondTheNamedOnes", .channel = 70, .code = 5, .channelByte = 20, .midiChannel = 4,
     .playedPitch = 60},
    {.name = "TrackAndPatternTransposeAdd", .transpose = 1, .entryTranspose = 133, .pitch = 60, .playedPitch = 64},
    {.name = "APatternTransposeRoundsDown", .entryTranspose = 126, .pitch = 60, .playedPitch = 59},
    {.name = "ANegativeTrackTranspose", .transpose = 244, .pitch = 48, .playedPitch = 36},
    {.name = "TransposedPast127IsLeftOut", .transpose = 10, .pitch = 120},
    {.name = "TransposedBelow0IsLeftOut", .transpose = 244, .pitch = 5},
    {.name = "StoredAbove127IsLeftOutWhateverTheTranspose", .transpose = 156, .pitch = 200},
    {.name = "VelocityStopsAt127", .velocity = 100, .playedPitch = 60, .playedVelocity = 127},
    {.name = "VelocityStopsAt1", .velocity = 156, .velocityByte = 100, .playedPitch = 60, .playedVelocity = 1},
};

Song oneTrackSong(const PartCase& c) {
    Song song = test::smallSong();
    song.arrangement = {arrangeEntry({.pattern = 1, .transpose = c.entryTranspose})};
    song.channels[std::min<std::size_t>(c.channel, song.channels.size() - 1)].code = c.code;
    song.tracks = {LoadedTrack{trackHeader({.channel = c.channel, .transpose = c.transpose, .velocity = c.velocity, .name = "Part"}),
                               {note(barOne, c.pitch, c.velocityByte, c.channelByte),
                                noteOff(barOne + 96, c.pitch, 128, c.channelByte), endMarker()}}};
    song.slots[1][0] = loadedTrackOffset(song, 0);
    return song;
}

class TrackPartTest : public testing::TestWithParam<PartCase> {
protected:
    void SetUp() override {
        viewer.form.openSong(folder.write("PART.SON", write(oneTrackSong(GetParam()))));
        ASSERT_TRUE(viewer.refusals.empty());
    }
    test::TempFolder folder;
    test::Viewer viewer;
};

// Play takes a Program Change first where the channel names one, then the note on its channel
// and port at its played number and velocity, and its NoteOff; nothing of a note left out.
TEST_P(TrackPartTest, PlayTakesThePartsChannelProgramPitchAndVelocity) {
    const PartCase& c = GetParam();
    const midi::Performance played = midi::performSlot(viewer.tables(), 1, 1);
    std::vector<std::vector<std::uint8_t>> messages;
    for (const midi::TimedMessage& m : played.messages) {
        EXPECT_EQ(m.port, c.port);
        messages.emplace_back(m.message.begin(), m.message.end());
    }
    std::vector<std::vector<std::uint8_t>> want;
    const auto status = [&](int type) { return static_cast<std::uint8_t>(type << 4 | c.midiChannel); };
    if (c.program) want.push_back({status(0xC), static_cast<std::uint8_t>(*c.program)});
    if (c.playedPitch) {
        const auto pitch = static_cast<std::uint8_t>(*c.playedPitch);
        want.push_back({status(0x9), pitch, static_cast<std::uint8_t>(c.playedVelocity)});
        want.push_back({status(0x8), pitch, 64});
    }
    EXPECT_EQ(messages, want);
    EXPECT_EQ(played.report.leftOutNotes, c.playedPitch ? 0 : 1);
}

// The file says the same, with the port named at the start of the chunk; a slot whose only
// note is left out has nothing to play and writes no chunk.
TEST_P(TrackPartTest, TheFileNamesThePortAndTheProgram) {
    const PartCase& c = GetParam();
    const midi::MidiFile file = midi::exportPattern(viewer.tables(), 1);
    const auto holds = [&](const std::vector<std::uint8_t>& bytes) {
        return std::search(file.bytes.begin(), file.bytes.end(), bytes.begin(), bytes.end()) != file.bytes.end();
    };
    EXPECT_EQ(file.report.trackChunks, c.playedPitch ? 1 : 0);
    EXPECT_EQ(holds({0xFF, 0x21, 0x01, static_cast<std::uint8_t>(c.port)}), c.playedPitch.has_value());
    const auto programStatus = static_cast<std::uint8_t>(0xC0 | c.midiChannel);
    EXPECT_EQ(holds({programStatus, static_cast<std::uint8_t>(c.program.value_or(0))}), c.program && c.playedPitch);
}

// The roll draws the note on its played row, or in the band at the edge it lies beyond, and
// the band never widens the rows.
TEST_P(TrackPartTest, TheRollDrawsWhatSounds) {
    const PartCase& c = GetParam();
    const roll::Scene scene = roll::layOutRoll(viewer.form.pianoRoll.content(), {});
    ASSERT_EQ(scene.notes.size(), 1U);
    const roll::NoteBox& note = scene.notes.front();
    EXPECT_EQ(note.outOfRange, !c.playedPitch);
    EXPECT_EQ(scene.bands.size(), c.playedPitch ? 0U : 1U);
    if (c.playedPitch) {
        EXPECT_EQ(note.box.y, roll::yOfPitch(scene, *c.playedPitch));
    } else {
        EXPECT_EQ(note.box.y, scene.bands.front().y);
        EXPECT_LE(scene.highest, 127);
    }
}

// As stored, the header counts for nothing: the event's channel byte mod 16 on the first port,
// its note number mod 128, its velocity as stored, no program.
TEST_P(TrackPartTest, AsStoredTheHeaderCountsForNothing) {
    const PartCase& c = GetParam();
    const midi::Performance played = midi::performSlot(viewer.tables(), 1, 1, {Playing::asStored, std::nullopt});
    ASSERT_EQ(played.messages.size(), 2U);
    const midi::TimedMessage& on = played.messages.front();
    EXPECT_EQ(on.port, 0);
    EXPECT_EQ(on.message, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(0x90 | (c.channelByte % 16)),
                                                     static_cast<std::uint8_t>(c.pitch % 128),
                                                     static_cast<std::uint8_t>(std::min(127, c.velocityByte / 2))}));
    const midi::MidiFile file = midi::exportPattern(viewer.tables(), 1, {Playing::asStored, std::nullopt});
    const std::vector<std::uint8_t> portMeta{0xFF, 0x21, 0x01};
    EXPECT_EQ(std::search(file.bytes.begin(), file.bytes.end(), portMeta.begin(), portMeta.end()), file.bytes.end());
    EXPECT_EQ(file.report.programs + file.report.withoutProgram + file.report.leftOutNotes, 0);
}

INSTANTIATE_TEST_SUITE_P(Parts, TrackPartTest, testing::ValuesIn(partCases),
                         [](const testing::TestParamInfo<PartCase>& info) { return info.param.name; });

// The window's switch: unticked, the roll and Play take the events as stored; the choice stays
// for the next song.
TEST(TrackSettings, TheSwitchGoesToTheRollAndToPlay) {
    test::TempFolder folder;
    test::Viewer viewer;
    const PartCase transposed{.name = "", .transpose = 12, .pitch = 60};
    viewer.form.openSong(folder.write("A.SON", write(oneTrackSong(transposed))));
    const auto rollPitch = [&] {
        const roll::Scene scene = roll::layOutRoll(viewer.form.pianoRoll.content(), {});
        return scene.highest - static_cast<int>((scene.notes.front().box.y - roll::rulerHeight) / scene.zoom.keyHeight);
    };
    const auto playedPitch = [&] { return viewer.form.playable()->performance.messages.front().message[1]; };
    EXPECT_EQ(rollPitch(), 72);
    EXPECT_EQ(playedPitch(), 72);
    viewer.form.applyTrackSettings(false);
    EXPECT_EQ(rollPitch(), 60);
    EXPECT_EQ(playedPitch(), 60);
    viewer.form.openSong(folder.write("B.SON", write(oneTrackSong(transposed))));
    EXPECT_EQ(viewer.form.state().playing, Playing::asStored);
    EXPECT_EQ(playedPitch(), 60);
}

}  // namespace
}  // namespace son
