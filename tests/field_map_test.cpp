// The field map: every position of a song named, the whole file covered once, and the names of
// a table of positions stated from the file's documented layout.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>


#include "song/field_map.h"
#include "sondump/sondump.h"
#include "test_support/sondump_run.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;

// Turns a refusal into an exception carrying its message, so a test built on a written song fails
// loudly if the check rejects it; otherwise the CheckedSong is moved out of the variant.
CheckedSong checked(const Bytes& bytes) {
    auto result = checkSong("test.SON", FileBytes(bytes.begin(), bytes.end()));
    if (auto* refusal = std::get_if<Refusal>(&result)) throw std::runtime_error(refusal->message());
    return std::move(std::get<CheckedSong>(result));
}

// Three entries, two loaded tracks (17 of 3 events, 18 of 40), and one byte after them.
Song namedSong() {
    Song song = test::smallSong();
    // Three entries of pattern 1 move every later block (pattern names, text blocks, loaded
    // tracks) from where the one-entry small song has them, which is why the name cases below use
    // their own positions.
    song.arrangement.assign(3, arrangeEntry({.pattern = 1}));
    // A note, a control and the end marker make track 17's three events; track 18 gets 39 notes
    // plus its end marker, 40 events in all.
    LoadedTrack first{trackHeader({.name = "one"}), {note(barOne, 60), control(barOne, 7, 100), endMarker()}};
    LoadedTrack second{trackHeader({.name = "two"}), {}};
    for (int e = 0; e < 39; ++e) second.events.push_back(note(barOne + e, 60));
    second.events.push_back(endMarker());
    song.tracks = {first, second};
    // The one byte after the tracks gives the map its last range, named "after the last track".
    song.trailing = {9};
    return song;
}

// The coverage rules: the first range starts at position 1, the last ends at the file's length,
// each starts one past the previous one's end, and neighbours never share a name, so the bytes of
// one field always come as a single range.
void expectCoverage(const FieldMap& map, std::int64_t length, const std::string& what) {
    const std::vector<FieldRange> ranges = map.ranges();
    ASSERT_FALSE(ranges.empty()) << what;
    EXPECT_EQ(ranges.front().first, 1) << what;
    EXPECT_EQ(ranges.back().last, length) << what;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        ASSERT_LE(ranges[k].first, ranges[k].last) << what << " range " << k;
        if (k > 0) {
            ASSERT_EQ(ranges[k].first, ranges[k - 1].last + 1) << what << " range " << k;
            ASSERT_NE(ranges[k].name, ranges[k - 1].name) << what << " range " << k;
        }
        ASSERT_FALSE(ranges[k].name.empty()) << what;
        // Names are the map's words and numbers, never the song's bytes: they go into JSON and
        // onto a terminal as they are.
        for (const char c : ranges[k].name) {
            ASSERT_TRUE(c >= ' ' && c <= '~' && c != '"' && c != '\\') << what << ": " << ranges[k].name;
        }
    }
}

// The checked form: the file must pass the check, and the length to cover comes from the
// CheckedSong.
void expectCoverage(const Bytes& bytes, const char* what) {
    const CheckedSong song = checked(bytes);
    expectCoverage(FieldMap(song), song.length(), what);
}

TEST(FieldMapCoverage, EveryPositionOnceInFileOrder) {
    Song smallest = test::smallSong();
    smallest.arrangement.clear();
    Bytes shortest = write(smallest);
    // Cutting the file where the layout ends the text blocks leaves no loaded tracks and no byte
    // after them, the smallest file in these cases.
    shortest.resize(layout::textBlockEnd(0));  // the file ends with its last text block
    expectCoverage(shortest, "the smallest song");
    expectCoverage(write(test::smallSong()), "the small song");
    expectCoverage(write(namedSong()), "three entries, two tracks and a byte after them");

    Song quoting = namedSong();
    // The same text goes into each kind of text field the song has; coverage then shows that no
    // name carries a quote, backslash or control character from the song.
    const std::string awkward = "\"\\\x01\x1b[";
    quoting.channels[0].name = awkward;
    quoting.patternNames[1] = awkward;
    quoting.textBlocks[0] = awkward;
    quoting.arrangement[0] = arrangeEntry({.pattern = 1, .text = awkward});
    quoting.tracks[0].header = trackHeader({.name = awkward});
    expectCoverage(write(quoting), "texts of quotes, backslashes and control characters");

    Song largest;
    // 99 entries and 183 tracks of 2000 notes plus an end marker are the largest song here; the
    // refusal cases below each go one past one of these.
    for (int n = 0; n < 99; ++n) largest.arrangement.push_back(arrangeEntry({.pattern = 1}));
    LoadedTrack full{trackHeader({.name = "full"}), {}};
    for (int e = 0; e < 1999; ++e) full.events.push_back(note(barOne + e, 60));
    full.events.push_back(endMarker());
    largest.tracks.assign(183, full);
    largest.trailing = {1};
    expectCoverage(write(largest), "the largest song");
}

