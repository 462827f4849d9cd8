#include "tools/song_writer/song_writer.h"

#include <fstream>
#include <stdexcept>

#include "song/song_layout.h"

namespace son::writer {
namespace {

using namespace layout;

class Out {
public:
    void byte(std::uint8_t b) { bytes.push_back(b); }
    void le16(std::int16_t v) {
        const auto u = static_cast<std::uint16_t>(v);
        byte(static_cast<std::uint8_t>(u & 0xff));
        byte(static_cast<std::uint8_t>(u >> 8));
    }
    void text(const std::string& s, std::size_t n) {
        for (const char c : padded(s, n)) byte(static_cast<std::uint8_t>(c));
    }
    template <std::size_t N>
    void record(const std::array<std::uint8_t, N>& r) {
        bytes.insert(bytes.end(), r.begin(), r.end());
    }
    void fill(int count, std::uint8_t b) { bytes.insert(bytes.end(), static_cast<std::size_t>(count), b); }

    Bytes bytes;
};

}  // namespace

std::string padded(const std::string& s, std::size_t n) {
    std::string out = s.substr(0, std::min(s.size(), n));
    out.resize(n, ' ');
    return out;
}

Event event(int type, int tick, std::uint8_t b1, std::uint8_t b5, std::uint8_t b6) {
    return {b1, static_cast<std::uint8_t>(type << 4 | ((tick >> 16) & 15)), static_cast<std::uint8_t>((tick >> 8) & 255),
            static_cast<std::uint8_t>(tick & 255), b5, b6};
}
Event note(int tick, std::uint8_t number, std::uint8_t velocity, std::uint8_t b6) {
    return event(9, tick, number, velocity, b6);
}
Event noteOff(int tick, std::uint8_t number, std::uint8_t velocity, std::uint8_t b6) {
    return event(8, tick, number, velocity, b6);
}
Event control(int tick, std::uint8_t controller, std::uint8_t value, std::uint8_t b6) {
    return event(11, tick, controller, value, b6);
}
Event pUser(int tick, std::uint8_t what, std::uint8_t value, std::uint8_t b6) { return event(7, tick, what, value, b6); }
Event pitchWheel(int tick, std::uint8_t value, std::uint8_t b6) { return event(14, tick, 0, value, b6); }
Event endMarker(EndForm form, std::uint8_t b5, std::uint8_t b6) {
    const auto& m = form == EndForm::high ? endMarkerA : endMarkerB;
    return {m[0], m[1], m[2], m[3], b5, b6};
}

Header trackHeader(const TrackFields& f) {
    Header h{};
    h[0] = f.kind;
    h[3] = f.channel;
    h[5] = f.transpose;
    h[6] = f.velocity;
    h[20] = static_cast<std::uint8_t>(f.ghost >> 8);
    h[21] = static_cast<std::uint8_t>(f.ghost & 255);
    const std::string name = padded(f.name, trackNameLength);
    for (int k = 0; k < trackNameLength; ++k) h[static_cast<std::size_t>(trackNameFirstByte - 1 + k)] = static_cast<std::uint8_t>(name[static_cast<std::size_t>(k)]);
    return h;
}

Entry arrangeEntry(const EntryFields& f) {
    Entry e{};
    e[0] = f.pattern;
    e[1] = static_cast<std::uint8_t>((f.start >> 16) & 15);
    e[2] = static_cast<std::uint8_t>((f.start >> 8) & 255);
    e[3] = static_cast<std::uint8_t>(f.start & 255);
    e[4] = f.transpose;
    e[5] = f.nest;
    e[6] = f.flags7;
    e[8] = static_cast<std::uint8_t>((f.upbeat >> 8) & 255);
    e[9] = static_cast<std::uint8_t>(f.upbeat & 255);
    e[10] = f.flags11;
    e[11] = f.flags12;
    const std::string text = padded(f.text, 9);
    for (std::size_t k = 0; k < 9; ++k) e[12 + k] = static_cast<std::uint8_t>(text[k]);
    return e;
}

Bytes write(const Song& song) {
    Out out;
    for (const auto v : song.head1) out.le16(v);
    for (const auto& c : song.channels) {
        out.text(c.name, channelNameLength);
        out.byte(c.code);
    }
    for (const auto v : song.head2) out.byte(v);
    for (const auto v : song.head3) out.le16(v);
    out.fill(unusedLongsSize, song.unusedFill);
    for (const auto& pattern : song.slots) {
        for (const auto pointer : pattern) {
            out.byte(song.unusedFill);
            out.byte(static_cast<std::uint8_t>((pointer >> 16) & 255));
            out.byte(static_cast<std::uint8_t>((pointer >> 8) & 255));
            out.byte(static_cast<std::uint8_t>(pointer & 255));
        }
    }
    for (const auto& r : song.fixed) {
        out.record(r.header);
        out.record(r.event);
    }
    out.fill(unusedAfterFixedSize, song.unusedFill);
    for (const auto& e : song.arrangement) out.record(e);
    out.byte(song.arrangementEnd);
    out.fill(unusedAfterArrangeSize, song.unusedFill);
    for (const auto& name : song.patternNames) out.text(name, patternNameLength);
    out.fill(unusedAfterNamesSize, song.unusedFill);
    for (const auto& block : song.textBlocks) out.text(block, textBlockLength);
    out.fill(unusedAfterTextSize + unusedBeforeTracksSize, song.unusedFill);
    for (const auto& t : song.tracks) {
        out.record(t.header);
        for (const auto& e : t.events) out.record(e);
    }
    out.bytes.insert(out.bytes.end(), song.trailing.begin(), song.trailing.end());
    return out.bytes;
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

std::uint32_t fixedTrackOffset(int i) { return static_cast<std::uint32_t>(layout::fixedTrackOffset(i)); }

std::uint32_t loadedTrackOffset(const Song& song, std::size_t k) {
    std::uint32_t offset = static_cast<std::uint32_t>(loadedTrackPos(static_cast<int>(song.arrangement.size())) - 1);
    for (std::size_t j = 0; j < k; ++j) {
        offset += static_cast<std::uint32_t>(trackHeaderSize + eventSize * song.tracks[j].events.size());
    }
    return offset;
}

}  // namespace son::writer
