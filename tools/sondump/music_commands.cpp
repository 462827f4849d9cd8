// sondump's commands over a song's music: its notes, its piano roll, its sound and its MIDI.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <ostream>

#include "output/save_file.h"
#include "song/song_records.h"
#include "sondump/commands.h"
#include "sondump/music_output.h"
#include "sondump/roll_svg.h"
#include "sondump/sondump.h"

namespace son::dump {

std::optional<int> checkSubject(const OpenSong& song, const Request& rq, std::ostream& err) {
    if (rq.oneEntry && *rq.oneEntry >= arrangementRows(song)) return notARow(err, "--entry", *rq.oneEntry, song);
    if (rq.wholeSong) return std::nullopt;
    if (!rq.oneEntry && !holdsTrack(song.tables(), static_cast<int>(rq.track))) {
        err << "sondump: track index " << rq.track << " holds no track of this song\n";
        return refused;
    }
    return std::nullopt;
}

bool namesTerminal(const std::string& output, const Terminal& terminal) {
    if (output == "-") return terminal.stdoutIsTerminal;
    struct stat st {};
    if (::stat(output.c_str(), &st) != 0 || !S_ISCHR(st.st_mode)) return false;
    const int fd = ::open(output.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool terminalThere = ::isatty(fd) == 1;
    ::close(fd);
    return terminalThere;
}

namespace {

roll::Content subjectContent(const OpenSong& song, const Request& rq) {
    if (rq.wholeSong) return roll::songContent(song.tables(), wholeSong(song), rq.playing);
    return rq.oneEntry ? roll::patternContent(song.tables(), *rq.oneEntry, rq.playing)
                       : roll::trackContent(song.tables(), trackPart(song.tables(), static_cast<int>(rq.track), rq.playing), 0);
}

// Saves text at the output path; says what went wrong.
int saveText(const Request& rq, const std::string& text, std::ostream& err) {
    if (auto refusal = saveFile(rq.output, SaveContent(text), rq.file, rq.inPlace)) {
        err << "sondump: " << refusal->message() << '\n';
        return failed;
    }
    return done;
}

}  // namespace

// sondump notes: the notes of a track, of each slot of an arrangement row's pattern, or of the
// whole song.
int writeNotes(const OpenSong& song, const Request& rq, std::ostream& out, std::ostream& err) {
    if (const std::optional<int> wrong = checkSubject(song, rq, err)) return *wrong;
    const roll::Content content = subjectContent(song, rq);
    if (!holdsNotes(content)) return nothingIn(err, rq, "no notes");
    if (rq.json && rq.wholeSong) {
        out << songNotesJson(content, wholeSong(song)) << '\n';
        return done;
    }
    if (rq.json) {
        const std::optional<PatternOf> pattern =
            rq.oneEntry ? std::optional<PatternOf>({*rq.oneEntry, patternOf(song.tables(), *rq.oneEntry)}) : std::nullopt;
        out << notesJson(content, pattern) << '\n';
        return done;
    }
    out << noteText(content, rq.oneEntry.has_value() || rq.wholeSong);
    return done;
}

// sondump roll: the piano roll of a track, a pattern or the whole song as SVG, at the zoom asked
// for.
int writeRoll(const OpenSong& song, const Request& rq, std::ostream& out, std::ostream& err) {
    if (const std::optional<int> wrong = checkSubject(song, rq, err)) return *wrong;
    const roll::Content content = subjectContent(song, rq);
    if (!holdsNotes(content)) return nothingIn(err, rq, "no notes to draw");
    const roll::Scene scene = roll::layOutRoll(content, rq.zoom);
    const std::vector<roll::EntryBlock> blocks = rq.wholeSong ? roll::entryBlocks(song.tables(), wholeSong(song), scene)
                                                              : std::vector<roll::EntryBlock>{};
    if (rq.output == "-") {
        // Written as it is drawn: a roll of many notes is megabytes of text.
        writeRollSvg(scene, blocks, [&out](std::string_view piece) { out.write(piece.data(), static_cast<std::streamsize>(piece.size())); });
        if (!out.flush()) return failed;
    } else if (const int status = saveText(rq, rollSvg(scene, blocks), err); status != done) {
        return status;
    }
    err << "sondump: drew " << scene.notes.size() << " notes of " << scene.legend.size()
        << (scene.legend.size() == 1 ? " track" : " tracks") << " in " << std::llround(scene.width) << " by "
        << std::llround(scene.height) << " pixels";
    if (const double shown = shownScale(scene.width, scene.height); shown < 1) {
        err << ", shown at " << std::llround(shown * 100) << "% to stay within " << largestSvgSide
            << " pixels a side, the most cairo-based viewers draw";
    }
    err << '\n';
    return done;
}

// sondump midi: a track or a pattern as a MIDI file at the output path, or on stdout ("-")
// where that is no terminal. What the export wrote goes to err once it is written.
int writeMidi(const OpenSong& song, const Request& rq, const Terminal& terminal, std::ostream& out, std::ostream& err) {
    if (const std::optional<int> wrong = checkSubject(song, rq, err)) return *wrong;
    const midi::Options options{rq.playing, rq.tempo};
    const midi::MidiFile file = rq.wholeSong  ? midi::exportSong(song.tables(), wholeSong(song), options)
                                : rq.oneEntry ? midi::exportPattern(song.tables(), *rq.oneEntry, options)
                                              : midi::exportTrack(song.tables(), static_cast<int>(rq.track), options);
    const midi::ExportReport& wrote = file.report;
    if (wrote.notes + wrote.noteOffs + wrote.otherChannelMessages + wrote.textEvents == 0) return nothingIn(err, rq, "no events to export");
    if (namesTerminal(rq.output, terminal)) {
        err << "sondump: a MIDI file is not written to a terminal; name a file with -o, or redirect stdout\n";
        return usage;
    }
    if (rq.output == "-") {
        out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
        if (!out.flush()) return failed;  // said by the caller, which names standard output
    } else if (auto refusal = saveFile(rq.output, file.bytes, rq.file, rq.inPlace)) {
        err << "sondump: " << refusal->message() << '\n';
        return failed;
    }
    err << "sondump: " << midi::reportText(file.report) << '\n';
    return done;
}

}  // namespace son::dump
