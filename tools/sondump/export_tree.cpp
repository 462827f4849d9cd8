/*
 * Runs sondump export. runExport checks the WAV rate and finds the soundfont once, then feeds the
 * export plan through writeInOrder. Each worker builds an ExportWorker with its own song tables
 * and its own list of FileKinds. A FileKind pairs an extension with a function that makes one file
 * from an ExportSubject (the whole song along its timeline, or one pattern entry) and passes the
 * content to save. Each outcome is tallied, and the tally gives the summary line and the exit
 * status.
 */
#include "sondump/export_tree.h"

#include <cstdio>
#include <memory>
#include <ostream>

#include "archive/ordered_work.h"
#include "archive/tree_export.h"
#include "song/name_text.h"
#include "sondump/commands.h"
#include "sondump/music_output.h"
#include "sondump/roll_svg.h"
#include "sondump/sondump.h"
#include "views/song_roll.h"

namespace son {
namespace {

FileKind svgKind() {
    // A subject with an entry gets that pattern's roll; otherwise the song's roll, with entry
    // blocks drawn only for the song.
    return {".svg", [](const ExportSubject& subject, const SaveTo& save) {
                const roll::Content content = subject.entry ? roll::patternContent(subject.tables, *subject.entry, Playing::asPlayed)
                                                            : roll::songContent(subject.tables, subject.timeline, Playing::asPlayed);
                // Content without notes is reported as empty, and no file is saved.
                if (!holdsNotes(content)) return MadeFile{MadeFile::Kind::empty, {}};
                const roll::Scene scene = roll::layOutRoll(content, roll::Zoom{});
                const std::vector<roll::EntryBlock> blocks =
                    subject.entry ? std::vector<roll::EntryBlock>{} : roll::entryBlocks(subject.tables, subject.timeline, scene);
                // save returns an error when writing fails, and its message becomes the failed
                // outcome.
                if (auto failed = save(SaveContent(rollSvg(scene, blocks)))) return MadeFile{MadeFile::Kind::failed, failed->message()};
                return MadeFile{MadeFile::Kind::written, "a roll of " + std::to_string(scene.notes.size()) + " notes"};
            }};
}

// The sound as WAV, each worker with a synthesizer of its own, loaded at its first song.
FileKind wavKind(const dump::Request& rq, const std::string& soundFont) {
    // The shared slot is common to every copy of this lambda and starts empty. makeWorker calls
    // wavKind per worker, so each worker gets a slot of its own.
    auto synth = std::make_shared<std::unique_ptr<sound::Synth>>();
    return {".wav", [rq, soundFont, synth](const ExportSubject& subject, const SaveTo& save) {
                const midi::Performance performance = subject.entry ? midi::performPattern(subject.tables, *subject.entry)
                                                                    : midi::performSong(subject.tables, subject.timeline);
                // A performance without messages is empty, and the synthesizer is not loaded for
                // it.
                if (performance.messages.empty()) return MadeFile{MadeFile::Kind::empty, {}};
                // The length check comes before the synthesizer is loaded, so an overlong song
                // costs no load.
                if (const auto why = dump::tooLong(performance, rq.maxSeconds, rq.rate)) {
                    return MadeFile{MadeFile::Kind::failed, why->reason + "; " + why->hint};
                }
                // The synthesizer loads at the worker's first renderable song. A failed load
                // leaves the slot empty, so the next song tries again.
                if (!*synth) {
                    auto loaded = sound::Synth::load(soundFont, rq.rate, rq.gain);
                    if (auto* broken = std::get_if<sound::SoundError>(&loaded)) return MadeFile{MadeFile::Kind::failed, broken->message};
                    *synth = std::move(std::get<std::unique_ptr<sound::Synth>>(loaded));
                }
                // renderWav wants an optional message, so save's error object is turned into its
                // text.
                auto rendered = dump::renderWav(**synth, performance, [&save](const SaveContent& wav) -> std::optional<std::string> {
                    if (auto failed = save(wav)) return failed->message();
                    return std::nullopt;
                });
                if (auto* failure = std::get_if<std::string>(&rendered)) return MadeFile{MadeFile::Kind::failed, *failure};
                char seconds[64];
                std::snprintf(seconds, sizeof seconds, "%.2f seconds of sound",
                              static_cast<double>(std::get<std::uint64_t>(rendered)) / rq.rate);
                return MadeFile{MadeFile::Kind::written, seconds};
            }};
}

// What each worker holds: tables to load songs into, and the kinds of file with their own state.
struct ExportWorker {
    // Each worker has tables of its own, so no two songs load into the same tables at once.
    std::unique_ptr<SongTables> tables = makeSongTables();
    std::vector<FileKind> kinds;
};

}  // namespace

int runExport(const dump::Request& rq, const Terminal& terminal, std::ostream& out, std::ostream& err) {
    std::string soundFont;
    const dump::Request::ExportKinds& kinds = rq.exportKinds;
    // The rate and soundfont are checked before any work starts: a refused rate is a usage error,
    // and a missing soundfont is failed.
    if (kinds.wav) {
        if (const std::optional<std::string> wrong = dump::rateRefusal(rq.rate)) {
            err << "sondump: " << *wrong << '\n';
            return usage;
        }
        auto font = sound::findSoundFont(rq.soundFont);
        if (auto* missing = std::get_if<sound::SoundError>(&font)) {
            err << "sondump: " << missing->message << '\n';
            return failed;
        }
        soundFont = std::get<std::string>(font);
    }
    const auto makeWorker = [&] {
        auto worker = std::make_unique<ExportWorker>();
        // MIDI is written when asked for, and also when neither WAV nor SVG is, so an export
        // always makes some kind of file.
        if (kinds.midi || !(kinds.wav || kinds.svg)) worker->kinds.push_back(midiKind());
        if (kinds.wav) worker->kinds.push_back(wavKind(rq, soundFont));
        if (kinds.svg) worker->kinds.push_back(svgKind());
        return worker;
    };
    const ExportOptions options{kinds.patterns, rq.force};
    const std::vector<ExportItem> plan = exportPlan(rq.paths, rq.output);
    Progress progress(err, terminal.stderrIsTerminal, plan.size(), "exporting");
    ExportTally tally;
    const bool written = writeInOrder(
        plan, progress, makeWorker,
        [&options](const ExportItem& item, ExportWorker& worker) { return exportItem(item, *worker.tables, worker.kinds, options); },
        [](const ExportItem& item) { return quotedName(item.song); }, exportLine, [&](const ExportOutcome& o) { tally.count(o); },
        terminal.stdoutIsTerminal, out);
    // When the lines could not be written, the result is failed before any summary.
    if (!written) return failed;
    (terminal.stdoutIsTerminal ? out : err) << tally.summary() << '\n';
    // The summary goes to stdout only when stdout is a terminal. The status is done only when the
    // tally is whole, else refused.
    return tally.whole() ? done : refused;
}

}  // namespace son