// A 1-based file position and the exact name the map must give it.
struct NameCase {
    std::int64_t position;
    std::string name;
};

// A refused file is named as far as its layout can be followed; past its fault, as not followed.
struct UncheckedCase {
    // Also the test's name through the instantiation's name generator, so it must be a valid gtest
    // name.
    const char* name;
    Bytes bytes;
    std::vector<NameCase> names;
};

// Prints only the case's name, so a failure does not dump the whole byte vector.
void PrintTo(const UncheckedCase& c, std::ostream* os) { *os << c.name; }

// Notes one tick apart from barOne, all at note 60, followed by an end marker unless withEnd is
// false.
LoadedTrack notesTrack(int notes, bool withEnd = true) {
    LoadedTrack t{trackHeader({.name = "t"}), {}};
    for (int e = 0; e < notes; ++e) t.events.push_back(note(barOne + e, 60));
    if (withEnd) t.events.push_back(endMarker());
    return t;
}

// Changes a copy of the small song and writes it; a cutTo of 0 keeps the whole file, any other
// value resizes it to that many bytes.
Bytes songBytes(const std::function<void(Song&)>& change, std::size_t cutTo = 0) {
    Song song = test::smallSong();
    change(song);
    Bytes bytes = write(song);
    if (cutTo > 0) bytes.resize(cutTo);
    return bytes;
}

// In the small song (one entry) track 17 starts at the first loaded track's place.
constexpr std::int64_t track17 = layout::loadedTrackPos(1);
// Track 17 of one note and its end marker, then track 18.
constexpr std::int64_t track18 = track17 + layout::trackHeaderSize + 2 * layout::eventSize;
// The 1-based event's position in the track whose header starts at header: eventOf(track18, 3) is
// track18 + 44 + 2 * 6 with the 44-byte headers and 6-byte events the named song's comment gives.
constexpr std::int64_t eventOf(std::int64_t header, int event) {
    return header + layout::trackHeaderSize + std::int64_t{layout::eventSize} * (event - 1);
}

// Worked: in CutInsideAFixedRecordsEvent, 7535 bytes hold fixed record 0's header (7489 to 7532)
// whole and its event only up to byte 3; in MoreThan183Tracks, loaded tracks are numbered from 17,
// so the 183rd is track 199 and the last byte of its end marker is the last position followed.
const UncheckedCase uncheckedCases[] = {
    {"ShorterThanTheFixedBlocks",
     Bytes(8382, 0),
     {{7489, "fixed record 0 (track 0), header byte 1 (kind)"}, {8382, "not used"}}},
    {"CutInsideAFixedRecordsEvent",
     Bytes(7535, 0),
     {{7535, "fixed record 0 (track 0), event byte 3 (tick bits 8-15)"}}},
    {"ArrangementOfMoreThan99Entries",
     songBytes([](Song& s) { s.arrangement.assign(100, arrangeEntry({.pattern = 1})); }),
     {{layout::arrangeEndPos(98), "arrangement entry 99, field 1 (pattern)"},
      {layout::arrangeEndPos(99), "past the fault, not followed"}}},
    {"CutInTheLastTextBlock",
     songBytes([](Song&) {}, layout::textBlockEnd(1) - 1),
     {{layout::textBlockEnd(1) - 1, "text block 16, character 63"}}},
    {"CutInsideATracksEvent",
     songBytes([](Song& s) { s.tracks = {notesTrack(1), notesTrack(3)}; }, eventOf(track18, 3) + 1),
     {{track18, "track 18, header byte 1 (kind)"},
      {eventOf(track18, 2), "track 18, event 2, byte 1 (note number)"},
      {eventOf(track18, 3), "past the fault, not followed"},
      {eventOf(track18, 3) + 1, "past the fault, not followed"}}},
    {"TrackOf2001Events",
     songBytes([](Song& s) { s.tracks = {notesTrack(2000)}; }),
     {{eventOf(track17, 2000) + 5, "track 17, event 2000, byte 6 (number, shown plus 1)"},
      {eventOf(track17, 2001), "past the fault, not followed"}}},
    {"MoreThan183Tracks",
     songBytes([](Song& s) { s.tracks.assign(184, notesTrack(0)); }),
     {{32362, "track 199, event 1, byte 6 (number, shown plus 1)"}, {32363, "past the fault, not followed"}}},
};

