// The form's searches and comparison: find in the views, find in the bytes, compare with
// another file, and the hits and differences gone round.
#include "app/song_form.h"

#include <algorithm>
#include <iterator>

#include "song/position_text.h"
#include "views/hex_rows.h"
#include "views/shown_text.h"

namespace son {

void SongForm::find(const std::string& text) {
    // lastFound is reset so the search starts from the first place again.
    state_.query = text;
    state_.lastFound.reset();
    state_.search = ViewerState::Search::views;
    stepFound(1);
}

void SongForm::findNext() {
    const std::vector<Hit>& hits = state_.hits;
    // Byte hits wrap round by modulo: the last of 5 goes to the first. With an empty hit list
    // nothing happens, and bytes mode never falls back to the views search.
    if (state_.search == ViewerState::Search::bytes && !hits.empty()) return showHit((state_.hitIndex + 1) % hits.size());
    if (state_.search == ViewerState::Search::views) stepFound(1);
}

void SongForm::findPrevious() {
    const std::vector<Hit>& hits = state_.hits;
    if (state_.search == ViewerState::Search::bytes && !hits.empty()) {
        // Adding size before subtracting keeps the unsigned index from wrapping below 0: index 0
        // of 5 gives 4.
        return showHit((state_.hitIndex + hits.size() - 1) % hits.size());
    }
    if (state_.search == ViewerState::Search::views) stepFound(-1);
}

// The place after (step 1) or before (-1) the last one found, round from the ends.
void SongForm::stepFound(int step) {
    const std::string& query = state_.query;
    if (!song() || query.empty()) return;
    // Found anew on each step with the shown track and note-off setting, so the places follow what
    // the views list now.
    const std::vector<FoundPlace> found = findInSong(*song(), {state_.track, state_.noteOffs}, query);
    const std::string quoted = "\"" + shownUtf8(query, LineEnds::none) + "\"";
    if (found.empty()) {
        return statusLine.show(quoted + " is in no arrangement row, pattern or track name, listed event or text block",
                               tk::StatusLine::Kind::note);
    }
    const std::optional<FoundPlace>& last = state_.lastFound;
    auto next = found.begin();
    // With keys 1, 4, 7 and last 4, forward gives 7 and backward 1; from 7 forward wraps to 1.
    // Forward with no last gives the first; backward with no last matches all and gives the last.
    if (last && step > 0) {
        next = std::find_if(found.begin(), found.end(), [&](const FoundPlace& place) { return place.key() > last->key(); });
        if (next == found.end()) next = found.begin();
    } else if (step < 0) {
        const auto before = std::find_if(found.rbegin(), found.rend(), [&](const FoundPlace& place) {
            return !last || place.key() < last->key();
        });
        // A reverse iterator's base points one past its element, so std::prev of it is the element
        // found.
        next = before == found.rend() ? std::prev(found.end()) : std::prev(before.base());
    }
    state_.lastFound = *next;
    showFound(*next);
    // The place's number is counted from 1.
    statusLine.show(quoted + ": " + std::to_string(next - found.begin() + 1) + " of " + std::to_string(found.size()) +
                        ", " + placeWords(*next, *song()),
                    tk::StatusLine::Kind::note);
}

void SongForm::findInBytes(const std::string& pattern, bool hex) {
    if (std::unique_ptr<FormJob> job = findInBytesJob(pattern, hex)) job->runHere(*this);
}

std::unique_ptr<FormJob> SongForm::findInBytesJob(const std::string& pattern, bool hex) {
    // Checked in order: a shown file, valid hex when hex is asked, then a non-empty pattern; each
    // failure leaves a note or error and no job.
    if (!shown_) {
        statusLine.show("no file is shown to search", tk::StatusLine::Kind::note);
        return nullptr;
    }
    std::optional<std::vector<std::uint8_t>> bytes = hex ? hexPattern(pattern) : std::nullopt;
    if (hex && !bytes) {
        statusLine.show("\"" + shownUtf8(pattern, LineEnds::none) + "\" is no bytes in hex (3E 90)", tk::StatusLine::Kind::error);
        return nullptr;
    }
    if (pattern.empty()) {
        statusLine.show("nothing to find: type a text, a note name or bytes", tk::StatusLine::Kind::note);
        return nullptr;
    }
    // The query labels the hits: the bytes copied in hex, or the text quoted.
    const std::string query = hex ? hexCopy(*bytes) : "\"" + shownUtf8(pattern, LineEnds::none) + "\"";
    return byteSearchJob(shown_, pattern, bytes, query);
}

void SongForm::takeByteHits(std::vector<Hit> hits, std::string query) {
    // Bytes mode is taken even when nothing is found, so Next and Previous then stay idle rather
    // than search the views.
    state_.search = ViewerState::Search::bytes;
    state_.hits = std::move(hits);
    state_.hitQuery = std::move(query);
    const std::vector<Hit>& found = state_.hits;
    std::vector<tk::PositionMarks::Stretch> stretches;
    stretches.reserve(found.size());
    // Each hit marks position..position + length - 1: a hit at 100 of length 3 marks 100..102. An
    // empty list clears the hit marks.
    for (const Hit& hit : found) stretches.push_back({hit.at.position, hit.at.position + hit.at.length - 1});
    hitMarks.mark(std::move(stretches));
    if (found.empty()) return statusLine.show(state_.hitQuery + " is nowhere in the file", tk::StatusLine::Kind::note);
    // The first hit from the map's start on, else the first of all.
    const auto from = std::find_if(found.begin(), found.end(), [&](const Hit& h) { return h.at.position >= state_.mapStart; });
    showHit(from == found.end() ? 0 : static_cast<std::size_t>(from - found.begin()));
}

void SongForm::showHit(std::size_t index) {
    state_.hitIndex = index;
    // index must lie inside state_.hits; every caller here keeps it there by modulo or the
    // search's own position.
    const Hit& hit = state_.hits[index];
    showPageMarking(hit.at.position, hit.at.position + hit.at.length - 1);
    statusLine.show(state_.hitQuery + ": " + std::to_string(index + 1) + " of " + std::to_string(state_.hits.size()) + ", " +
                        positionText(hit.at.position) + ": " + shown_->fields().nameOf(hit.at.position) + " (" +
                        hitKindWords(hit.kind) + ")",
                    tk::StatusLine::Kind::note);
}

void SongForm::compareWith(const std::string& path) {
    if (std::unique_ptr<FormJob> job = compareJob(path)) job->runHere(*this);
}

std::unique_ptr<FormJob> SongForm::compareJob(const std::string& path) {
    if (!shown_) {
        statusLine.show("no file is shown to compare", tk::StatusLine::Kind::note);
        return nullptr;
    }
    // A null job here means no file is shown; compareWith then runs nothing.
    return comparisonJob(shown_, path);
}

void SongForm::takeDifferences(std::vector<Difference> differences, const std::string& path, const std::string& broken) {
    state_.differences = std::move(differences);
    state_.comparedPath = path;
    // The chosen difference is reset, so the list starts with none chosen.
    state_.difference = ViewerState::none;
    const std::vector<Difference>& found = state_.differences;
    std::vector<std::string> rows;
    std::vector<tk::PositionMarks::Stretch> stretches;
    for (const Difference& d : found) {
        rows.push_back(differenceText(d));
        // A difference only the other file has gets a row but no mark, having no bytes here.
        if (d.first) stretches.push_back({d.first->range.first, d.first->range.last});
    }
    differenceList.setRows(std::move(rows));
    differenceMarks.mark(std::move(stretches));
    const std::string against = quotedName(path);
    if (found.empty()) return statusLine.show("the file holds the same as " + against + broken, tk::StatusLine::Kind::note);
    statusLine.show(std::to_string(found.size()) + (found.size() == 1 ? " difference" : " differences") + " from " +
                        against + broken + "; F6 goes to the next",
                    tk::StatusLine::Kind::note);
}

// A difference's bytes in this file marked; one this file lacks says so.
void SongForm::chooseDifference(int row) {
    const std::vector<Difference>& found = state_.differences;
    if (row < 0 || row >= static_cast<int>(found.size())) return;
    state_.difference = row;
    differenceList.select(row);
    const Difference& d = found[static_cast<std::size_t>(row)];
    // A difference this file lacks leaves the map as it was.
    if (d.first) showPageMarking(d.first->range.first, d.first->range.last);
    statusLine.show(std::to_string(row + 1) + " of " + std::to_string(found.size()) + ": " + differenceText(d),
                    tk::StatusLine::Kind::note);
}

void SongForm::nextDifference() {
    const int count = static_cast<int>(state_.differences.size());
    // Wraps from the last difference to the first.
    if (count > 0) chooseDifference((state_.difference + 1) % count);
}

void SongForm::previousDifference() {
    const int count = static_cast<int>(state_.differences.size());
    // At the first difference, or before any is chosen, wraps to the last.
    if (count > 0) chooseDifference(state_.difference <= 0 ? count - 1 : state_.difference - 1);
}

void SongForm::showFound(const FoundPlace& place) {
    using Kind = FoundPlace::Kind;
    // A slot found in another entry first chooses that entry, so the slot row belongs to the right
    // pattern.
    if (place.kind == Kind::entry || (place.kind == Kind::slot && state_.entry != place.entry)) chooseEntry(place.entry);
    if (place.kind == Kind::slot) chooseSlot(place.slot - 1);
    if (place.kind == Kind::event) chooseEvent(place.row);
    if (place.kind == Kind::textBlock) {
        // Blocks are counted from 1 after the arrangement: with blocks starting at P and L bytes
        // long, block 2 at 5 starts at P + L + 5.
        const std::int64_t first = layout::textBlockPos(song()->song().arrangeCount()) +
                                   std::int64_t{layout::textBlockLength} * (place.block - 1) + place.at;
        // The mark is cut at the block's end: a 10-byte query found 4 bytes before the end marks 4
        // bytes.
        const auto length = std::min<std::int64_t>(static_cast<std::int64_t>(state_.query.size()), layout::textBlockLength - place.at);
        showPageMarking(first, first + length - 1);
    }
}

}  // namespace son
