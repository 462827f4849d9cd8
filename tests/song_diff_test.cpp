// Two songs compared field by field: one change is one difference, named, with both values and
// their places; records put in or taken out do not make the records after them differ.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "song/record_alignment.h"
#include "song/song_diff.h"
#include "song/song_layout.h"
#include "test_support/sondump_run.h"
#include "test_support/song_fixture.h"

namespace son {
namespace {

using namespace writer;

// Two tracks (17 of two notes, 18 of one) and a trailing byte.
Song baseSong() {
    Song song = test::smallSong();
    song.head1[3] = 480;
    song.channels[2] = {"Piano", 1};
    song.slots[1][0] = loadedTrackOffset(song, 0);
    song.arrangement = {arrangeEntry({.pattern = 1, .text = "intro"}), arrangeEntry({.pattern = 1, .text = "verse"}),
                        arrangeEntry({.pattern = 1, .text = "outro"})};
    song.patternNames[1] = "Verse";
    song.tracks = {{trackHeader({.name = "bass"}), {note(barOne, 60), note(barOne + 96, 62), endMarker()}},
                   {trackHeader({.name = "drums"}), {note(barOne, 36), endMarker()}}};
    song.slots[1][0] = loadedTrackOffset(song, 0);
    song.trailing = {7};
    return song;
}

std::vector<Difference> differences(const Bytes& a, const Bytes& b) {
    const auto file = [](const Bytes& bytes) { return ComparedFile{bytes, followLayout("x.SON", bytes).shape}; };
    return compareFiles(file(a), file(b));
}

TEST(SongDiff, ASongAgainstItselfHasNoDifference) {
    const Bytes song = write(baseSong());
    EXPECT_TRUE(differences(song, song).empty());
}

struct ChangeCase {
    const char* name;
    std::function<void(Song&)> change;
    std::string field;
    std::string before;
    std::string after;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

const ChangeCase changes[] = {
    {"HeaderValue", [](Song& s) { s.head1[3] = -2; }, "header block 1, value 4", "480", "-2"},
    {"ChannelName", [](Song& s) { s.channels[2].name = "Organ"; }, "channel 2, name", "'Piano   '", "'Organ   '"},
    {"ChannelCode", [](Song& s) { s.channels[2].code = 9; }, "channel 2, code", "1", "9"},
    {"SlotPointer", [](Song& s) { s.slots[1][0] = loadedTrackOffset(s, 1); }, "pattern 1, slot 1, track pointer",
     std::to_string(layout::loadedTrackPos(3) - 1),
     std::to_string(layout::loadedTrackPos(3) - 1 + layout::trackHeaderSize + 3 * layout::eventSize)},
    {"EntryTranspose", [](Song& s) { s.arrangement[1][layout::entryField::transpose - 1] = 130; },
     "arrangement entry 2, field 5 (pattern transpose)", "127", "130"},
    {"EntryText", [](Song& s) { s.arrangement[1] = arrangeEntry({.pattern = 1, .text = "chorus"}); },
     "arrangement entry 2, text", "'verse    '", "'chorus   '"},
    {"PatternName", [](Song& s) { s.patternNames[1] = "Chorus"; }, "pattern name 1", "'Verse   '", "'Chorus  '"},
    {"FixedRecordKind", [](Song& s) { s.fixed[4].header[layout::headerByte::kind - 1] = 3; },
     "fixed record 4 (track 4), header byte 1 (kind)", "0", "3"},
    {"TrackVelocity", [](Song& s) { s.tracks[1].header[layout::headerByte::velocity - 1] = 90; },
     "track 18, header byte 7 (velocity)", "0", "90"},
    {"TrackName", [](Song& s) { s.tracks[0].header = trackHeader({.name = "tuba"}); }, "track 17, header, name",
     "'bass    '", "'tuba    '"},
    {"NoteVelocity", [](Song& s) { s.tracks[0].events[1] = note(barOne + 96, 62, 240); },
     "track 17, event 2, byte 5 (value, stored doubled)", "200", "240"},
    {"TrailingByte", [](Song& s) { s.trailing = {8}; }, "after the last track", "07", "08"},
};

class SongDiffChangeTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(SongDiffChangeTest, OneChangeIsOneNamedDifference) {
    const Song before = baseSong();
    Song after = baseSong();
    GetParam().change(after);
    const Bytes a = write(before);
    const Bytes b = write(after);
    const auto found = differences(a, b);
    ASSERT_EQ(found.size(), 1U);
    const Difference& d = found[0];
    ASSERT_TRUE(d.first && d.second);
    EXPECT_EQ(d.field(), GetParam().field);
    EXPECT_EQ(d.second->field, GetParam().field);
    EXPECT_EQ(d.first->value, GetParam().before);
    EXPECT_EQ(d.second->value, GetParam().after);
    // Both ranges cover the bytes that differ, and lie where the files have the field.
    for (std::int64_t pos = 1; pos <= static_cast<std::int64_t>(a.size()); ++pos) {
        if (a[static_cast<std::size_t>(pos - 1)] == b[static_cast<std::size_t>(pos - 1)]) continue;
        EXPECT_GE(pos, d.first->range.first);
        EXPECT_LE(pos, d.first->range.last);
    }
    EXPECT_EQ(d.first->range, d.second->range);
}

INSTANTIATE_TEST_SUITE_P(EachKindOfRecord, SongDiffChangeTest, testing::ValuesIn(changes),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST(SongDiff, AnEntryPutIntoTheArrangementIsOneDifference) {
    const Song before = baseSong();
    Song after = baseSong();
    after.arrangement.insert(after.arrangement.begin() + 1, arrangeEntry({.pattern = 1, .text = "bridge"}));
    after.slots[1][0] = loadedTrackOffset(after, 0);  // the tracks moved with the arrangement
    const auto found = differences(write(before), write(after));
    std::vector<std::string> entries;
    for (const Difference& d : found) {
        if (d.field().starts_with("arrangement")) entries.push_back(d.field());
    }
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0], "arrangement entry 2");
    const auto added = std::find_if(found.begin(), found.end(), [](const Difference& d) { return d.field() == "arrangement entry 2"; });
    EXPECT_FALSE(added->first.has_value());
    ASSERT_TRUE(added->second.has_value());
    EXPECT_EQ(added->second->range.first, layout::arrangePos + layout::arrangeEntrySize);
    // The slot pointer that follows the moved track is the one other difference.
    EXPECT_EQ(found.size(), 2U);
}

TEST(SongDiff, AnEventPutIntoATrackIsOneDifference) {
    const Song before = baseSong();
    Song after = baseSong();
    after.tracks[0].events.insert(after.tracks[0].events.begin() + 1, control(barOne + 10, 7, 100));
    const auto found = differences(write(before), write(after));
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].field(), "track 17, event 2");
    EXPECT_FALSE(found[0].first.has_value());
    // Controller 7, type 11 with tick barOne + 10 (7690, 0x01E0A) across bytes 2 to 4, value 100.
    EXPECT_EQ(found[0].second->value, "07 B0 1E 0A 64 00");
}

