// The one safe writer: aimed at the song, a read-only file, a folder, devices, FIFOs, links and
// long names, it refuses or writes as it says, never harms the song and leaves no litter.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <csignal>
#include <functional>
#include <set>
#include <thread>

#include "output/save_file.h"
#include "test_support/ordinary_user.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

namespace fs = std::filesystem;

// Seven bytes beginning with the MIDI header tag; the cases only compare them after writing, so
// their exact values matter only as a known content.
const std::vector<std::uint8_t> midiBytes = {'M', 'T', 'h', 'd', 0, 1, 2};

// Reads the whole file as bytes; a path that cannot be opened yields an empty vector.
writer::Bytes contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Lists only the folder's direct entries; the names before and after a save are compared to catch
// files the save left behind.
std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Uses lstat, so a symbolic link reports its own mode rather than its target's; 0 stands for a
// path that does not exist, which the test uses to skip the mode check for new files.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

struct Target {
    std::string path;       // where the export is aimed
    // An empty `written` is what marks a case as one to be refused.
    std::string written;    // where the bytes should land; empty when refused
    // Compared as a prefix, so the reason may carry more detail after it.
    std::string refusal{};  // the reason's start, when refused
};

// Each case makes its target in the folder beside the song and says what should happen.
struct TargetCase {
    const char* name;
    std::function<Target(const std::string& folder, const std::string& song)> make;
};

// Writes "old" and only then sets the mode, so the mode is exactly the one asked for whatever the
// umask; it returns the path so that cases can use it inline.
std::string touch(const std::string& path, mode_t mode) {
    writer::writeFile(path, {'o', 'l', 'd'});
    ::chmod(path.c_str(), mode);
    return path;
}

// Five cases reach the song by another route (a relative path, "..", a symbolic link, a hard link)
// and each must be recognised as the song. Links to other files are followed: the bytes land in
// the link's target, and the link stays.
const TargetCase targetCases[] = {
    {"TheSong", [](auto&, auto& song) { return Target{song, "", "is the song the export is made from"}; }},
    {"TheSongByARelativePath",
     [](auto&, auto& song) { return Target{fs::relative(song).string(), "", "is the song the export is made from"}; }},
    {"TheSongThroughDotDot",
     [](auto& folder, auto&) {
         fs::create_directory(folder + "/sub");
         return Target{folder + "/sub/../SONG.SON", "", "is the song the export is made from"};
     }},
    {"ASymbolicLinkToTheSong",
     [](auto& folder, auto& song) {
         // The link holds the song's absolute path.
         fs::create_symlink(song, folder + "/link.mid");
         return Target{folder + "/link.mid", "", "is the song the export is made from"};
     }},
    {"AHardLinkToTheSong",
     [](auto& folder, auto& song) {
         fs::create_hard_link(song, folder + "/hard.mid");
         return Target{folder + "/hard.mid", "", "is the song the export is made from"};
     }},
    {"AReadOnlyFile", [](auto& folder, auto&) { return Target{touch(folder + "/ro.mid", 0444), "", "is read-only"}; }},
    {"AFolder",
     [](auto& folder, auto&) {
         fs::create_directory(folder + "/out.mid");
         return Target{folder + "/out.mid", "", "is a folder"};
     }},
    {"AFifoNobodyReads",
     [](auto& folder, auto&) {
         ::mkfifo((folder + "/fifo").c_str(), 0600);
         return Target{folder + "/fifo", "", "is a FIFO that no program reads"};
     }},
    {"ADeviceThatTakesEverything",
     [](auto& folder, auto&) {
         ::mknod((folder + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3));
         return Target{folder + "/null", folder + "/null"};
     }},
    {"ADeviceThatIsAlwaysFull",
     [](auto& folder, auto&) {
         ::mknod((folder + "/full").c_str(), S_IFCHR | 0666, makedev(1, 7));
         return Target{folder + "/full", "", "cannot be written: No space left on device"};
     }},
    {"ALinkToAFileElsewhere",
     [](auto& folder, auto&) {
         fs::create_directory(folder + "/elsewhere");
         const std::string file = touch(folder + "/elsewhere/t.mid", 0640);
         // The relative link text resolves from the link's own folder, so the bytes must land in
         // elsewhere/t.mid.
         fs::create_symlink("elsewhere/t.mid", folder + "/link.mid");
         return Target{folder + "/link.mid", file};
     }},
    {"ALinkToNothingYet",
     [](auto& folder, auto&) {
         // The link points at a name that does not exist yet, so the save must create new.mid
         // through it.
         fs::create_symlink("new.mid", folder + "/link.mid");
         return Target{folder + "/link.mid", folder + "/new.mid"};
     }},
    {"AFileOfTheOwnerAlone", [](auto& folder, auto&) { return Target{touch(folder + "/own.mid", 0600), folder + "/own.mid"}; }},
    {"AFileWithTwoNames",
     [](auto& folder, auto&) {
         touch(folder + "/one.mid", 0644);
         fs::create_hard_link(folder + "/one.mid", folder + "/two.mid");
         // Without InPlace::asked, a file that has a second name is refused;
         // InPlaceWhenAskedKeepsTheOtherNames covers the other way.
         return Target{folder + "/one.mid", "", "has other names (hard links)"};
     }},
    {"ANameOf255Bytes",
     [](auto& folder, auto&) {
         // 251 'n' characters plus ".mid" make a name of 255 bytes.
         const std::string path = folder + "/" + std::string(251, 'n') + ".mid";
         return Target{path, path};
     }},
    {"ANewFile", [](auto& folder, auto&) { return Target{folder + "/new.mid", folder + "/new.mid"}; }},
    {"AFileInAFolderThatIsNot",
     [](auto& folder, auto&) { return Target{folder + "/missing/new.mid", "", "cannot be written: No such file or directory"}; }},
};

