// Every song of a folder tree taken out at once: a file of each kind asked (MIDI, and whatever
// else the caller can make) for each song, or for each pattern its arrangement plays, into an
// output folder that mirrors the tree. Each file goes through the safe writer; a file written
// before is kept unless asked to be written anew, so a run started again goes on where the last
// one stopped. Where the target refuses a name as it is, the name is written with %XX escapes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/song_walk.h"
#include "music/song_timeline.h"
#include "output/save_file.h"
#include "song/checked_song.h"
#include "song/song_tables.h"

namespace son {

// One song of the tree and where its files go, without their endings ("out/songs/A", whose
// files are "out/songs/A.mid" or "out/songs/A pattern 3.mid"); or a folder that could not be read.
struct ExportItem {
    std::string song;
    std::string output;
    std::optional<std::string> error;
    friend bool operator==(const ExportItem&, const ExportItem&) = default;
};

// A song's name without its song extension (in any case): the start of its files' names.
[[nodiscard]] std::string exportStem(const std::string& songName);

// A name as a file system that holds only portable names takes it: every byte but letters,
// digits, '.', '_', '-' and blanks (and '%' itself) as %XX, its value in hex. Used only where
// the target refuses the name as it is.
[[nodiscard]] std::string portableName(const std::string& name);

// The songs the walk finds at the paths and their outputs under outDir: a folder's songs at
// their places under it (the folder's own name kept, as cp -r keeps it; a folder named with a
// trailing '/', or ".", gives its contents, as rsync takes it), a song given as a file at its
// name.
[[nodiscard]] std::vector<ExportItem> exportPlan(const std::vector<std::string>& paths, const std::string& outDir,
                                                 WalkDepth depth = WalkDepth::tree);

// What a file is made of: the whole song, or the pattern of one entry of the arrangement (the
// first that plays it).
struct ExportSubject {
    const SongTables& tables;
    const CheckedSong& song;
    const SongTimeline& timeline;
    std::optional<int> entry;
};

// What making a file came to: written (with a few words on what it holds), nothing to write (the
// subject has none of what the kind holds), or why it could not be written.
struct MadeFile {
    enum class Kind { written, empty, failed };
    Kind kind = Kind::written;
    std::string words;
};

// Writes a file's content where the export puts it; the reason where it could not be written.
using SaveTo = std::function<std::optional<Refusal>(const SaveContent& content)>;

// A kind of file: its ending, and how it is made and handed to the writer.
struct FileKind {
    std::string ending;  // ".mid"
    std::function<MadeFile(const ExportSubject& subject, const SaveTo& save)> make;
};

// The song's whole MIDI file, or a pattern's, as sondump midi writes them.
[[nodiscard]] FileKind midiKind();

struct ExportOptions {
    bool patterns = false;  // a file for each pattern the arrangement plays, not one for the song
    bool force = false;     // write anew what was written before
};

// What became of one song.
struct ExportOutcome {
    enum class Kind { exported, warned, kept, empty, refused, error };
    Kind kind = Kind::exported;
    std::vector<std::string> written;
    std::vector<std::string> kept;  // written before
    std::string words;              // what the first file holds; or the reason
};

// Exports one song of the plan into tables of the caller's; never throws.
[[nodiscard]] ExportOutcome exportItem(const ExportItem& item, SongTables& tables, const std::vector<FileKind>& kinds,
                                       const ExportOptions& options);

// One song's line, as the command writes it: what became of it, its files quoted.
[[nodiscard]] std::string exportLine(const ExportItem& item, const ExportOutcome& outcome);

// How many songs came to each outcome, and the sentence that says so.
class ExportTally {
public:
    void count(const ExportOutcome& outcome) { ++counts_[static_cast<int>(outcome.kind)]; }
    [[nodiscard]] std::size_t of(ExportOutcome::Kind kind) const { return counts_[static_cast<int>(kind)]; }
    // Whether no song was refused and every file could be written.
    [[nodiscard]] bool whole() const;
    [[nodiscard]] std::string summary() const;

private:
    std::size_t counts_[6] = {};
};

}  // namespace son