TEST(SongDiff, ATrackOnlyOneSongHoldsIsOneDifference) {
    const Song before = baseSong();
    Song after = baseSong();
    after.tracks.pop_back();
    after.trailing.clear();
    const auto found = differences(write(before), write(after));
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0].field(), "track 18");
    EXPECT_EQ(found[0].first->value, "a header and 2 events");
    EXPECT_FALSE(found[0].second.has_value());
    EXPECT_EQ(found[1].field(), "after the last track to the end of the file");
}

TEST(SongDiff, ARefusedFileIsComparedByteByByte) {
    const Bytes whole = write(baseSong());
    Bytes cut = whole;
    cut.resize(cut.size() - 10);  // track 18 loses its end marker
    cut[layout::head2Pos - 1] = 5;
    const auto found = differences(whole, cut);
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0].field(), "header block 2, value 1");
    EXPECT_EQ(found[1].first->range.first, static_cast<std::int64_t>(cut.size()) + 1);
    EXPECT_FALSE(found[1].second.has_value());
}

struct AlignCase {
    const char* name;
    std::string first;
    std::string second;
    std::string expected;  // each pair: "=" the same, "~" changed, "-" only first, "+" only second
};

void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

const AlignCase alignCases[] = {
    {"Same", "abc", "abc", "==="},
    {"OneAdded", "abc", "abxc", "==+="},
    {"OneChanged", "abc", "axc", "=~="},
    {"TwoTakenOut", "abcd", "ad", "=--="},
    {"AllAdded", "", "ab", "++"},
    {"AllTakenOut", "ab", "", "--"},
    {"ChangedAndAdded", "abc", "xyc", "~~="},
    {"MovedToTheEnd", "abcd", "bcda", "-===+"},
};

class RecordAlignmentTest : public testing::TestWithParam<AlignCase> {};

