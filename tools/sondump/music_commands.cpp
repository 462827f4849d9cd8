// sondump's commands over a song's music: its notes, its piano roll, its sound and its MIDI.
#include <cstdio>
#include <ostream>

#include "output/save_file.h"
#include "song/song_records.h"
#include "sondump/commands.h"
#include "sondump/music_output.h"
#include "sondump/sondump.h"

namespace son::dump {
namespace {

// What midi, notes and roll take: a row of the arrangement list, or a track the song holds.
std::optional<int> checkSubject(const OpenSong& song, const Request& rq, std::ostream& err) {
    if (rq.oneEntry && *rq.oneEntry >= arrangementRows(song)) return notARow(err, "--entry", *rq.oneEntry, song);
    if (!rq.oneEntry && !holdsTrack(song.tables(), static_cast<int>(rq.track))) {
        err << "sondump: track index " << rq.track << " holds no track of this song\n";
        return refused;
    }
    return std::nullopt;
}

roll::Content subjectContent(const OpenSong& song, const Request& rq) {
    return rq.oneEntry ? roll::patternContent(song.tables(), *rq.oneEntry)
                       : roll::trackContent(song.tables(), static_cast<int>(rq.track), 0);
}

// Writes text to the output path, or to stdout for "-"; says what went wrong.
int writeText(const Request& rq, const std::string& text, std::ostream& out, std::ostream& err) {
    if (rq.output == "-") {
        out << text;
        return out.flush() ? done : failed;
    }
    if (auto refusal = saveFile(rq.output, std::vector<std::uint8_t>(text.begin(), text.end()), rq.file)) {
        err << "sondump: " << refusal->message() << '\n';
        return failed;
    }
    return done;
}

}  // namespace

// sondump notes: the notes of a track, or of each slot of an arrangement row's pattern.
int writeNotes(const OpenSong& song, const Request& rq, std::ostream& out, std::ostream& err) {
    if (const std::optional<int> wrong = checkSubject(song, rq, err)) return *wrong;
    const roll::Content content = subjectContent(song, rq);
    const NoteNames names = builtNoteNames();
    if (rq.json) {
        const std::optional<PatternOf> pattern =
            rq.oneEntry ? std::optional<PatternOf>({*rq.oneEntry, patternOf(song.tables(), *rq.oneEntry)}) : std::nullopt;
        out << notesJson(content, names, pattern) << '\n';
        return done;
    }
    for (const std::string& line : noteLines(content, names, rq.oneEntry.has_value())) out << line << '\n';
    return done;
}

// sondump roll: the piano roll of a track or a pattern as SVG, at the zoom asked for.
int writeRoll(const OpenSong& song, const Request& rq, std::ostream& out, std::ostream& err) {
    if (const std::optional<int> wrong = checkSubject(song, rq, err)) return *wrong;
    const roll::Scene scene = roll::layOutRoll(subjectContent(song, rq), builtNoteNames(), rq.zoom);
    const int status = writeText(rq, rollSvg(scene), out, err);
    if (status != done) return status;
    err << "sondump: drew " << scene.notes.size() << " notes of " << scene.legend.size()
        << (scene.legend.size() == 1 ? " track" : " tracks") << " in " << scene.width << " by " << scene.height << " pixels\n";
    return done;
}

// sondump render: a track or a pattern played through the synthesizer into a WAV file, faster
// than real time, with a progress line where stderr is a terminal.
int writeRender(const OpenSong& song, const Request& rq, const Terminal& terminal, std::ostream& out, std::ostream& err) {
    if (const std::optional<int> wrong = checkSubject(song, rq, err)) return *wrong;
    if (rq.output == "-" && terminal.stdoutIsTerminal) {
        err << "sondump: a WAV file is not written to a terminal; name a file with -o, or redirect stdout\n";
        return usage;
    }
    auto font = sound::findSoundFont(rq.soundFont);
    if (auto* missing = std::get_if<sound::SoundError>(&font)) {
        err << "sondump: " << missing->message << '\n';
        return failed;
    }
    auto loaded = sound::Synth::load(std::get<std::string>(font), rq.rate);
    if (auto* broken = std::get_if<sound::SoundError>(&loaded)) {
        err << "sondump: " << broken->message << '\n';
        return failed;
    }
    sound::Synth& synth = *std::get<std::unique_ptr<sound::Synth>>(loaded);
    const NoteNames names = builtNoteNames();
    const midi::Performance performance = rq.oneEntry ? midi::performPattern(song.tables(), names, *rq.oneEntry, rq.tempo)
                                                      : midi::performTrack(song.tables(), names, static_cast<int>(rq.track), rq.tempo);
    int shown = -1;
    const auto progress = [&](double done) {
        const int percent = static_cast<int>(done * 100);
        if (!terminal.stderrIsTerminal || percent == shown) return;
        shown = percent;
        err << "\rsondump: rendering " << percent << '%' << std::flush;
    };
    const std::vector<std::int16_t> frames = sound::render(synth, performance, progress);
    if (terminal.stderrIsTerminal) err << '\n';
    const std::vector<std::uint8_t> wav = sound::wavFile(frames, rq.rate);
    if (rq.output == "-") {
        out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
        if (!out.flush()) return failed;
    } else if (auto refusal = saveFile(rq.output, wav, rq.file)) {
        err << "sondump: " << refusal->message() << '\n';
        return failed;
    }
    const double seconds = static_cast<double>(frames.size() / sound::channels) / rq.rate;
    char length[32];
    std::snprintf(length, sizeof length, "%.2f", seconds);
    err << "sondump: wrote " << length << " seconds of sound at " << rq.rate << " Hz from " << performance.messages.size()
        << " channel messages\n";
    return done;
}

// sondump midi: a track or a pattern as a MIDI file at the output path, or on stdout ("-")
// where that is no terminal. What the export wrote goes to err once it is written.
int writeMidi(const OpenSong& song, const Request& rq, const Terminal& terminal, std::ostream& out, std::ostream& err) {
    if (const std::optional<int> wrong = checkSubject(song, rq, err)) return *wrong;
    const NoteNames names = builtNoteNames();
    const midi::MidiFile file = rq.oneEntry ? midi::exportPattern(song.tables(), names, *rq.oneEntry, rq.tempo)
                                             : midi::exportTrack(song.tables(), names, static_cast<int>(rq.track), rq.tempo);
    if (rq.output == "-") {
        if (terminal.stdoutIsTerminal) {
            err << "sondump: a MIDI file is not written to a terminal; name a file with -o, or redirect stdout\n";
            return usage;
        }
        out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
        if (!out.flush()) return failed;  // said by the caller, which names standard output
    } else if (auto refusal = saveFile(rq.output, file.bytes, rq.file)) {
        err << "sondump: " << refusal->message() << '\n';
        return failed;
    }
    err << "sondump: " << midi::reportText(file.report) << '\n';
    return done;
}

}  // namespace son::dump