class SaveTargetTest : public testing::TestWithParam<TargetCase> {};

TEST_P(SaveTargetTest, RefusesOrWritesAsStatedAndTheSongSurvives) {
    test::TempFolder folder;
    const writer::Bytes songBytes = writer::write(test::smallSong());
    const std::string song = folder.write("SONG.SON", songBytes);
    const Target target = GetParam().make(folder.path(), song);
    // For a refusal the mode of the aimed path is kept, otherwise that of the path written; it is
    // 0 where nothing exists yet.
    const mode_t modeBefore = modeOf(target.written.empty() ? target.path : target.written);
    const std::set<std::string> namesBefore = namesIn(folder.path());

    // The third argument is the song's path, against which the writer checks the target.
    const auto refusal = saveFile(target.path, midiBytes, song);

    if (target.written.empty()) {
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->path, target.path);
        EXPECT_TRUE(refusal->reason.starts_with(target.refusal)) << refusal->reason;
    } else {
        ASSERT_FALSE(refusal.has_value()) << refusal->message();
        // Only regular files are compared by content; devices and FIFOs hold nothing to read back.
        if (S_ISREG(modeOf(target.written))) {
            EXPECT_EQ(contentsOf(target.written), writer::Bytes(midiBytes.begin(), midiBytes.end()));
        }
        // A file that was there keeps its mode, and its kind: a device stays a device.
        if (modeBefore != 0) {
            EXPECT_EQ(modeOf(target.written), modeBefore);
        }
    }
    // In every case, refused or written, the song's bytes must be unchanged.
    EXPECT_EQ(contentsOf(song), songBytes);
    EXPECT_TRUE(S_ISLNK(modeOf(target.path)) || !fs::is_symlink(target.path));
    std::set<std::string> namesAfter = namesIn(folder.path());
    // The written file's own name is removed first, so any other new name in the folder, such as a
    // temporary file, counts as litter.
    if (!target.written.empty()) namesAfter.erase(fs::path(target.written).filename().string());
    for (const std::string& name : namesAfter) EXPECT_TRUE(namesBefore.contains(name)) << "left behind: " << name;
}

