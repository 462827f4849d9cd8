// sondump's commands over a file's bytes: the map and hex rows of any range, the field map,
// finding things, and the verdict on a file.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <ostream>

#include "song/byte_search.h"
#include "song/checked_song.h"
#include "song/field_map.h"
#include "song/name_text.h"
#include "song/position_text.h"
#include "song/song_file.h"
#include "song/song_records.h"
#include "sondump/commands.h"
#include "sondump/json_text.h"
#include "sondump/scan.h"
#include "sondump/sondump.h"
#include "views/byte_hits.h"
#include "views/byte_map.h"
#include "views/event_list.h"
#include "views/hex_rows.h"

namespace son::dump {
namespace {

// How much output is gathered before it is written.
constexpr std::size_t outputChunk = std::size_t{1} << 20;

// Text put at a place of a buffer with room for it; the place after it.
char* putText(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

// Words of the program's own: their size is known as it compiles, and their copy is a few moves.
template <std::size_t N>
char* putWords(char* at, const char (&words)[N]) {
    std::memcpy(at, words, N - 1);
    return at + (N - 1);
}

// The positions of the ranges in turn, as decimal digits: each range most often starts just past
// the last one, and is one byte long, so its numbers are counted on from the last digits rather
// than written anew.
class PositionDigits {
public:
    // The range's first and last positions with the words between them; the place after them.
    template <std::size_t N>
    char* put(char* at, std::int64_t first, const char (&between)[N], std::int64_t last) {
        moveTo(first);
        at = putText(at, view());
        at = putWords(at, between);
        moveTo(last);
        return putText(at, view());
    }

private:
    void moveTo(std::int64_t position) {
        if (position == value_) return;
        if (position == value_ + 1 && countOn()) return;
        size_ = static_cast<std::size_t>(std::to_chars(digits_, digits_ + sizeof digits_, position).ptr - digits_);
        value_ = position;
    }
    // One more, where no new digit is needed at the front.
    bool countOn() {
        for (std::size_t k = size_; k-- > 0;) {
            if (digits_[k] != '9') {
                ++digits_[k];
                std::fill(digits_ + k + 1, digits_ + size_, '0');
                ++value_;
                return true;
            }
        }
        return false;
    }
    [[nodiscard]] std::string_view view() const { return {digits_, size_}; }

    char digits_[24] = {'0'};
    std::size_t size_ = 1;
    std::int64_t value_ = 0;
};

// A range of the file in one run: map rows of 64 bytes (in colour where asked), or hex rows.
int writeRange(std::span<const std::uint8_t> file, const Request& rq, const Terminal& terminal, std::ostream& out) {
    const auto length = static_cast<std::int64_t>(file.size());
    const std::int64_t first = rq.all ? 1 : rq.wants(Request::Place::page) ? pageStart(rq.page) : rq.start;
    // Counted against what is left of the file, so that no length the user gives can overflow.
    const std::int64_t wanted = rq.length > 0 ? rq.length : bytemap::pageSize;
    const std::int64_t last = rq.all ? length : first - 1 + std::min(wanted, length - (first - 1));
    if (last < first) return done;
    const std::span<const std::uint8_t> range = file.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
    std::string text;
    if (rq.hex) {
        // A piece of rows at a time, each written as soon as it is made: the file's rows are five
        // times its size. The first piece ends where a row does.
        constexpr std::size_t piece = 4096 * hexRowBytes;
        for (std::size_t at = 0, size = piece - static_cast<std::size_t>((first - 1) % hexRowBytes); at < range.size();
             at += size, size = piece) {
            text.clear();
            appendHexRows(text, range.subspan(at, std::min(size, range.size() - at)), first + static_cast<std::int64_t>(at));
            out << text;
        }
        return done;
    }
    const bool colour = useColour(rq.colour, terminal);
    for (std::size_t at = 0; at < range.size(); at += bytemap::pageSize) {
        const auto piece = range.subspan(at, std::min<std::size_t>(bytemap::pageSize, range.size() - at));
        const ByteMapModel map(first + static_cast<std::int64_t>(at), {piece.begin(), piece.end()});
        const std::vector<std::string> rows = colour ? colouredMapRows(map, colourDepth(terminal)) : mapTextRows(map);
        const std::size_t filled = (piece.size() + bytemap::cellsPerRow - 1) / bytemap::cellsPerRow;
        for (std::size_t row = 0; row < filled; ++row) text += rows[row] + '\n';
    }
    out << text;
    return done;
}

}  // namespace

// sondump where and fields: the field map.
int writeFields(const FieldMap& fields, std::int64_t length, const Request& rq, std::ostream& out, std::ostream& err) {
    if (rq.command == "where") {
        if (rq.position < 0) return outsideTheFile(err, "POS", rq.positionWords, 1, length);
        if (rq.position < 1 || rq.position > length) return outsideTheFile(err, "POS", rq.position, 1, length);
        out << fields.nameOf(rq.position) << '\n';
        return done;
    }
    // Each range goes straight into the output as the map walks the file, through one buffer
    // written whole whenever it fills. A range's text is put with a pointer of its own, kept in
    // a register while the range is written.
    std::vector<char> buffer(outputChunk);
    char* end = buffer.data();
    // A name, a range's numbers and the words around them never come near this.
    constexpr std::size_t longestRange = 1024;
    const auto makeRoom = [&](std::size_t room) {
        if (static_cast<std::size_t>(buffer.data() + buffer.size() - end) >= room) return;
        out.write(buffer.data(), end - buffer.data());
        end = buffer.data();
    };
    PositionDigits positions;
    bool firstRange = true;
    if (rq.json) end = putWords(end, "[");
    fields.forEachRange([&](std::int64_t first, std::int64_t last, std::string_view name) {
        makeRoom(longestRange + name.size());
        char* at = end;
        if (rq.json) {
            if (!firstRange) at = putWords(at, ",");
            at = putWords(at, "{\"first\":");
            at = positions.put(at, first, ",\"last\":", last);
            // The map's names are its own words and numbers: they go into JSON as they are.
            at = putWords(at, ",\"name\":\"");
            at = putText(at, name);
            at = putWords(at, "\"}");
        } else {
            at = positions.put(at, first, "-", last);
            at = putWords(at, " ");
            at = putText(at, name);
            at = putWords(at, "\n");
        }
        end = at;
        firstRange = false;
    });
    if (rq.json) end = putWords(end, "]\n");
    makeRoom(buffer.size());
    return done;
}

// sondump find: every place that holds the pattern, with its field, in file order: a text (and
// where only the low seven bits match, so marked), bytes in hex, and the Notes and NoteOffs of a
// note name.
int writeFound(const OpenSong& song, const Request& rq, std::ostream& out, std::ostream& err) {
    const std::vector<Hit> found = rq.hex ? findByteHits(song.bytes(), rq.pattern)
                                          : findTextHits(song.bytes(), std::string(rq.pattern.begin(), rq.pattern.end()),
                                                         &song.tables(), song.fields());
    if (rq.json) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const Hit& f : found) {
            array.push_back({{"position", f.at.position}, {"offset", offsetText(f.at.position)}, {"length", f.at.length},
                             {"field", song.fields().nameOf(f.at.position)}, {"kind", hitKindWords(f.kind)}});
        }
        out << jsonText(array) << '\n';
    } else {
        for (const Hit& f : found) {
            out << positionText(f.at.position) << ": " << song.fields().nameOf(f.at.position) << " (" << hitKindWords(f.kind) << ")\n";
        }
    }
    if (!found.empty()) return done;
    err << "sondump: nothing in the file holds " << quotedName(rq.patternWords) << '\n';
    return nothing;
}

