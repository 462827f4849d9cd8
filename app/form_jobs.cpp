/*
 * Runs the long work of a byte search, a comparison with another file, Play the Song's preparation
 * and the whole-song MIDI export as jobs. Each job holds the ShownFile it was made for and copies
 * of what it needs, does its work in run, checking progress for cancellation, and hands its result
 * to the form in finish. finish delivers only when run went whole and the form still shows that
 * same ShownFile, so a result outlived by a new file is dropped. The form's job makers return
 * nullptr, with a status note, when there is nothing to do, and the direct calls run the same jobs
 * through runHere.
 */
#include "app/form_job.h"

#include <algorithm>
#include <utility>

#include "app/song_form.h"
#include "song/musical_time.h"
#include "song/song_records.h"
#include "text/field_text.h"
#include "song/name_text.h"
#include "song/raw_file.h"
#include "song/song_diff.h"
#include "views/byte_hits.h"

namespace son {
namespace {

// The result lands only where the work ran whole and the same file is still shown.
bool stillWanted(bool whole, const std::shared_ptr<const ShownFile>& shown, const SongForm& form) {
    // A shared_ptr comparison is by pointer, so even a reload of the same path makes a new
    // ShownFile and drops the result.
    return whole && form.keepShown() == shown;
}

class ByteSearch final : public FormJob {
public:
    ByteSearch(std::shared_ptr<const ShownFile> shown, std::string pattern, std::optional<std::vector<std::uint8_t>> hexBytes, std::string query)
        : shown_(std::move(shown)), pattern_(std::move(pattern)), hexBytes_(std::move(hexBytes)), query_(std::move(query)) {}

    [[nodiscard]] std::string what() const override { return "searching for " + query_; }

    // With hex bytes the search is an exact byte match; otherwise the text search also reads the
    // tables and field map, and only it is handed the progress.
    void run(WorkProgress& progress) override {
        hits_ = hexBytes_ ? findByteHits(shown_->bytes(), *hexBytes_)
                          : findTextHits(shown_->bytes(), pattern_, shown_->tables(), shown_->fields(), &progress);
        whole_ = !progress.cancelled();
    }

    void finish(SongForm& form) override {
        if (stillWanted(whole_, shown_, form)) form.takeByteHits(std::move(hits_), query_);
    }

private:
    // Keeps the file's bytes and tables alive for run even when the form has moved on to another
    // file.
    std::shared_ptr<const ShownFile> shown_;
    std::string pattern_;
    std::optional<std::vector<std::uint8_t>> hexBytes_;
    std::string query_;
    // Stays false until run ends uncancelled, so finish without a whole run delivers nothing.
    bool whole_ = false;
    std::vector<Hit> hits_;
};

class Comparison final : public FormJob {
public:
    Comparison(std::shared_ptr<const ShownFile> shown, std::string path) : shown_(std::move(shown)), path_(std::move(path)) {}

    [[nodiscard]] std::string what() const override { return "comparing with " + quotedName(path_); }

    // An unreadable other file becomes a refusal reported in finish. A file that reads but does
    // not load as a song is still compared, and broken_ later tells the status line so.
    void run(WorkProgress& progress) override {
        auto read = RawFile::read(path_);
        if (auto* refusal = std::get_if<Refusal>(&read)) {
            refusal_ = *refusal;
        } else {
            const RawFile& other = *std::get<std::unique_ptr<RawFile>>(read);
            differences_ = compareFiles({shown_->bytes(), shown_->shape()}, {other.bytes(), other.shape()}, &progress);
            if (other.fault()) broken_ = "; it is no song that loads (" + other.fault()->reason + "), so it was compared byte by byte";
        }
        whole_ = !progress.cancelled();
    }

