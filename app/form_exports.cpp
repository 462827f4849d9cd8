// The form's exports and what Play plays: a slot's track, an entry's pattern or the whole song,
// as MIDI.
#include "app/song_form.h"

#include <algorithm>
#include <filesystem>

#include "output/save_file.h"
#include "song/musical_time.h"

namespace son {

// Refused unless a song is shown and an arrangement entry is chosen. The file is built from the
// chosen entry and the given slot with the current playing settings and no loop (the nullopt),
// then written through save with the MIDI report as its status summary.
void SongForm::exportSlotTrack(int slot, const std::string& path) {
    if (!song() || state_.entry < 0) return refuse({path, "no song is shown to export from"});
    const midi::MidiFile file = midi::exportSlot(song()->tables(), state_.entry, slot, {state_.playing, std::nullopt});
    save(path, file.bytes, midi::reportText(file.report));
}

// Unlike the slot export, the entry comes as an argument, so no entry need be chosen, only a song
// shown.
void SongForm::exportEntryPattern(int entry, const std::string& path) {
    if (!song()) return refuse({path, "no song is shown to export from"});
    const midi::MidiFile file = midi::exportPattern(song()->tables(), entry, {state_.playing, std::nullopt});
    save(path, file.bytes, midi::reportText(file.report));
}

// Expects a song to be shown, since it reads song()->path(). A refusal from saveFile goes to
// refuse and no note is shown; otherwise the status line names the file and the summary.
void SongForm::save(const std::string& path, const std::vector<std::uint8_t>& bytes, const std::string& summary) {
    if (auto refusal = saveFile(path, bytes, song()->path())) return refuse(*refusal);
    statusLine.show(quotedName(path) + ": " + summary, tk::StatusLine::Kind::note);
}

// The song path's file name without folder or extension, e.g. "/songs/tune.son" gives "tune";
// empty when no song is shown.
std::string SongForm::songStem() const { return song() ? std::filesystem::path(song()->path()).stem().string() : ""; }

// Example: stem "tune", slot 3 and track name "Bass/Lo" give "tune slot 3 Bass-Lo.mid"; an empty
// name adds no trailing space.
std::string SongForm::slotExportName(int slot) const {
    if (!song()) return {};
    const int track = trackOfSlot(slot);
    std::string name = unpadded(song()->tables().trackName[track]);
    // A name is bytes of the song: none of them may make a folder or end the file's name.
    std::replace(name.begin(), name.end(), '/', '-');
    std::replace(name.begin(), name.end(), '\0', '_');
    return songStem() + " slot " + std::to_string(slot) + (name.empty() ? "" : " " + name) + ".mid";
}

std::string SongForm::songExportName() const { return song() ? songStem() + ".mid" : std::string(); }

std::string SongForm::entryExportName(int entry) const {
    if (!song()) return {};
    // Named by the pattern the entry plays, not by the entry's own number.
    return songStem() + " pattern " + std::to_string(patternOf(song()->tables(), entry)) + ".mid";
}

std::optional<SongForm::Playable> SongForm::playable() const {
    const int entry = state_.entry;
    if (!song() || entry < 0) return std::nullopt;
    const SongTables& tables = song()->tables();
    // state_.slot is a zero-based row, so a row below 0 gives no slot and the entry's whole
    // pattern is played instead.
    const int slot = state_.slot + 1;
    if (slot >= 1) {
        const int track = trackOfSlot(slot);
        // A chosen slot whose track the song does not hold plays nothing; it does not fall back to
        // the pattern.
        if (!holdsTrack(tables, track)) return std::nullopt;
        return Playable{midi::performSlot(tables, entry, slot, {state_.playing, std::nullopt}),
                        "slot " + std::to_string(slot) + ", track " + std::to_string(track) + ": " + unpadded(tables.trackName[track])};
    }
    const int pattern = patternOf(tables, entry);
    return Playable{midi::performPattern(tables, entry, {state_.playing, std::nullopt}),
                    "pattern " + std::to_string(pattern) + ": " + unpadded(tables.patternName[pattern])};
}

// from and to may come in either order. Both are floored to bar lines, and the end is one bar past
// the later one's bar, so whole bars are looped including the bar holding to. With a bar of B
// ticks, from 2.5B and to B/2 give first 0 and last 3B. floorDiv floors negative ticks too, and
// the max clamps the start at 0.
void SongForm::loopBars(std::int32_t from, std::int32_t to) {
    const auto barLine = [](std::int64_t tick) { return static_cast<std::int32_t>(floorDiv(tick, grid::ticksPerBar) * grid::ticksPerBar); };
    const std::int32_t first = std::max(0, barLine(std::min(from, to)));
    const std::int32_t last = barLine(std::max(from, to)) + grid::ticksPerBar;
    state_.loop = ViewerState::Loop{first, last};
}

void SongForm::playOn() { state_.loop.reset(); }

// The row of the latest-starting listed event at or before tick, end markers skipped; -1 when
// nothing qualifies or no track is shown. Equal ticks are not skipped, so the last listed of a tie
// wins: listed ticks 0, 96, 96, 192 and tick 150 give row 2.
int SongForm::eventRowAt(std::int32_t tick) const {
    if (!song() || state_.track == ViewerState::none) return -1;
    int row = -1;
    std::int32_t latest = 0;
    for (std::size_t k = 0; k < state_.listedEvents.size(); ++k) {
        const DecodedEvent e = decodeEvent(song()->tables(), state_.track, state_.listedEvents[k]);
        if (e.endMarker || e.ticks > tick || (row >= 0 && e.ticks < latest)) continue;
        row = static_cast<int>(k);
        latest = e.ticks;
    }
    return row;
}

}  // namespace son
