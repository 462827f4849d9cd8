// The form's exports and what Play plays: a slot's track or an entry's pattern, as MIDI.
#include "app/song_form.h"

#include <algorithm>
#include <filesystem>

#include "output/save_file.h"

namespace son {

void SongForm::exportSlotTrack(int slot, const std::string& path) {
    if (!song_ || arrangementList.listIndex() < 0) return refuse({path, "no song is shown to export from"});
    const midi::MidiFile file = midi::exportTrack(song_->tables(), song_->trackOfSlot(slot));
    save(path, file.bytes, midi::reportText(file.report));
}

void SongForm::exportEntryPattern(int entry, const std::string& path) {
    if (!song_) return refuse({path, "no song is shown to export from"});
    const midi::MidiFile file = midi::exportPattern(song_->tables(), entry);
    save(path, file.bytes, midi::reportText(file.report));
}

void SongForm::save(const std::string& path, const std::vector<std::uint8_t>& bytes, const std::string& summary) {
    if (auto refusal = saveFile(path, bytes, song_->path())) return refuse(*refusal);
    statusLine.show(quotedName(path) + ": " + summary, tk::StatusLine::Kind::note);
}

std::string SongForm::songStem() const { return song_ ? std::filesystem::path(song_->path()).stem().string() : ""; }

std::string SongForm::slotExportName(int slot) const {
    if (!song_) return {};
    const int track = song_->trackOfSlot(slot);
    std::string name = unpadded(song_->tables().trackName[track]);
    // A name is bytes of the song: none of them may make a folder or end the file's name.
    std::replace(name.begin(), name.end(), '/', '-');
    std::replace(name.begin(), name.end(), '\0', '_');
    return songStem() + " slot " + std::to_string(slot) + (name.empty() ? "" : " " + name) + ".mid";
}

std::string SongForm::entryExportName(int entry) const {
    if (!song_) return {};
    return songStem() + " pattern " + std::to_string(patternOf(song_->tables(), entry)) + ".mid";
}

std::optional<SongForm::Playable> SongForm::playable() const {
    const int entry = arrangementList.listIndex();
    if (!song_ || entry < 0) return std::nullopt;
    const SongTables& tables = song_->tables();
    const int slot = slotList.listIndex() + 1;
    if (slot >= 1) {
        const int track = song_->trackOfSlot(slot);
        if (!holdsTrack(tables, track)) return std::nullopt;
        return Playable{midi::performTrack(tables, track),
                        "slot " + std::to_string(slot) + ", track " + std::to_string(track) + ": " + unpadded(tables.trackName[track])};
    }
    const int pattern = patternOf(tables, entry);
    return Playable{midi::performPattern(tables, entry),
                    "pattern " + std::to_string(pattern) + ": " + unpadded(tables.patternName[pattern])};
}

int SongForm::eventRowAt(std::int32_t tick) const {
    if (!song_ || song_->track() == OpenSong::noTrack) return -1;
    int row = -1;
    std::int32_t latest = 0;
    for (std::size_t k = 0; k < listedEvents_.size(); ++k) {
        const DecodedEvent e = decodeEvent(song_->tables(), song_->track(), listedEvents_[k]);
        if (e.endMarker || e.ticks > tick || (row >= 0 && e.ticks < latest)) continue;
        row = static_cast<int>(k);
        latest = e.ticks;
    }
    return row;
}

}  // namespace son
