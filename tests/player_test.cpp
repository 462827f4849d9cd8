// The player while its device runs: performances started, stopped and replaced many thousands of
// times never tear the synthesizer its audio thread is playing (run in the sanitizer build too),
// the time played starts again at each performance, and the audio file of the "file" driver is
// made aside and put in place by the safe writer, never over the song or into a FIFO.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "sound/player.h"
#include "test_support/recorded_sound.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using sound::Player;
using namespace std::chrono_literals;

constexpr std::int32_t quarter = 96;  // ticks of a quarter note in a performance

// A run of short notes, one a quarter apart, from a pitch.
midi::Performance scale(int from, int notes) {
    midi::Performance performance;
    performance.tempos = {{0, midi::standardQuarter}};
    for (int k = 0; k < notes; ++k) {
        const auto pitch = static_cast<std::uint8_t>(from + k);
        performance.messages.push_back({k * quarter, {0x90, pitch, 100}});
        performance.messages.push_back({k * quarter + quarter / 2, {0x80, pitch, 0}});
    }
    return performance;
}

std::string soundFont() {
    auto found = sound::findSoundFont(std::nullopt);
    if (auto* missing = std::get_if<sound::SoundError>(&found)) ADD_FAILURE() << missing->message;
    return std::get<std::string>(found);
}

sound::AudioOutput toFile(const std::string& path) { return {{"file"}, path}; }

// The player's status once it says what the test waits for; a player that never does fails the
// test after half a minute instead of hanging it.
template <class Done>
Player::Status waitFor(const Player& player, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    for (;;) {
        const Player::Status status = player.status();
        if (done(status)) return status;
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the player never got there: " << status.error;
            return status;
        }
        std::this_thread::yield();
    }
}

// Once the player's thread has carried out every play and stop asked of it.
Player::Status settled(const Player& player, std::uint64_t asked) {
    return waitFor(player, [asked](const Player::Status& s) { return s.handled >= asked; });
}

Player::Status playing(const Player& player) {
    return waitFor(player, [](const Player::Status& s) { return s.state != Player::State::starting; });
}

class PlayerTest : public testing::Test {
protected:
    test::TempFolder folder;
    const std::string wav = folder.path() + "/played.wav";
};

TEST_F(PlayerTest, StartsStopsAndReplacesThousandsOfTimesWhileTheDeviceRuns) {
    constexpr int cycles = 20'000;
    std::uint64_t asked = 0;
    {
        Player player(soundFont(), toFile(wav));
        player.play(scale(60, 8));
        ASSERT_EQ(playing(player).state, Player::State::playing) << player.status().error;
        ++asked;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            // In turn: replace what plays, stop it, start again from silence.
            if (cycle % 3 == 1) {
                player.stop();
            } else {
                player.play(scale(48 + cycle % 24, 1 + cycle % 5));
            }
            const Player::Status status = settled(player, ++asked);
            ASSERT_NE(status.state, Player::State::failed) << status.error;
        }
        player.play(scale(69, 4));
        ++asked;
        EXPECT_EQ(settled(player, asked).state, Player::State::playing);
        // The last performance sounds through the device that ran all along.
        std::this_thread::sleep_for(300ms);
    }
    const test::RecordedSound sound = test::readWav(wav);
    EXPECT_EQ(sound.rate, sound::defaultRate);
    EXPECT_GT(sound.loudness(sound.seconds() - 0.25, sound.seconds()), 0);
}

TEST_F(PlayerTest, TheTimePlayedStartsAgainAfterAPerformanceEnds) {
    Player player(soundFont(), toFile(wav));
    player.play(scale(60, 2));
    ASSERT_EQ(playing(player).state, Player::State::playing) << player.status().error;
    (void)waitFor(player, [](const Player::Status& s) { return s.seconds >= 0.2; });
    player.stop();
    EXPECT_EQ(settled(player, 2).seconds, 0);
    player.play(scale(60, 2));
    EXPECT_EQ(playing(player).state, Player::State::playing);
    EXPECT_LT(player.status().seconds, 0.2);
}

struct RefusedTarget {
    const char* name;
    // Makes the target in the folder, next to the song played; returns its path.
    std::string (*make)(const std::string& folder, const std::string& song);
    const char* reason;
};

class PlayerFileTest : public PlayerTest, public testing::WithParamInterface<RefusedTarget> {};

// The song played and a FIFO nobody reads are refused before any sound is made; the song stays
// whole and nothing waits.
TEST_P(PlayerFileTest, IsRefusedAndLeftAsItWas) {
    const writer::Bytes bytes = writer::write(test::smallSong());
    const std::string song = folder.write("SONG.SON", bytes);
    const std::string target = GetParam().make(folder.path(), song);
    {
        Player player(soundFont(), toFile(target));
        player.play(scale(60, 2), song);
        const Player::Status status = playing(player);
        EXPECT_EQ(status.state, Player::State::failed);
        EXPECT_NE(status.error.find(GetParam().reason), std::string::npos) << status.error;
    }
    std::ifstream in(song, std::ios::binary);
    EXPECT_EQ(writer::Bytes(std::istreambuf_iterator<char>(in), {}), bytes);
}