INSTANTIATE_TEST_SUITE_P(Targets, SaveTargetTest, testing::ValuesIn(targetCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveFile, ANewFileGetsTheUsualPermissions) {
    test::TempFolder folder;
    // Sets umask 022 for the save and restores the old mask after it; 0644 is what a requested
    // mode of 0666 gives under that mask.
    const mode_t mask = ::umask(022);
    ASSERT_FALSE(saveFile(folder.path() + "/new.mid", midiBytes, "").has_value());
    ::umask(mask);
    // Masking with 07777 drops the file-type bits, leaving the permission bits.
    EXPECT_EQ(modeOf(folder.path() + "/new.mid") & 07777, 0644U);
}

TEST(SaveFile, AFifoThatIsReadGetsTheBytes) {
    test::TempFolder folder;
    const std::string fifo = folder.path() + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    writer::Bytes read;
    // The reader opens first, so that the writer finds it there.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Reads until all seven bytes have arrived, or for up to 200 rounds, sleeping 5 ms whenever a
    // read brings nothing: at most about 1 s of idle waiting.
    std::jthread drain([&] {
        std::uint8_t buffer[64];
        for (int idle = 0; idle < 200 && read.size() < midiBytes.size(); ++idle) {
            const ssize_t n = ::read(reader, buffer, sizeof buffer);
            if (n > 0) read.insert(read.end(), buffer, buffer + n);
            if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    EXPECT_FALSE(saveFile(fifo, midiBytes, "").has_value());
    drain.join();
    ::close(reader);
    EXPECT_EQ(read, writer::Bytes(midiBytes.begin(), midiBytes.end()));
    // The FIFO is still a FIFO afterwards, not replaced by a regular file.
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
}

// Asked for, a file with two names is written into: both names hold the new bytes.
TEST(SaveFile, InPlaceWhenAskedKeepsTheOtherNames) {
    test::TempFolder folder;
    const std::string one = touch(folder.path() + "/one.mid", 0644);
    fs::create_hard_link(one, folder.path() + "/two.mid");
    // With InPlace::asked the existing file is written into, so two.mid, a second name for the
    // same file, shows the new bytes too.
    ASSERT_FALSE(saveFile(one, midiBytes, "", InPlace::asked).has_value());
    EXPECT_EQ(contentsOf(one), writer::Bytes(midiBytes.begin(), midiBytes.end()));
    EXPECT_EQ(contentsOf(folder.path() + "/two.mid"), writer::Bytes(midiBytes.begin(), midiBytes.end()));
}

// A large content read from an open file, as render hands its sound over.
TEST(SaveFile, WritesTheWholeOfAnOpenFile) {
    test::TempFolder folder;
    // 3 MiB and 17 bytes holding k*7 mod 256, so a misplaced or repeated chunk would show; for
    // example, byte 37 holds 259 mod 256 = 3.
    writer::Bytes big(3 * (1 << 20) + 17);
    for (std::size_t k = 0; k < big.size(); ++k) big[k] = static_cast<std::uint8_t>(k * 7);
    const std::string source = folder.write("source", big);
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_FALSE(saveFile(folder.path() + "/copy", SaveContent::ofFile(fd, big.size()), "").has_value());
    EXPECT_EQ(contentsOf(folder.path() + "/copy"), big);
    // A source shorter than it is said to be is an error, and leaves nothing.
    const auto refusal = saveFile(folder.path() + "/short", SaveContent::ofFile(fd, big.size() + 1), "");
    ::close(fd);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_FALSE(fs::exists(folder.path() + "/short"));
}


// Text is written as it stands, every byte of it (a NUL and bytes above 127 too), and an empty
// text replaces a file with an empty one.
TEST(SaveFile, WritesTextAsItStands) {
    test::TempFolder folder;
    // The length argument of 20 keeps the embedded NUL, which a plain C-string constructor would
    // stop at: 5 + 1 + 1 + 4 + 2 + 6 + 1 = 20 characters, then 70000 'x's.
    const std::string text = std::string("<svg>\0\xff caf\xc3\xa9</svg>\n", 20) + std::string(70000, 'x');
    const std::string path = folder.write("picture.svg", writer::Bytes{1, 2, 3});
    ASSERT_FALSE(saveFile(path, SaveContent(text), "").has_value());
    EXPECT_EQ(contentsOf(path), writer::Bytes(text.begin(), text.end()));
    // An empty view must leave the file present but empty.
    ASSERT_FALSE(saveFile(path, SaveContent(std::string_view()), "").has_value());
    EXPECT_TRUE(contentsOf(path).empty());
}
// Killed at any moment, a save leaves the old file or the new one, never a mix of the two.
TEST(SaveFile, AKillAtAnyMomentLeavesTheOldFileOrTheNew) {
    test::TempFolder folder;
    // 8 MiB each, so that a save takes long enough for some kills to land partway through.
    const writer::Bytes oldBytes(8 << 20, 'o');
    const std::vector<std::uint8_t> newBytes(8 << 20, 'n');
    const std::string target = folder.write("target.wav", oldBytes);
    bool sawOld = false, sawNew = false;
    // The kill delays run from 0 to 0.2 s, aiming kills at different stages of the save.
    for (const int microseconds : {0, 100, 300, 1'000, 2'000, 4'000, 8'000, 15'000, 30'000, 60'000, 200'000}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child saves and reports through its exit status; _exit skips the exit handlers and
        // buffers it inherited from the test process.
        if (child == 0) ::_exit(saveFile(target, newBytes, "").has_value() ? 1 : 0);
        ::usleep(static_cast<useconds_t>(microseconds));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // Read only after waitpid, once the child is gone: the file must equal the old or the new
        // content in full.
        const writer::Bytes now = contentsOf(target);
        const bool old = now == oldBytes, fresh = now == writer::Bytes(newBytes.begin(), newBytes.end());
        EXPECT_TRUE(old || fresh) << "killed after " << microseconds << " us: " << now.size() << " bytes, a mix";
        sawOld = sawOld || old;
        sawNew = sawNew || fresh;
        // Puts the old content back, so the next round again starts from the old file.
        if (fresh) writer::writeFile(target, oldBytes);
    }
    EXPECT_TRUE(sawNew) << "no save finished, even given 0.2 s";
}

// In a folder anyone may write to, an ordinary user cannot replace a file that is not theirs to
// write, though renaming over it would succeed.
TEST(SaveFile, AnOrdinaryUserCannotReplaceWhatTheyMayNotWrite) {
    test::TempFolder folder;
    // The folder is made writable by anyone, so a rename over the files inside it would be
    // allowed.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    const std::string readOnly = touch(folder.path() + "/ro.mid", 0444);
    const std::string othersFile = touch(folder.path() + "/others.mid", 0644);
    // When the test runs as root, others.mid must also be refused and keep its bytes; otherwise
    // only the read-only file's refusal and the new file's success are checked.
    const bool root = ::geteuid() == 0;
    const int status = test::asOrdinaryUser([&] {
        const auto ro = saveFile(readOnly, midiBytes, "");
        const auto others = saveFile(othersFile, midiBytes, "");
        const auto own = saveFile(folder.path() + "/own.mid", midiBytes, "");
        const bool refusedRightly = ro && ro->reason.starts_with("is read-only") && (!root || others) && !own;
        // The lambda's result is the status checked below: 0 only when every outcome matched.
        return refusedRightly ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    // The refused read-only file still holds "old".
    EXPECT_EQ(contentsOf(readOnly), (writer::Bytes{'o', 'l', 'd'}));
    if (root) {
        EXPECT_EQ(contentsOf(othersFile), (writer::Bytes{'o', 'l', 'd'}));
    }
}

}  // namespace
}  // namespace son
