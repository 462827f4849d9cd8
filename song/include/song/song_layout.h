// The song file's layout: every position, size and limit of the format, named once.
// Positions are 1-based (the first byte of the file is position 1); track offsets stored in
// the file are 0-based. N stands for the number of arrangement entries: every block after
// the arrangement lies 24 * N bytes further on.
#pragma once

#include <cstdint>

namespace son::layout {

// Fixed blocks before the arrangement.
inline constexpr int head1Pos = 1;
inline constexpr int head1Values = 50;  // signed 16-bit, little-endian
inline constexpr int channelPos = 101;
inline constexpr int channelCount = 65;  // channels 0..64
inline constexpr int channelNameLength = 8;
inline constexpr int channelRecordSize = 9;
inline constexpr int head2Pos = 686;
inline constexpr int head2Values = 121;  // bytes
inline constexpr int head3Pos = 807;
inline constexpr int head3Values = 47;  // signed 16-bit, little-endian
// What the load report expects of every value of the three header blocks: it names each value
// that differs.
inline constexpr int expectedHeaderValue = 0;
inline constexpr int unusedLongsPos = 901;
inline constexpr int unusedLongsSize = 188;
inline constexpr int slotTablePos = 1089;
inline constexpr int patternCount = 100;  // patterns 0..99 have slots and names
inline constexpr int slotsPerPattern = 16;
inline constexpr int slotRecordSize = 4;
inline constexpr int fixedRecordPos = 7489;
inline constexpr int fixedTrackCount = 17;  // tracks 0..16
inline constexpr int fixedRecordSize = 50;
inline constexpr int unusedAfterFixedSize = 44;

// The arrangement and the blocks that move with it.
inline constexpr int arrangePos = 8383;
inline constexpr int arrangeEntrySize = 24;
inline constexpr int maxArrangeEntries = 99;
inline constexpr int highestPattern = 100;  // a first byte above this ends the arrangement
inline constexpr int unusedAfterArrangeSize = 305;
inline constexpr int patternNameLength = 8;
inline constexpr int unusedAfterNamesSize = 2616;
inline constexpr int textBlockCount = 16;
inline constexpr int textBlockLength = 64;
inline constexpr int unusedAfterTextSize = 10054;
inline constexpr int unusedBeforeTracksSize = 6;

// Records.
inline constexpr int trackHeaderSize = 44;
inline constexpr int trackNameLength = 8;
inline constexpr int eventSize = 6;
inline constexpr int entryTextLength = 9;
inline constexpr int maxEventsPerTrack = 2000;  // the end marker included
inline constexpr int firstLoadedTrack = 17;
inline constexpr int maxTrackIndex = 200;
inline constexpr int maxLoadedTracks = maxTrackIndex - firstLoadedTrack;  // 183
inline constexpr int highestChannel = 80;  // the last channel with an instrument name cell

// The fields of the records, 1-based as the file's documentation counts them.
namespace channelByte {
inline constexpr int nameFirst = 1;
inline constexpr int code = 9;
}  // namespace channelByte

namespace slotByte {
inline constexpr int pointerHigh = 2;  // bytes 2..4: a 24-bit big-endian header offset; byte 1 is unused
}  // namespace slotByte

namespace headerByte {
inline constexpr int kind = 1;
inline constexpr int channel = 4;
inline constexpr int transpose = 6;
inline constexpr int velocity = 7;
inline constexpr int ghostHigh = 21;
inline constexpr int ghostLow = 22;
inline constexpr int nameFirst = 23;
}  // namespace headerByte

namespace eventByte {
inline constexpr int data = 1;             // the note number, or the first data value
inline constexpr int typeAndTickHigh = 2;  // the type in the high nibble, tick bits 16..19 in the low
inline constexpr int tickMid = 3;
inline constexpr int tickLow = 4;
inline constexpr int value = 5;   // stored doubled
inline constexpr int number = 6;  // stored one less than shown
}  // namespace eventByte

namespace entryField {
inline constexpr int pattern = 1;
inline constexpr int startHigh = 2;  // fields 2..4: a 20-bit tick count
inline constexpr int startMid = 3;
inline constexpr int startLow = 4;
inline constexpr int transpose = 5;
inline constexpr int nesting = 6;
inline constexpr int slotFlags8And16 = 7;
inline constexpr int upbeatHigh = 9;  // fields 9..10: a 16-bit tick count
inline constexpr int upbeatLow = 10;
inline constexpr int slotFlags9To15 = 11;
inline constexpr int slotFlags1To7 = 12;
inline constexpr int textFirst = 13;
}  // namespace entryField

// Which bit of which entry field flags a slot 1..16: fields 12, 11 and 7 hold slots 1..7, 9..15
// and 8, 16, the two last slots of each half sharing one field.
struct SlotFlagBit {
    int field;
    int bit;
};
constexpr SlotFlagBit slotFlagBit(int slot) {
    if (slot <= 7) return {entryField::slotFlags1To7, slot - 1};
    if (slot == 8) return {entryField::slotFlags8And16, 0};
    if (slot <= 15) return {entryField::slotFlags9To15, slot - 9};
    return {entryField::slotFlags8And16, 1};
}

// Where each moving block starts, for N arrangement entries.
constexpr int arrangeEndPos(int n) { return arrangePos + arrangeEntrySize * n; }
constexpr int patternNamePos(int n) { return arrangeEndPos(n) + 1 + unusedAfterArrangeSize; }
constexpr int textBlockPos(int n) {
    return patternNamePos(n) + patternCount * patternNameLength + unusedAfterNamesSize;
}
constexpr int textBlockEnd(int n) { return textBlockPos(n) + textBlockCount * textBlockLength - 1; }
constexpr int loadedTrackPos(int n) {
    return textBlockEnd(n) + 1 + unusedAfterTextSize + unusedBeforeTracksSize;
}
constexpr int fixedTrackOffset(int i) { return fixedRecordPos - 1 + fixedRecordSize * i; }
constexpr int slotRecordPos(int pattern, int slot) {
    return slotTablePos + slotsPerPattern * slotRecordSize * pattern + slotRecordSize * (slot - 1);
}

static_assert(channelPos == head1Pos + 2 * head1Values);
static_assert(head2Pos == channelPos + channelCount * channelRecordSize);
static_assert(head3Pos == head2Pos + head2Values);
static_assert(unusedLongsPos == head3Pos + 2 * head3Values);
static_assert(slotTablePos == unusedLongsPos + unusedLongsSize);
static_assert(fixedRecordPos == slotTablePos + patternCount * slotsPerPattern * slotRecordSize);
static_assert(arrangePos == fixedRecordPos + fixedTrackCount * fixedRecordSize + unusedAfterFixedSize);
static_assert(patternNamePos(0) == 8689 && textBlockPos(0) == 12105 && loadedTrackPos(0) == 23189);
static_assert(fixedRecordSize == trackHeaderSize + eventSize);
static_assert(channelRecordSize == channelNameLength + 1 && channelByte::code == channelNameLength + 1);
static_assert(headerByte::nameFirst + trackNameLength - 1 <= trackHeaderSize);
static_assert(entryField::textFirst + entryTextLength - 1 <= arrangeEntrySize);

// The longest file that loads: 99 entries, 183 tracks of 2000 events, and the one byte after
// the last track that the load leaves unread. Anything longer is refused before it is read.
inline constexpr std::int64_t longestSong =
    loadedTrackPos(maxArrangeEntries) - 1 +
    std::int64_t{maxLoadedTracks} * (trackHeaderSize + eventSize * maxEventsPerTrack) + 1;

// The two forms of the end marker: bytes 1..4 of an event.
inline constexpr std::uint8_t endMarkerA[4] = {127, 255, 255, 255};
inline constexpr std::uint8_t endMarkerB[4] = {0, 15, 255, 255};

constexpr bool isEndMarker(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4) {
    return (b1 == endMarkerA[0] && b2 == endMarkerA[1] && b3 == endMarkerA[2] && b4 == endMarkerA[3]) ||
           (b1 == endMarkerB[0] && b2 == endMarkerB[1] && b3 == endMarkerB[2] && b4 == endMarkerB[3]);
}

}  // namespace son::layout