    void finish(SongForm& form) override {
        // A cancelled or outdated run drops even its refusal, so an old comparison never shows an
        // error.
        if (!stillWanted(whole_, shown_, form)) return;
        if (refusal_) return form.refuse(*refusal_);
        form.takeDifferences(std::move(differences_), path_, broken_);
    }

private:
    std::shared_ptr<const ShownFile> shown_;
    std::string path_;
    bool whole_ = false;
    std::optional<Refusal> refusal_;
    std::vector<Difference> differences_;
    std::string broken_;
};

// The song from the chosen row to its end, or round the loop, as Play the Song plays it.
std::optional<SongForm::Playable> songPlayableOf(const ShownFile& shown, const ViewerState& state) {
    const OpenSong* song = shown.song();
    if (song == nullptr) return std::nullopt;
    const SongTables& tables = song->tables();
    const SongTimeline whole = songTimeline(tables, song->song().arrangeCount());
    const std::optional<ViewerState::Loop>& loop = state.loop;
    SongTimeline played = loop ? between(whole, loop->from, loop->to) : state.entry >= 1 ? fromEntry(whole, state.entry) : whole;
    const bool sounds = std::any_of(played.spans.begin(), played.spans.end(), [](const EntrySpan& s) { return s.from < s.to; });
    if (!sounds) return std::nullopt;
    std::string what = "the song";
    if (loop) {
        // to is the bar line after the last bar looped (see loopBars), so its bar minus one names
        // the last bar played.
        what += ", bars " + std::to_string(musicalPos(loop->from).bar) + " to " + std::to_string(musicalPos(loop->to).bar - 1) + " again and again";
    } else if (state.entry >= 1) {
        what += " from " + unpadded(entryTitle(tables, state.entry));
    }
    return SongForm::Playable{midi::performSong(tables, played, {state.playing, std::nullopt}), what, std::move(played), loop.has_value()};
}

// Play the Song's performance, worked out where the largest song's second does not hold up a click.
class SongPreparation final : public FormJob {
public:
    // The viewer state is taken by value, so changes the user makes while run works do not alter
    // what is prepared.
    SongPreparation(std::shared_ptr<const ShownFile> shown, ViewerState state) : shown_(std::move(shown)), state_(std::move(state)) {}

    [[nodiscard]] std::string what() const override { return "preparing the song"; }

    void run(WorkProgress& progress) override {
        playable_ = songPlayableOf(*shown_, state_);
        whole_ = !progress.cancelled();
    }

    void finish(SongForm& form) override {
        // The result waits in preparedSong_ until preparedSong takes it.
        if (stillWanted(whole_, shown_, form)) form.takeSongPlayable(std::move(playable_));
    }

private:
    std::shared_ptr<const ShownFile> shown_;
    ViewerState state_;
    bool whole_ = false;
    std::optional<SongForm::Playable> playable_;
};

// The song's MIDI file made off the event thread, written by the form once it is made.
class SongExport final : public FormJob {
public:
    // Made only when a song is shown (see songExportJob), which run relies on when it reads
    // shown_->song().
    SongExport(std::shared_ptr<const ShownFile> shown, Playing playing, std::string path)
        : shown_(std::move(shown)), playing_(playing), path_(std::move(path)) {}

    [[nodiscard]] std::string what() const override { return "exporting the song to " + quotedName(path_); }

    void run(WorkProgress& progress) override {
        const SongTables& tables = *shown_->tables();
        // Always the whole arrangement: neither the loop nor the chosen entry limits the export.
        file_ = midi::exportSong(tables, songTimeline(tables, shown_->song()->song().arrangeCount()), {playing_, std::nullopt});
        whole_ = !progress.cancelled();
    }

    void finish(SongForm& form) override {
        // Writes through takeExport, which calls save with the file's bytes and report summary.
        if (stillWanted(whole_, shown_, form)) form.takeExport(path_, file_.bytes, midi::reportText(file_.report));
    }

private:
    std::shared_ptr<const ShownFile> shown_;
    Playing playing_;
    std::string path_;
    bool whole_ = false;
    midi::MidiFile file_;
};

}  // namespace

std::optional<SongForm::Playable> SongForm::songPlayable() const {
    return shown_ ? songPlayableOf(*shown_, state_) : std::nullopt;
}

std::unique_ptr<FormJob> SongForm::songPlayJob() const { return std::make_unique<SongPreparation>(shown_, state_); }

void SongForm::takeSongPlayable(std::optional<Playable> playable) { preparedSong_ = std::move(playable); }

// Hands the prepared song over once; std::exchange leaves it empty, so a second call gets nothing
// until another preparation finishes.
std::optional<SongForm::Playable> SongForm::preparedSong() { return std::exchange(preparedSong_, std::nullopt); }

std::unique_ptr<FormJob> SongForm::songExportJob(const std::string& path) const {
    // A null job tells the caller no song is shown; exportWholeSong checks this first so runHere
    // never meets a null job.
    if (!song()) return nullptr;
    return std::make_unique<SongExport>(shown_, state_.playing, path);
}

void SongForm::exportWholeSong(const std::string& path) {
    if (!song()) return refuse({path, "no song is shown to export from"});
    songExportJob(path)->runHere(*this);
}

void SongForm::takeExport(const std::string& path, const std::vector<std::uint8_t>& bytes, const std::string& summary) {
    save(path, bytes, summary);
}

std::unique_ptr<FormJob> byteSearchJob(std::shared_ptr<const ShownFile> shown, std::string pattern, std::optional<std::vector<std::uint8_t>> hexBytes,
                                       std::string query) {
    return std::make_unique<ByteSearch>(std::move(shown), std::move(pattern), std::move(hexBytes), std::move(query));
}

std::unique_ptr<FormJob> comparisonJob(std::shared_ptr<const ShownFile> shown, std::string path) {
    return std::make_unique<Comparison>(std::move(shown), std::move(path));
}

}  // namespace son