// sondump bytes: a page, or the kilobyte from a position as the map shows it after the load; or
// a range of any file (see writeRange).
int writeBytes(std::span<const std::uint8_t> file, const Request& rq, const Terminal& terminal, std::ostream& out,
               std::ostream& err) {
    const auto length = static_cast<std::int64_t>(file.size());
    if (rq.wants(Request::Place::page) && (rq.page < 1 || rq.page > pageCount(length))) {
        return outsideTheFile(err, "--page", rq.page, 1, pageCount(length));
    }
    if (rq.wants(Request::Place::start) && (rq.start < 1 || rq.start > length)) return outsideTheFile(err, "--start", rq.start, 1, length);
    if (rq.range()) return writeRange(file, rq, terminal, out);
    const MapView view = rq.wants(Request::Place::page) ? mapView(file, pageStart(rq.page), rq.page) : mapView(file, rq.start, 0);
    if (rq.json) {
        out << byteMapJson(view) << '\n';
        return done;
    }
    for (const std::string* caption : {&view.startCaption, &view.pageCaption, &view.textCaption}) out << *caption << '\n';
    for (const std::string& row : useColour(rq.colour, terminal) ? colouredMapRows(view.map, colourDepth(terminal))
                                                                  : mapTextRows(view.map)) {
        out << row << '\n';
    }
    return done;
}

std::unique_ptr<RawFile> readAnyFile(const std::string& path, std::ostream& err) {
    auto read = RawFile::read(path);
    if (auto* refusal = std::get_if<Refusal>(&read)) {
        err << "sondump: " << refusal->message() << '\n';
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<RawFile>>(read));
}

int writeUnchecked(const Request& rq, const Terminal& terminal, std::ostream& out, std::ostream& err) {
    const std::unique_ptr<RawFile> file = readAnyFile(rq.file, err);
    if (!file) return refused;
    if (rq.command == "bytes") return writeBytes(file->bytes(), rq, terminal, out, err);
    if (file->fault()) err << "sondump: " << file->fault()->message() << "; named as far as it follows the layout\n";
    return writeFields(file->fields(), file->length(), rq, out, err);
}

// sondump check: the verdict on one file, as scan gives it, and the status: 0 for a file that
// opens (with warnings or not), 1 for one that does not.
int checkFile(const Request& rq, std::ostream& out) {
    const std::unique_ptr<SongTables> tables = makeSongTables();
    const ScanResult result = scanSong(rq.file, *tables);
    out << (rq.json ? scanJson(result) : scanLine(result)) << '\n';
    return result.refusal || result.error ? refused : done;
}

}  // namespace son::dump