class UncheckedMapTest : public testing::TestWithParam<UncheckedCase> {};

TEST_P(UncheckedMapTest, NamesWhatTheLayoutStillFollows) {
    const Bytes& bytes = GetParam().bytes;
    // followLayout walks the layout without needing the file to pass; requiring a refusal keeps
    // each case on this unchecked path and not the CheckedSong constructor.
    LayoutWalk walk = followLayout("test.SON", bytes);
    ASSERT_TRUE(walk.refusal.has_value()) << "the case must be a file the check refuses";
    // The map is built from the raw bytes and the shape the walk reached, and must still cover
    // every byte.
    const FieldMap map(bytes, std::move(walk.shape));
    expectCoverage(map, static_cast<std::int64_t>(bytes.size()), GetParam().name);
    for (const NameCase& c : GetParam().names) EXPECT_EQ(map.nameOf(c.position), c.name) << "position " << c.position;
}

INSTANTIATE_TEST_SUITE_P(RefusedFiles, UncheckedMapTest, testing::ValuesIn(uncheckedCases),
                         [](const testing::TestParamInfo<UncheckedCase>& info) { return info.param.name; });

// An empty file is refused and its map has no ranges, which expectCoverage would reject, so it is
// checked on its own.
TEST(UncheckedMap, AnEmptyFileHasNoRanges) {
    const Bytes none;
    const LayoutWalk walk = followLayout("empty.SON", none);
    EXPECT_TRUE(walk.refusal.has_value());
    EXPECT_TRUE(FieldMap(none, walk.shape).ranges().empty());
}

// A record the file does not hold whole has no range to mark.
TEST(UncheckedMap, RecordsCutShortHaveNoRange) {
    // The file stops one byte into track 18's event 3: event 2 is whole and has a range, event 3
    // holds one of its six bytes and has none.
    const Bytes bytes = songBytes([](Song& s) { s.tracks = {notesTrack(1), notesTrack(3)}; }, eventOf(track18, 3) + 1);
    const FieldMap map(bytes, followLayout("cut.SON", bytes).shape);
    EXPECT_TRUE(map.eventRange(18, 2).has_value());
    EXPECT_FALSE(map.eventRange(18, 3).has_value());
    // 7535 bytes hold fixed record 0's header (7489 to 7532) whole but only three bytes of its
    // event.
    const Bytes cutFixed(7535, 0);
    const FieldMap fixed(cutFixed, followLayout("cut.SON", cutFixed).shape);
    EXPECT_TRUE(fixed.headerRange(0).has_value());
    EXPECT_FALSE(fixed.eventRange(0, 1).has_value());
}

// The same names from the command line, for any file, with the fault said on stderr.
TEST(SondumpUnchecked, WhereAndFieldsOfARefusedFile) {
    test::TempFolder folder;
    const std::string path =
        folder.write("CUT.SON", songBytes([](Song& s) { s.tracks = {notesTrack(1), notesTrack(3)}; }, eventOf(track18, 3) + 1));
    // Without --unchecked a refused file gives status 1 and no name.
    EXPECT_EQ(test::sondump({"where", path, std::to_string(track18)}).status, 1);
    // With --unchecked the name goes to stdout with status 0, while the fault, naming its track's
    // header position, goes to stderr.
    const auto where = test::sondump({"where", path, std::to_string(eventOf(track18, 2)), "--unchecked"});
    EXPECT_EQ(where.status, 0);
    EXPECT_EQ(where.out, "track 18, event 2, byte 1 (note number)\n");
    EXPECT_NE(where.err.find("track 18 (header at position " + std::to_string(track18)), std::string::npos) << where.err;
    // The last fields line is the two bytes past the fault, from event 3's first byte to the
    // file's end.
    const auto fields = test::linesOf(test::sondump({"fields", path, "--unchecked"}).out);
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.back(), std::to_string(eventOf(track18, 3)) + "-" + std::to_string(eventOf(track18, 3) + 1) +
                                 " past the fault, not followed");
}

