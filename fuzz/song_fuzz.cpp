// Feeds arbitrary bytes as a song file through everything a user can do with it: the load, the
// pattern view and piano roll of every arrangement row, the event list and roll of every slot's
// track with NoteOff rows shown and hidden, and the byte map at its start and on every page. One form lives across all
// inputs, as it does across the loads of a run.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "app/song_form.h"
#include "song_writer/song_writer.h"
#include "views/byte_map.h"
#include "views/piano_roll.h"

namespace {

struct Session {
    Session() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sonview-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        form.onRefusal = [](const son::Refusal&) {};
        form.start();
        form.folderList.setPath(folder);
    }
    std::string folder;
    son::SongForm form;
};

// A slot click lists its track; a track's list depends only on the track and the NoteOff
// switch, so each track is listed once each way, and one click per pattern runs the handler.
void listEverySlotsTrack(son::SongForm& form, std::set<int>& listed) {
    form.slotList.click(0);
    (void)son::roll::layOutRoll(form.pianoRoll.content(), {});
    for (int s = 1; s <= 16; ++s) {
        const int track = form.trackOfSlot(s);
        if (!listed.insert(track).second) continue;
        form.showEvents(track);
        form.noteOffCheck.click();
        form.showEvents(track);
        form.noteOffCheck.click();
    }
}

void pageThroughTheFile(son::SongForm& form, std::int64_t length) {
    form.showFirstMap();
    for (std::int64_t page = 1; page <= son::pageCount(length); ++page) form.onNextPageClicked();
    form.onPreviousPageClicked();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Session session;
    son::SongForm& form = session.form;
    son::writer::writeFile(session.folder + "/FUZZ.SON", son::writer::Bytes(data, data + size));
    form.fileList.setFileName("FUZZ.SON");
    if (form.song() == nullptr) return 0;  // nothing has loaded yet
    std::set<int> listed;
    for (int k = 0; k < form.arrangementList.listCount(); ++k) {
        form.arrangementList.click(k);
        (void)son::roll::layOutRoll(form.pianoRoll.content(), {});
        listEverySlotsTrack(form, listed);
    }
    form.showNoteOffs(form.state().noteOffs);
    pageThroughTheFile(form, static_cast<std::int64_t>(size));
    return 0;
}
