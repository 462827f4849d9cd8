/*
 * Compares two song files and lists each place where they differ, naming each place by field
 * through a FieldMap of each file. compareFiles builds a Comparison whose run walks both files in
 * file order, appending to out_ as it goes: the fixed head, the arrangement records, the gap
 * before the loaded tracks, each pair of tracks by index, the tracks only one file holds, and the
 * tail. When either shape is not whole, the two files are compared as one plain stretch of bytes.
 * Where two runs of records differ, alignRecords pairs them, so that a record inserted in one file
 * is reported once and does not shift every later record into a difference. differenceText turns
 * one Difference into a line of text.
 */
#include "song/song_diff.h"

#include <algorithm>
#include <cstring>

#include "song/field_map.h"
#include "song/name_text.h"
#include "song/position_text.h"
#include "song/record_alignment.h"
#include "song/song_layout.h"

namespace son {
namespace {

using namespace layout;

// A block named whole shows this many of its bytes from the first that differs.
constexpr std::int64_t shownBlockBytes = 16;

// Each byte becomes two uppercase hex digits, with a space between bytes: {0x0A, 0xFF} gives "0A
// FF", and no bytes give an empty string.
std::string hexBytes(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const std::uint8_t b : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// byte and word read bytes[0] (and bytes[1]), so the span must hold them. word is little-endian
// and signed: {0xFE, 0xFF} gives -2. bigEndian takes the first byte as the highest: {1, 0} gives
// 256.
std::string valueText(std::span<const std::uint8_t> bytes, FieldForm form) {
    switch (form) {
        case FieldForm::byte: return std::to_string(bytes[0]);
        case FieldForm::word: return std::to_string(static_cast<std::int16_t>(bytes[0] | bytes[1] << 8));
        case FieldForm::bigEndian: {
            std::uint32_t v = 0;
            for (const std::uint8_t b : bytes) v = v << 8 | b;
            return std::to_string(v);
        }
        case FieldForm::text: return quotedName({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        case FieldForm::bytes: break;
    }
    // Blocks show at most 16 bytes: a block of 20 bytes shows 16 hex pairs followed by " ...".
    const auto shown = std::min<std::size_t>(bytes.size(), shownBlockBytes);
    return hexBytes(bytes.first(shown)) + (shown < bytes.size() ? " ..." : "");
}

class Comparison {
public:
    // a_ and b_ view the callers' bytes, so both ComparedFiles must outlive the comparison.
    Comparison(const ComparedFile& first, const ComparedFile& second, WorkProgress* progress)
        : a_(first.bytes), b_(second.bytes), mapA_(first.bytes, first.shape), mapB_(second.bytes, second.shape),
          progress_(progress) {}

    // Positions are 1-based throughout; every stretch and record run appends its differences to
    // out_ in file order.
    std::vector<Difference> run(const ComparedFile& first, const ComparedFile& second) {
        if (!first.shape.whole || !second.shape.whole) {
            // Each file is compared only as far as it goes; the bytes past the shorter file's end
            // become one difference.
            stretch(1, 1, std::max(a_.size(), b_.size()));
            return std::move(out_);
        }
        const SongShape& sa = first.shape;
        const SongShape& sb = second.shape;
        stretch(1, 1, arrangePos - 1);
        records(arrangePos, sa.arrangeCount, arrangePos, sb.arrangeCount, arrangeEntrySize);
        // The gap has the same length in both files, the length it has with no arrangement
        // entries, but in each file it starts after that file's own arrangement.
        stretch(arrangeEndPos(sa.arrangeCount), arrangeEndPos(sb.arrangeCount),
                loadedTrackPos(0) - arrangeEndPos(0));
        const std::size_t common = std::min(sa.tracks.size(), sb.tracks.size());
        for (std::size_t t = 0; t < common; ++t) {
            // A cancelled comparison returns no differences at all, not the ones found so far.
            if (progress_ != nullptr && progress_->cancelled()) return {};
            track(sa.tracks[t], sb.tracks[t]);
            // Progress counts tracks only: after the 3rd of 4 common tracks it reports 0.75.
            if (progress_ != nullptr) progress_->report(static_cast<double>(t + 1) / static_cast<double>(common));
        }
        // A track that only one file holds is reported whole, on that file's side of the
        // Difference.
        for (std::size_t t = common; t < sa.tracks.size(); ++t) wholeTrack(sa.tracks[t], mapA_, &Difference::first);
        for (std::size_t t = common; t < sb.tracks.size(); ++t) wholeTrack(sb.tracks[t], mapB_, &Difference::second);
        // The tail runs from the end of each file's last track to the end of the longer file;
        // stretch clips it to each file.
        stretch(afterTracks(sa), afterTracks(sb), std::max(a_.size(), b_.size()));
        return std::move(out_);
    }

private:
    [[nodiscard]] static std::int64_t length(std::span<const std::uint8_t> bytes) { return static_cast<std::int64_t>(bytes.size()); }
    // Turns a 1-based inclusive range into a view: {5, 8} gives the 4 bytes at indexes 4 to 7.
    [[nodiscard]] static std::span<const std::uint8_t> part(std::span<const std::uint8_t> bytes, FileRange r) {
        return bytes.subspan(static_cast<std::size_t>(r.first - 1), static_cast<std::size_t>(r.last - r.first + 1));
    }
    // Gives the position just past the last track, which is its header plus eventSize bytes per
    // counted event. With no tracks it is where the first loaded track would start.
    [[nodiscard]] std::int64_t afterTracks(const SongShape& shape) const {
        if (shape.tracks.empty()) return loadedTrackPos(shape.arrangeCount);
        const TrackSpan& last = shape.tracks.back();
        return last.position + trackHeaderSize + std::int64_t{eventSize} * last.eventCount;
    }

    // count bytes from posA in the first file against as many from posB in the second, field
    // by field, as far as each file goes; what only one file holds is one difference.
    void stretch(std::int64_t posA, std::int64_t posB, std::int64_t count) {
        // inA is how many of the count bytes the first file holds from posA. For example, a length
        // of 100, posA 95 and count 10 give 6. If posA lies past the end, the result is 0.
        const std::int64_t inA = std::clamp<std::int64_t>(length(a_) - posA + 1, 0, count);
        const std::int64_t inB = std::clamp<std::int64_t>(length(b_) - posB + 1, 0, count);
        const std::int64_t both = std::min(inA, inB);
        const std::int64_t shift = posB - posA;
        // Only the bytes both files hold are compared; shift maps a position in A to the same
        // place in B.
        for (std::int64_t k = 0; k < both; ++k) {
            if (a_[static_cast<std::size_t>(posA - 1 + k)] == b_[static_cast<std::size_t>(posB - 1 + k)]) continue;
            // The field is looked up in A's map, and B's side uses the same range moved by shift,
            // so both sides cover the same number of bytes.
            const Field field = mapA_.fieldOf(posA + k);
            // The reported range is cut at the last byte both files hold, so part never reads past
            // either file.
            FileRange ra{field.range.first, std::min(field.range.last, posA + both - 1)};
            // A block is narrowed to run from this differing byte to the last differing byte
            // inside it, instead of being reported whole.
            if (field.form == FieldForm::bytes) ra = differingPart({posA + k, ra.last}, shift);
            const FileRange rb{ra.first + shift, ra.last + shift};
            out_.push_back({DifferenceSide{field.name, valueText(part(a_, ra), field.form), ra},
                            DifferenceSide{mapB_.fieldOf(rb.first).name, valueText(part(b_, rb), field.form), rb}});
            // k jumps to the end of the reported range, so each field or block is reported once,
            // however many of its bytes differ.
            k = ra.last - posA;
        }
        // The bytes only the longer side holds become one difference, with no counterpart on the
        // other side.
        if (inA > both) out_.push_back({rest(mapA_, a_, posA + both, posA + inA - 1), std::nullopt});
        if (inB > both) out_.push_back({std::nullopt, rest(mapB_, b_, posB + both, posB + inB - 1)});
    }

    // From the first differing byte of a block to its last.
    [[nodiscard]] FileRange differingPart(FileRange r, std::int64_t shift) const {
        // Walks back from r.last while the bytes match. It stops at r.first, which the caller
        // passes as a byte known to differ. For example, a block 10..25 whose bytes differ only at
        // 12 and 14 gives {12, 14}.
        std::int64_t last = r.last;
        while (last > r.first && a_[static_cast<std::size_t>(last - 1)] == b_[static_cast<std::size_t>(last - 1 + shift)]) --last;
        return {r.first, last};
    }

    // The name comes from the field at the first extra byte. The value shows up to 16 of the
    // bytes, in hex.
    [[nodiscard]] static DifferenceSide rest(const FieldMap& map, std::span<const std::uint8_t> bytes, std::int64_t first,
                                             std::int64_t last) {
        const FileRange r{first, last};
        return {map.nameOf(first) + " to the end of the file", valueText(part(bytes, r), FieldForm::bytes), r};
    }

    // A record that only one file holds is named by its record and shown as raw bytes.
    [[nodiscard]] static DifferenceSide lone(const FieldMap& map, std::span<const std::uint8_t> bytes, FileRange r) {
        return {map.recordNameOf(r.first), valueText(part(bytes, r), FieldForm::bytes), r};
    }

    // Two runs of records of one size lined up: changed records compared field by field, and
    // each record only one file holds as one difference.
    void records(std::int64_t posA, int countA, std::int64_t posB, int countB, int size) {
        // at gives the 1-based position of the k-th record, counting from 0: pos 100, size 6 and k
        // 2 give 112.
        const auto at = [size](std::int64_t pos, int k) { return pos + std::int64_t{size} * k; };
        const auto bytesOf = [](std::span<const std::uint8_t> bytes, std::int64_t pos) {
            return bytes.data() + (pos - 1);
        };
        // Nearly every run of records is the same in both files, and is passed over whole.
        const auto runBytes = static_cast<std::size_t>(size) * static_cast<std::size_t>(countA);
        // The quick check applies only when both runs have the same count, because runBytes is
        // measured from countA.
        if (countA == countB && std::memcmp(bytesOf(a_, posA), bytesOf(b_, posB), runBytes) == 0) return;
        // Two records match only when all size bytes are equal.
        const auto equal = [&](int i, int j) {
            return std::memcmp(bytesOf(a_, at(posA, i)), bytesOf(b_, at(posB, j)), static_cast<std::size_t>(size)) == 0;
        };
        // Pairs marked same are skipped. A pair with both sides is compared field by field. A lone
        // index on either side becomes a whole-record difference.
        for (const AlignedPair& p : alignRecords(countA, countB, equal)) {
            if (p.same) continue;
            if (p.first && p.second) {
                stretch(at(posA, *p.first), at(posB, *p.second), size);
            } else if (p.first) {
                out_.push_back({lone(mapA_, a_, {at(posA, *p.first), at(posA, *p.first) + size - 1}), std::nullopt});
            } else {
                out_.push_back({std::nullopt, lone(mapB_, b_, {at(posB, *p.second), at(posB, *p.second) + size - 1})});
            }
        }
    }

    void track(const TrackSpan& ta, const TrackSpan& tb) {
        // The header is compared byte by byte at each track's own position; then the events are
        // aligned as records.
        stretch(ta.position, tb.position, trackHeaderSize);
        records(ta.position + trackHeaderSize, ta.eventCount, tb.position + trackHeaderSize, tb.eventCount, eventSize);
    }

    // side is a pointer to member that picks which half of the Difference is filled, so one
    // function serves both files.
    void wholeTrack(const TrackSpan& t, const FieldMap& map, std::optional<DifferenceSide> Difference::*side) {
        // The range covers the header and every counted event, up to the track's last byte.
        const FileRange r{t.position, t.position + trackHeaderSize + std::int64_t{eventSize} * t.eventCount - 1};
        std::string name = map.recordNameOf(t.position);
        // Only the text before the first comma in the record name is kept.
        name.resize(name.find(','));  // the track, not its header
        Difference d;
        d.*side = DifferenceSide{name, "a header and " + std::to_string(t.eventCount) + " events", r};
        out_.push_back(std::move(d));
    }

    std::span<const std::uint8_t> a_, b_;
    FieldMap mapA_, mapB_;
    std::vector<Difference> out_;
    WorkProgress* progress_;
};

}  // namespace

std::vector<Difference> compareFiles(const ComparedFile& first, const ComparedFile& second, WorkProgress* progress) {
    return Comparison(first, second, progress).run(first, second);
}

namespace {

std::string sideText(const std::optional<DifferenceSide>& side) {
    // An absent side reads "none".
    if (!side) return "none";
    return side->value + " at " + positionText(side->range.first);
}

}  // namespace

std::string differenceText(const Difference& d) {
    // The line reads "<field>: A <value> at <position>; B <value> at <position>".
    std::string line = d.field() + ": A " + sideText(d.first) + "; B " + sideText(d.second);
    // B's field name is added only when the shifted range lands in a field with a different name
    // in B.
    if (d.first && d.second && d.second->field != d.first->field) line += " (B: " + d.second->field + ")";
    return line;
}

}  // namespace son
