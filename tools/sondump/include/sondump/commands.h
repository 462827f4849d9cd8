// What sondump's commands share: the request its words make, and the commands over one song,
// each in the file named for what it writes (byte_commands.cpp: bytes, fields, find, check;
// diff_command.cpp: diff; music_commands.cpp: notes, roll, midi; render_command.cpp: render).
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "midi/midi_export.h"
#include "music/song_timeline.h"
#include "output/save_file.h"
#include "song/open_song.h"
#include "song/raw_file.h"
#include "sondump/map_colours.h"
#include "sondump/terminal.h"
#include "sound/synth.h"
#include "text/field_text.h"
#include "views/piano_roll.h"

namespace son::dump {

enum class TextMode { raw, utf8 };

// The longest sound render writes unless asked for more: four hours.
inline constexpr double defaultMaxRender = 4 * 60 * 60;

// What the words mean, checked.
struct Request {
    std::string command;
    std::string file;
    std::int64_t entry = 0;
    std::int64_t track = 0;
    bool hideNoteOff = false;
    std::int64_t start = 0;
    std::int64_t page = 0;
    bool json = false;
    ColourWhen colour = ColourWhen::automatic;
    TextMode text = TextMode::raw;
    std::vector<std::string> paths;
    std::optional<int> oneEntry;
    bool wholeSong = false;  // the song along its arrangement, not one track or entry
    std::string output;
    std::optional<midi::Tempo> tempo;
    Playing playing = Playing::asPlayed;
    std::int64_t position = 0;  // -1: a number too large for any file
    std::string positionWords;  // as written
    roll::Zoom zoom;
    std::optional<std::string> soundFont;
    int rate = sound::defaultRate;
    double gain = sound::defaultGain;
    bool all = false;
    std::int64_t length = 0;  // 0: to the map's end
    bool hex = false;
    bool unchecked = false;
    std::vector<std::uint8_t> pattern;  // the bytes to find
    std::string patternWords;           // as given
    std::string other;                  // the file diff compares with
    InPlace inPlace = InPlace::refused;  // a file with other names or owner written into
    bool force = false;                  // export: write anew what was written before
    struct ExportKinds {
        bool midi = true;
        bool wav = false;
        bool svg = false;
        bool patterns = false;  // a file of each kind for every pattern, not for the song
    };
    ExportKinds exportKinds;
    bool csv = false;                    // catalog: comma-separated values
    bool duplicates = false;             // catalog: the groups of songs with the same music
    double maxSeconds = defaultMaxRender;
    // Where bytes starts: at a position (--start), on a page (--page), or the whole file (--all).
    enum class Place { start, page, all };
    Place place = Place::start;
    [[nodiscard]] bool wants(Place p) const { return place == p; }
    // A range rather than one map: the whole file, a length, or hex rows.
    [[nodiscard]] bool range() const { return all || length > 0 || hex; }
};

// Exit statuses are sondump.h's; these say what went wrong and give the status.
int outsideTheFile(std::ostream& err, const std::string& name, std::int64_t value, std::int64_t first, std::int64_t last);
// The same for a value as it was written: a number too large for any file.
int outsideTheFile(std::ostream& err, const std::string& name, const std::string& value, std::int64_t first, std::int64_t last);
// Says that the track, pattern or song asked for holds nothing of what the command writes; gives
// the status.
int nothingIn(std::ostream& err, const Request& rq, const std::string& what);
// The rows of the arrangement list: entry 0 and every entry the song holds.
[[nodiscard]] int arrangementRows(const OpenSong& song);
// The song laid out along its whole arrangement.
[[nodiscard]] SongTimeline wholeSong(const OpenSong& song);
int notARow(std::ostream& err, const std::string& name, std::int64_t entry, const OpenSong& song);

int writeFields(const FieldMap& fields, std::int64_t length, const Request& rq, std::ostream& out, std::ostream& err);
int writeFound(const OpenSong& song, const Request& rq, std::ostream& out, std::ostream& err);
int writeBytes(std::span<const std::uint8_t> file, const Request& rq, const Terminal& terminal, std::ostream& out,
               std::ostream& err);
// Any file's bytes, without the song's check: its map and hex rows, and its fields as far as
// it follows the layout.
int writeUnchecked(const Request& rq, const Terminal& terminal, std::ostream& out, std::ostream& err);
int checkFile(const Request& rq, std::ostream& out);
// Any file, read whole up to a bound; none (and the reason said) where it cannot be.
[[nodiscard]] std::unique_ptr<RawFile> readAnyFile(const std::string& path, std::ostream& err);
// sondump diff: two files field by field; status 0 the same, 1 different, 2 one unreadable.
int writeDifferences(const Request& rq, std::ostream& out, std::ostream& err);

// What midi, notes, roll and render take: a row of the arrangement list, or a track the song
// holds; the status and the reason said where it is neither.
[[nodiscard]] std::optional<int> checkSubject(const OpenSong& song, const Request& rq, std::ostream& err);
// Whether an output ("-" for stdout) is a terminal, by whatever path: a terminal gets no raw
// song bytes.
[[nodiscard]] bool namesTerminal(const std::string& output, const Terminal& terminal);

int writeNotes(const OpenSong& song, const Request& rq, std::ostream& out, std::ostream& err);
int writeRoll(const OpenSong& song, const Request& rq, std::ostream& out, std::ostream& err);
// Why the synthesizer cannot render at a rate; none where it can (or cannot be asked).
[[nodiscard]] std::optional<std::string> rateRefusal(int rate);
// Why a performance is not rendered, and which of render's words would let it be: longer than the
// limit, or at the rate more sound than a WAV file holds.
struct TooLong {
    std::string reason;
    std::string hint;
};
[[nodiscard]] std::optional<TooLong> tooLong(const midi::Performance& performance, double maxSeconds, int rate);
// Takes a rendered WAV file once it is whole; the reason where it could not (empty: said already).
using WavSave = std::function<std::optional<std::string>(const SaveContent& wav)>;
// Renders the performance into a WAV file, which streams through an unnamed temporary file, never
// held whole, and hands it to save; the frames of sound, or why it could not be made or saved.
[[nodiscard]] std::variant<std::uint64_t, std::string> renderWav(sound::Synth& synth, const midi::Performance& performance,
                                                                 const WavSave& save,
                                                                 const std::function<void(double)>& progress = {});
int writeRender(const OpenSong& song, const Request& rq, const Terminal& terminal, std::ostream& out, std::ostream& err);
int writeMidi(const OpenSong& song, const Request& rq, const Terminal& terminal, std::ostream& out, std::ostream& err);

}  // namespace son::dump