INSTANTIATE_TEST_SUITE_P(Targets, PlayerFileTest,
                         testing::Values(RefusedTarget{"TheSongItself", [](const std::string&, const std::string& song) { return song; },
                                                       "is the song played"},
                                         RefusedTarget{"ALinkToTheSong",
                                                       [](const std::string& folder, const std::string& song) {
                                                           const std::string link = folder + "/link.wav";
                                                           EXPECT_EQ(::symlink(song.c_str(), link.c_str()), 0);
                                                           return link;
                                                       },
                                                       "is the song played"},
                                         RefusedTarget{"AFifoNobodyReads",
                                                       [](const std::string& folder, const std::string&) {
                                                           const std::string fifo = folder + "/fifo.wav";
                                                           EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
                                                           return fifo;
                                                       },
                                                       "is no regular file"}),
                         [](const testing::TestParamInfo<RefusedTarget>& info) { return std::string(info.param.name); });

// While the device runs, the target is untouched; the whole file takes its place at the end.
TEST_F(PlayerTest, TheAudioFileTakesItsPlaceWholeWhenTheDeviceCloses) {
    const std::string before = folder.write("played.wav", {'o', 'l', 'd'});
    {
        Player player(soundFont(), toFile(before));
        player.play(scale(60, 2));
        ASSERT_EQ(playing(player).state, Player::State::playing) << player.status().error;
        std::this_thread::sleep_for(200ms);
        std::ifstream in(before);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    }
    EXPECT_GT(test::readWav(before).seconds(), 0.1);
}

// A device that does not open writes nothing: the file named for it stays as it was.
TEST_F(PlayerTest, ADeviceThatDoesNotOpenLeavesTheFileAlone) {
    const std::string before = folder.write("played.wav", {'o', 'l', 'd'});
    {
        Player player(soundFont(), {{"no-such-driver"}, before});
        player.play(scale(60, 2));
        const Player::Status status = playing(player);
        EXPECT_EQ(status.state, Player::State::failed);
        EXPECT_NE(status.error.find(sound::noDevice), std::string::npos) << status.error;
    }
    std::ifstream in(before, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

// Where no driver opens, the reason names each one tried, in the order tried.
TEST_F(PlayerTest, NoDeviceNamesEveryDriverTried) {
    Player player(soundFont(), {{"no-server-a", "no-server-b"}, {}});
    player.prepare();
    const Player::Status status = settled(player, 1);
    EXPECT_EQ(status.state, Player::State::failed);
    EXPECT_FALSE(status.ready);
    const std::string& why = status.error;
    EXPECT_EQ(why.rfind(sound::noDevice, 0), 0U) << why;
    const auto first = why.find("no-server-a"), second = why.find("no-server-b");
    ASSERT_NE(first, std::string::npos) << why;
    ASSERT_NE(second, std::string::npos) << why;
    EXPECT_LT(first, second) << why;
}

// Prepared, the player is ready before anything plays, and the first play sounds through the
// device opened ahead.
TEST_F(PlayerTest, APreparedPlayerIsReadyBeforeItsFirstPlay) {
    {
        Player player(soundFont(), toFile(wav));
        EXPECT_FALSE(player.status().ready);
        player.prepare();
        const Player::Status prepared = waitFor(player, [](const Player::Status& s) { return s.state != Player::State::connecting; });
        EXPECT_EQ(prepared.state, Player::State::idle) << prepared.error;
        EXPECT_TRUE(prepared.ready);
        player.play(scale(69, 4));
        EXPECT_EQ(playing(player).state, Player::State::playing);
        std::this_thread::sleep_for(300ms);
    }
    const test::RecordedSound sound = test::readWav(wav);
    EXPECT_GT(sound.loudness(0, sound.seconds()), 0);
}

// A device opened ahead and never played writes no file, and a stop while it opens leaves the
// player ready, not waiting.
TEST_F(PlayerTest, APreparedDeviceThatNeverPlayedWritesNothing) {
    {
        Player player(soundFont(), toFile(wav));
        player.prepare();
        player.stop();
        const Player::Status status = settled(player, 2);
        EXPECT_EQ(status.state, Player::State::idle) << status.error;
        EXPECT_TRUE(status.ready);
    }
    struct stat written {};
    EXPECT_NE(::stat(wav.c_str(), &written), 0) << "a file was written with nothing played";
}

}  // namespace
}  // namespace son