TEST_P(RecordAlignmentTest, LinesUpTheRecordsThatStayTheSame) {
    const std::string& a = GetParam().first;
    const std::string& b = GetParam().second;
    const auto pairs = alignRecords(static_cast<int>(a.size()), static_cast<int>(b.size()),
                                    [&](int i, int j) { return a[static_cast<std::size_t>(i)] == b[static_cast<std::size_t>(j)]; });
    std::string shape;
    int nextA = 0, nextB = 0;
    for (const AlignedPair& p : pairs) {
        if (p.first) {
            EXPECT_EQ(*p.first, nextA++) << "the first run in order";
        }
        if (p.second) {
            EXPECT_EQ(*p.second, nextB++) << "the second run in order";
        }
        shape += p.same ? '=' : p.first && p.second ? '~' : p.first ? '-' : '+';
    }
    EXPECT_EQ(nextA, static_cast<int>(a.size()));
    EXPECT_EQ(nextB, static_cast<int>(b.size()));
    EXPECT_EQ(shape, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Runs, RecordAlignmentTest, testing::ValuesIn(alignCases),
                         [](const testing::TestParamInfo<AlignCase>& info) { return info.param.name; });

std::string hexOffset(std::int64_t offset) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04llX", static_cast<long long>(offset));
    return hex;
}

TEST(SondumpDiff, StatusAndLinesAsDiffGivesThem) {
    test::TempFolder folder;
    const std::string a = folder.write("A.SON", write(baseSong()));
    Song changed = baseSong();
    changed.tracks[0].events[1] = note(barOne + 96, 62, 240);
    const std::string b = folder.write("B.SON", write(changed));

    const auto same = test::sondump({"diff", a, a});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "");

    const auto differ = test::sondump({"diff", a, b});
    EXPECT_EQ(differ.status, 1);
    const std::int64_t at = layout::loadedTrackPos(3) + layout::trackHeaderSize + layout::eventSize + 4;
    const std::string place = "position " + std::to_string(at) + ", offset " + hexOffset(at - 1);
    EXPECT_EQ(test::linesOf(differ.out),
              std::vector<std::string>{"track 17, event 2, byte 5 (value, stored doubled): A 200 at " + place + "; B 240 at " + place});

    const auto json = nlohmann::json::parse(test::sondump({"diff", a, b, "--json"}).out);
    ASSERT_EQ(json["differences"].size(), 1U);
    EXPECT_EQ(json["differences"][0]["a"]["value"], "200");
    EXPECT_EQ(json["differences"][0]["b"]["value"], "240");
    EXPECT_EQ(json["differences"][0]["b"]["first"], at);
    EXPECT_TRUE(json["a_refused"].is_null());

    const auto missing = test::sondump({"diff", a, folder.path() + "/NONE.SON"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("NONE.SON"), std::string::npos);
}

// The window's comparison: the differences listed, their bytes marked, a click and F6 showing
// each one's bytes in the file shown.
TEST(CompareInTheWindow, ListsMarksAndGoesRoundTheDifferences) {
    test::TempFolder folder;
    test::Viewer viewer;
    Song changed = baseSong();
    changed.tracks[0].events[1] = note(barOne + 96, 62, 240);
    changed.patternNames[1] = "Chorus";
    viewer.form.openSong(folder.write("A.SON", write(baseSong())));
    viewer.form.compareWith(folder.write("B.SON", write(changed)));

    ASSERT_EQ(viewer.form.differenceList.listCount(), 2);
    EXPECT_EQ(viewer.form.differenceList.list(0).substr(0, 15), "pattern name 1:");
    EXPECT_EQ(viewer.form.differenceList.list(1).substr(0, 19), "track 17, event 2, ");
    EXPECT_NE(viewer.form.statusLine.text().find("2 differences"), std::string::npos);
    const std::int64_t velocity = layout::loadedTrackPos(3) + layout::trackHeaderSize + layout::eventSize + 4;
    EXPECT_TRUE(viewer.form.differenceMarks.marks(velocity));
    EXPECT_FALSE(viewer.form.differenceMarks.marks(velocity - 1));

    viewer.form.nextDifference();
    EXPECT_EQ(viewer.form.differenceList.listIndex(), 0);
    EXPECT_EQ(viewer.form.byteMark.first(), layout::patternNamePos(3) + layout::patternNameLength);
    viewer.form.nextDifference();
    EXPECT_EQ(viewer.form.byteMark.first(), velocity);
    EXPECT_TRUE(viewer.form.byteMap.content().cellOf(velocity).has_value());
    viewer.form.nextDifference();
    EXPECT_EQ(viewer.form.differenceList.listIndex(), 0);
    viewer.form.previousDifference();
    EXPECT_EQ(viewer.form.differenceList.listIndex(), 1);
    EXPECT_NE(viewer.form.statusLine.text().find("2 of 2"), std::string::npos);

    viewer.form.compareWith(folder.path() + "/A.SON");
    EXPECT_EQ(viewer.form.differenceList.listCount(), 0);
    EXPECT_NE(viewer.form.statusLine.text().find("holds the same"), std::string::npos);
}

}  // namespace
}  // namespace son
