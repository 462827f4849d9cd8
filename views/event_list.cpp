/*
 * Lists a track's stored events in order as rows, keeping each row's 1-based event number beside
 * it so a row maps back to its event. NoteOffs are skipped unless shown.
 */
#include "views/event_list.h"

namespace son {

ListedEvents listEvents(const SongTables& t, int track, bool showNoteOff) {
    ListedEvents listed;
    const int count = storedEventCount(t, track);
    listed.events.reserve(static_cast<std::size_t>(count));
    listed.rows.reserve(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) {
        const DecodedEvent e = decodeEvent(t, track, n);
        if (e.type == eventType::noteOff && !showNoteOff) continue;
        listed.events.push_back(n);
        listed.rows.push_back(eventRow(e));
    }
    return listed;
}

}  // namespace son