TEST(FieldMapNames, NameEachPartOfTheLayout) {
    const Song song = namedSong();
    const Bytes bytes = write(song);
    const CheckedSong checkedSong = checked(bytes);
    const FieldMap map(checkedSong);
    // With 3 entries: the arrangement ends at 8455, pattern names start at 8761, text blocks at
    // 12177, the loaded tracks at 23261 (track 17: 44 + 3 * 6 bytes, then track 18).
    const NameCase cases[] = {
        {1, "header block 1, value 1, low byte"},
        {6, "header block 1, value 3, high byte"},
        {101 + 9 * 18 + 3, "channel 18, name, character 4"},
        {101 + 9 * 18 + 8, "channel 18, code"},
        {686, "header block 2, value 1"},
        {807, "header block 3, value 1, low byte"},
        {901, "not used"},
        {1089, "pattern 0, slot 1, not used"},
        {1089 + 64 * 7 + 4 * 1 + 3, "pattern 7, slot 2, track pointer, byte 3"},
        {7489 + 50 * 4 + 5, "fixed record 4 (track 4), header byte 6 (transpose)"},
        {7489 + 50 * 4 + 44, "fixed record 4 (track 4), event byte 1 (first data value)"},
        {8339, "not used"},
        {8383 + 24 * 2 + 8, "arrangement entry 3, field 9 (upbeat, high byte)"},
        {8383 + 24 * 2 + 12, "arrangement entry 3, field 13 (text, character 1)"},
        {8455, "end of the arrangement"},
        {8456, "not used"},
        {8761 + 8 * 12, "pattern name 12, character 1"},
        {12177 + 64 * 4 + 59, "text block 5, character 60"},
        {13201, "not used"},
        {23261, "track 17, header byte 1 (kind)"},
        {23261 + 44 + 6 + 1, "track 17, event 2, byte 2 (type 11 and tick bits 16-19)"},
        {23261 + 44 + 12, "track 17, event 3, byte 1 (end marker)"},
        {23261 + 62 + 22, "track 18, header byte 23 (name, character 1)"},
        {23261 + 62 + 44 + 6 * 32 + 1, "track 18, event 33, byte 2 (type 9 and tick bits 16-19)"},
        {23261 + 62 + 44 + 6 * 40, "after the last track"},
    };
    for (const auto& c : cases) EXPECT_EQ(map.nameOf(c.position), c.name) << "position " << c.position;
    // A record name stops at the record: 51 bytes past track 17's header is byte 2 of event 2,
    // which covers 50 to 55.
    EXPECT_EQ(map.recordNameOf(23261 + 44 + 7), "track 17, event 2");
    // Offset 30 with 24-byte entries falls in entry 2, which covers 8407 to 8430.
    EXPECT_EQ(map.recordNameOf(8383 + 30), "arrangement entry 2");
}

using test::sondump;

