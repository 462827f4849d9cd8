// The form's records in the byte map: a row's record shown and marked, a position's row found,
// Go to, and what the pointer rests on.
#include "app/song_form.h"

#include <algorithm>
#include <limits>

#include "song/position_text.h"
#include "views/event_list.h"

namespace son {

// The row goes straight to the field map's entryRange, which decides whether it names an entry.
std::optional<FileRange> SongForm::entryRecord(int row) const {
    if (!song()) return std::nullopt;
    return song()->fields().entryRange(row);
}

std::optional<FileRange> SongForm::slotRecord(int row) const {
    // row is the slot list's zero-based row, so slot row + 1 is asked for, and only while an entry
    // is chosen.
    if (!song() || state_.entry < 0 || row < 0 || row >= layout::slotsPerPattern) return std::nullopt;
    return song()->fields().headerRange(trackOfSlot(row + 1));
}

std::optional<FileRange> SongForm::eventRecord(int row) const {
    // listedEvents maps list rows to event numbers of state_.track; rows outside it have no
    // record.
    if (!song() || row < 0 || row >= static_cast<int>(state_.listedEvents.size())) return std::nullopt;
    return song()->fields().eventRange(state_.track, state_.listedEvents[static_cast<std::size_t>(row)]);
}

std::string SongForm::eventRowNote(int row) const {
    if (!song() || row < 0 || row >= static_cast<int>(state_.listedEvents.size())) return {};
    const bool ends = decodeEvent(song()->tables(), state_.track, state_.listedEvents[static_cast<std::size_t>(row)]).endMarker;
    return ends ? "the end marker: the track's events end here" : "";
}

void SongForm::showEntryRecord(int row) { showRecord(RecordList::entry, row); }

void SongForm::showSlotRecord(int row) { showRecord(RecordList::slot, row); }

void SongForm::showEventRecord(int row) { showRecord(RecordList::event, row); }

// Any list other than entry or slot is taken as the event list.
std::optional<FileRange> SongForm::recordOf(RecordList list, int row) const {
    if (list == RecordList::entry) return entryRecord(row);
    if (list == RecordList::slot) return slotRecord(row);
    return eventRecord(row);
}

void SongForm::showRecord(RecordList list, int row) {
    const std::optional<FileRange> range = recordOf(list, row);
    // Slot and event rows are named 1-based in the note, entry rows as given; the map and its mark
    // stay as they were.
    if (!range) {
        const std::string missing = list == RecordList::entry  ? "row " + std::to_string(row) + " shows no arrangement entry"
                                    : list == RecordList::slot ? "slot " + std::to_string(row + 1) + " plays no track of this song"
                                                               : "no event is listed in row " + std::to_string(row + 1);
        return statusLine.show(missing, tk::StatusLine::Kind::note);
    }
    // showPageMarking clears state_.marked, so the list is recorded only after it; the other order
    // would lose the mark's owner.
    showPageMarking(range->first, range->last);
    state_.marked = list;
    statusLine.replaceNote(recordReadout(*range));
}

// Called as a list's chosen row moves. A mark owned by this list follows to the new row's record,
// or goes when the row has none. Otherwise marks of later lists are dropped: with entry, slot and
// event in that order, moving the slot list drops an event mark but keeps an entry mark, as
// dropMark compares from list + 1 on.
void SongForm::markFollows(RecordList list, int row) {
    if (state_.marked != list) return dropMark(static_cast<RecordList>(static_cast<int>(list) + 1));
    const std::optional<FileRange> range = recordOf(list, row);
    if (!range) return dropMark(list);
    showPageMarking(range->first, range->last);
    state_.marked = list;
}

void SongForm::dropMark(RecordList from) {
    // No mark, or one owned by a list before from, stays.
    if (state_.marked == RecordList::none || state_.marked < from) return;
    byteMark.clear();
    state_.marked = RecordList::none;
}

// The page that holds first, drawn anew, with first..last marked.
void SongForm::showPageMarking(std::int64_t first, std::int64_t last) {
    // Cleared here because a mark set from a byte position belongs to no list; showRecord and
    // markFollows set the owner after this.
    showPage(pageOf(first));
    byteMark.mark(first, last);
    state_.marked = RecordList::none;
}

void SongForm::markBytes(std::int64_t first, std::int64_t last, std::int64_t at) {
    // Positions are 1-based and must lie inside the file in order. The page is chosen by at, not
    // first, and turned only when the map does not already start there.
    if (!shown_ || first < 1 || last > shownLength() || first > last) return;
    if (state_.mapStart != pageStart(pageOf(at))) showPage(pageOf(at));
    byteMark.mark(first, last);
    state_.marked = RecordList::none;
}

// From a byte position to the row that shows it: an arrangement byte chooses its entry, an event
// of a loaded track chooses the first slot of the shown pattern playing that track and then the
// event's row; any other byte only names its field. An event of 0 counts as no event, and without
// a chosen entry the loop never runs.
void SongForm::showRowOf(std::int64_t position) {
    const FieldMap* fields = shownFields();
    if (fields == nullptr || position < 1 || position > shownLength()) return;
    const FieldPlace place = fields->placeOf(position);
    const std::string name = fields->nameOf(position);
    if (!song()) return statusLine.show(name, tk::StatusLine::Kind::note);
    if (place.kind == RegionKind::arrangement) return chooseEntry(place.record);
    if (place.kind != RegionKind::loadedTrack || place.event == 0) {
        return statusLine.show(name, tk::StatusLine::Kind::note);
    }
    for (int s = 1; state_.entry >= 0 && s <= layout::slotsPerPattern; ++s) {
        if (trackOfSlot(s) != place.record) continue;
        chooseSlot(s - 1);
        chooseEvent(listedRowOf(place.event));
        return;
    }
    statusLine.show(name + "; no slot of the shown pattern plays track " + std::to_string(place.record),
                    tk::StatusLine::Kind::note);
}

void SongForm::chooseNote(int slot, int event) {
    // slot is 1-based; an event not among the listed rows stops before any row is chosen.
    if (!song() || state_.entry < 0 || slot < 1 || slot > layout::slotsPerPattern) return;
    // Chosen in the pattern's roll, the slot comes into focus there; the other slots stay.
    if (state_.slot != slot - 1) showSlot(slot - 1, state_.rollShowsPattern);
    const int row = listedRowOf(event);
    if (row < 0) return;
    chooseEvent(row);
    showEventRecord(row);
}

int SongForm::listedRowOf(int event) const {
    // Linear search; the first listed row of that event number.
    const auto row = std::find(state_.listedEvents.begin(), state_.listedEvents.end(), event);
    return row == state_.listedEvents.end() ? ViewerState::none : static_cast<int>(row - state_.listedEvents.begin());
}

std::string SongForm::noteReadout(int slot, int track, int event) const {
    // Empty unless the track is held and event lies in 1..its stored count.
    if (!song() || !holdsTrack(song()->tables(), track) || event < 1 || event > storedEventCount(song()->tables(), track)) {
        return {};
    }
    return "slot " + std::to_string(slot) + ", track " + std::to_string(track) + ", event " + std::to_string(event) + ":" +
           eventRow(decodeEvent(song()->tables(), track, event));
}

// A page is "p" and its number; anything else is a position or an offset.
void SongForm::goTo(const std::string& where) {
    // Examples: "p12" shows page 12, "12345" marks position 12345, "0x3038" is read by
    // readPosition as an offset; "p0x10" is refused.
    const bool page = !where.empty() && (where[0] == 'p' || where[0] == 'P');
    const std::string_view rest = page ? std::string_view(where).substr(1) : std::string_view(where);
    // Pages are counted in decimal only.
    const bool hexPage = page && rest.size() > 1 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X');
    const std::optional<std::int64_t> value = hexPage ? std::nullopt : readPosition(rest);
    // Values beyond the 32-bit range and any input while no file is shown get the same error.
    if (!value || *value > std::numeric_limits<std::int32_t>::max() || !shown_) {
        return statusLine.show("\"" + where + "\" is no position (12345), offset (0x3038) or page (p12) of a song shown",
                               tk::StatusLine::Kind::error);
    }
    if (page) return showPage(*value);
    // A position turns to its page and marks just that one byte.
    showPageMarking(*value, *value);
}

std::string SongForm::positionReadout(std::int64_t position) const {
    const FieldMap* fields = shownFields();
    if (fields == nullptr || position < 1 || position > shownLength()) return {};
    // Positions are 1-based, so byte position - 1 is read.
    const std::uint8_t b = shownBytes()[static_cast<std::size_t>(position - 1)];
    const ByteLook& look = byteLook(b);
    std::string shownAs(1, look.ch);
    // E.g. a position holding 62 reads as the position, then "62 (0x3E) shown as", the byte's look
    // and class, then the field's name.
    return positionText(position) + ": " + std::to_string(b) + " (0x" + hexText(b, 2) + ") shown as \"" + shownAs + "\", " + classWords(look.cls) + "; " +
           fields->nameOf(position);
}

std::string SongForm::recordReadout(const FileRange& range) const {
    const FieldMap* fields = shownFields();
    if (fields == nullptr || range.first < 1 || range.first > shownLength()) return {};
    std::string text = "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) + " (" +
                       fields->recordNameOf(range.first) + "):";
    // Bytes past the file's end are left out, so a record running over the end lists only what
    // exists.
    for (std::int64_t pos = range.first; pos <= range.last && pos <= shownLength(); ++pos) {
        text += " " + hexText(shownBytes()[static_cast<std::size_t>(pos - 1)], 2);
    }
    return text;
}

void SongForm::refuse(const Refusal& refusal) {
    // The show-bytes button goes off and the error is shown before the file list is touched.
    showBytesButton.setEnabled(false);
    statusLine.show(refusal.message(), tk::StatusLine::Kind::error);
    // Only the file chosen in the file list is marked refused; a refusal for any other path, such
    // as an export or a comparison, leaves the list alone.
    if (refusal.path == tk::joinPath(fileList.path(), fileList.fileName())) fileList.markRefused(fileList.fileName());
    if (onRefusal) onRefusal(refusal);
}

}  // namespace son
