/*
 * Works out how a track is played: a Part takes its channel, program, transpose and velocity
 * offset from the track header, and for a pattern slot it adds the arrangement entry's transpose.
 * It then maps the stored pitches, channel bytes and velocities through them. Playing::asStored
 * leaves the stored values nearly untouched.
 */
#include "music/part.h"

#include <algorithm>

#include "song/musical_time.h"
#include "song/song_layout.h"
#include "song/song_records.h"

namespace son {
namespace {

// The channels the song names instruments for, and where its stored pattern transpose is 0.
constexpr int namedChannels = 64;
constexpr int channelsPerPort = 16;
constexpr int transposeZero = 127;
constexpr int noProgram = 128;
constexpr int highestNote = 127;

// A Part left at its defaults (asStored, or a track the song does not hold) has no fixed channel,
// so channelOf falls back to the event's own channel byte.
Part partOf(const SongTables& t, int track, int patternTranspose, Playing playing) {
    Part part{.track = track, .playing = playing};
    if (playing == Playing::asStored || !holdsTrack(t, track)) return part;
    const DecodedHeader header = decodeHeader(t, track);
    if (header.channel >= 1 && header.channel <= namedChannels) {
        part.channel = header.channel - 1;
        if (t.chanInstCode[header.channel] < noProgram) part.program = t.chanInstCode[header.channel];
    }
    part.transpose = signedByte(header.transpose) + patternTranspose;
    part.velocity = signedByte(header.velocity);
    return part;
}

}  // namespace

// Without a header channel, channel bytes wrap per port: byte 17 plays on channel 1.
int Part::channelOf(int channelByte) const { return channel ? *channel : channelByte % channelsPerPort; }

Part::Range Part::rangeOf(int stored) const {
    if (playing == Playing::asStored) return Range::within;
    // A stored pitch above 127 counts as above whatever the transpose, so a negative transpose
    // cannot pull it back into range.
    if (stored > highestNote || stored + transpose > highestNote) return Range::above;
    return stored + transpose < 0 ? Range::below : Range::within;
}

std::optional<int> Part::pitchOf(int stored) const {
    // Stored pitches wrap rather than drop: 130 plays as 2.
    if (playing == Playing::asStored) return stored % (highestNote + 1);
    if (rangeOf(stored) != Range::within) return std::nullopt;
    return stored + transpose;
}

int Part::velocityOf(int stored) const {
    if (playing == Playing::asStored) return stored;
    // The sum is kept to 1..127, so a note is never silenced by a negative offset: 120 + 20 gives
    // 127, 10 - 30 gives 1.
    return std::clamp(stored + velocity, 1, 127);
}

int patternTranspose(const SongTables& t, int entry) {
    // Two stored steps make a semitone, rounded down: stored 130 gives 1, 127 gives 0, 124 gives
    // floorDiv(-3, 2) = -2.
    return static_cast<int>(floorDiv(decodeEntry(t, entry).transpose - transposeZero, 2));
}

Part trackPart(const SongTables& t, int track, Playing playing) { return partOf(t, track, 0, playing); }

Part slotPart(const SongTables& t, int entry, int slot, Playing playing) {
    return partOf(t, trackOfSlot(t, entry, slot), patternTranspose(t, entry), playing);
}

}  // namespace son