TEST(SondumpFields, WhereAndFieldsOfASmallSong) {
    test::TempFolder folder;
    const Bytes bytes = write(namedSong());
    const std::string path = folder.write("F.SON", bytes);
    EXPECT_EQ(sondump({"where", path, "8455"}).out, "end of the arrangement\n");
    // 0x2106 is 8454, a zero-based hexadecimal offset, so it names the same byte as 1-based
    // position 8455.
    EXPECT_EQ(sondump({"where", path, "0x2106"}).out, "end of the arrangement\n");  // the same byte's offset
    EXPECT_EQ(sondump({"where", path, "0x0"}).out, sondump({"where", path, "1"}).out);
    // Positions count from 1, so 0 is a usage error with status 2, as is one past the end; a file
    // the check refuses gives status 1.
    EXPECT_EQ(sondump({"where", path, "0"}).status, 2);
    EXPECT_EQ(sondump({"where", path, std::to_string(bytes.size() + 1)}).status, 2);
    EXPECT_EQ(sondump({"where", folder.write("BAD.SON", {1}), "1"}).status, 1);

    const test::DumpResult text = sondump({"fields", path});
    // Each line is "first-last name"; a one-byte field shows its position twice.
    EXPECT_TRUE(text.out.starts_with("1-1 header block 1, value 1, low byte\n2-2 header block 1, value 1, high byte\n"));
    EXPECT_NE(text.out.find("\n901-1088 not used\n"), std::string::npos);
    // The byte after the tracks is the last range, one byte long.
    EXPECT_TRUE(text.out.ends_with(std::to_string(bytes.size()) + "-" + std::to_string(bytes.size()) + " after the last track\n"));

    const auto json = nlohmann::json::parse(sondump({"fields", path, "--json"}).out);
    // The JSON ranges must chain from 1, each first one past the previous last, ending at the
    // file's size.
    std::int64_t next = 1;
    for (const auto& range : json) {
        EXPECT_EQ(range["first"], next);
        next = range["last"].get<std::int64_t>() + 1;
    }
    EXPECT_EQ(next, static_cast<std::int64_t>(bytes.size()) + 1);

    // Both forms are written straight from the map as it walks the file: each holds its ranges
    // exactly, numbers and names, across the positions where a number gains a digit.
    const std::vector<FieldRange> ranges = FieldMap(checked(bytes)).ranges();
    const auto lines = test::linesOf(text.out);
    ASSERT_EQ(lines.size(), ranges.size());
    ASSERT_EQ(json.size(), ranges.size());
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        const FieldRange& r = ranges[k];
        EXPECT_EQ(lines[k], std::to_string(r.first) + "-" + std::to_string(r.last) + " " + r.name);
        EXPECT_EQ(json[k], (nlohmann::json{{"first", r.first}, {"last", r.last}, {"name", r.name}}));
    }
}

// The records of namedSong, where its layout puts them: entries from 8383, 24 bytes each; fixed
// records of 50 bytes from 7489; the loaded tracks after the text blocks.
TEST(FieldMapRecords, EachRecordsRangeAndNoneForRecordsTheSongLacks) {
    const CheckedSong song = checked(write(namedSong()));
    const FieldMap map(song);
    // The loaded tracks' positions come from the checked song rather than being written out.
    const std::int64_t track17 = song.tracks()[0].position;
    const std::int64_t track18 = song.tracks()[1].position;
    // Worked: fixed record 16 starts 16 * 50 bytes after 7489, its header ends 43 bytes later and
    // its single event fills the next six, so event 2 has no range; track 18's event 40 starts 44
    // + 39 * 6 after its header; entries and events count from 1, so entry 0 and event 0 have
    // none, and there is no track 19.
    const struct {
        const char* what;
        std::optional<FileRange> got;
        std::optional<FileRange> want;
    } cases[] = {
        {"entry 1", map.entryRange(1), FileRange{8383, 8406}},
        {"entry 3", map.entryRange(3), FileRange{8431, 8454}},
        {"entry 0", map.entryRange(0), std::nullopt},
        {"entry 4", map.entryRange(4), std::nullopt},
        {"header of fixed record 0", map.headerRange(0), FileRange{7489, 7532}},
        {"header of fixed record 16", map.headerRange(16), FileRange{7489 + 800, 7489 + 843}},
        {"event of fixed record 16", map.eventRange(16, 1), FileRange{7489 + 844, 7489 + 849}},
        {"event 2 of fixed record 16", map.eventRange(16, 2), std::nullopt},
        {"header of track 17", map.headerRange(17), FileRange{track17, track17 + 43}},
        {"event 3 of track 17", map.eventRange(17, 3), FileRange{track17 + 44 + 12, track17 + 44 + 17}},
        {"event 4 of track 17", map.eventRange(17, 4), std::nullopt},
        {"event 40 of track 18", map.eventRange(18, 40), FileRange{track18 + 44 + 234, track18 + 44 + 239}},
        {"event 0 of track 18", map.eventRange(18, 0), std::nullopt},
        {"header of track 19", map.headerRange(19), std::nullopt},
        {"header of track -1", map.headerRange(-1), std::nullopt},
    };
    // Each range found must start a record: the record's name at its first byte differs from that
    // byte's field name, as "track 17, event 3" does from the name of that event's byte 1.
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what;
        if (c.got) {
            EXPECT_NE(map.recordNameOf(c.got->first), map.nameOf(c.got->first)) << c.what << " is a record";
        }
    }
}

}  // namespace
}  // namespace son
