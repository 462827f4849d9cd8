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
    query_ = text;
    lastFound_.reset();
    search_ = Search::views;
    stepFound(1);
}

void SongForm::findNext() {
    if (search_ == Search::bytes && !hits_.empty()) return showHit((hitIndex_ + 1) % hits_.size());
    if (search_ == Search::views) stepFound(1);
}

void SongForm::findPrevious() {
    if (search_ == Search::bytes && !hits_.empty()) return showHit((hitIndex_ + hits_.size() - 1) % hits_.size());
    if (search_ == Search::views) stepFound(-1);
}

// The place after (step 1) or before (-1) the last one found, round from the ends.
void SongForm::stepFound(int step) {
    if (!song_ || query_.empty()) return;
    const std::vector<FoundPlace> found = findInSong(*song_, eventList.rows(), query_);
    const std::string quoted = "\"" + shownUtf8(query_, LineEnds::none) + "\"";
    if (found.empty()) {
        return statusLine.show(quoted + " is in no arrangement row, pattern or track name, listed event or text block",
                               tk::StatusLine::Kind::note);
    }
    auto next = found.begin();
    if (lastFound_ && step > 0) {
        next = std::find_if(found.begin(), found.end(), [&](const FoundPlace& place) { return place.key() > lastFound_->key(); });
        if (next == found.end()) next = found.begin();
    } else if (step < 0) {
        const auto before = std::find_if(found.rbegin(), found.rend(), [&](const FoundPlace& place) {
            return !lastFound_ || place.key() < lastFound_->key();
        });
        next = before == found.rend() ? std::prev(found.end()) : std::prev(before.base());
    }
    lastFound_ = *next;
    showFound(*next);
    statusLine.show(quoted + ": " + std::to_string(next - found.begin() + 1) + " of " + std::to_string(found.size()) +
                        ", " + placeWords(*next, *song_),
                    tk::StatusLine::Kind::note);
}

void SongForm::findInBytes(const std::string& pattern, bool hex) {
    if (std::unique_ptr<FormJob> job = findInBytesJob(pattern, hex)) job->runHere(*this);
}

std::unique_ptr<FormJob> SongForm::findInBytesJob(const std::string& pattern, bool hex) {
    const FieldMap* fields = shownFields();
    if (fields == nullptr) {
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
    const std::string query = hex ? hexCopy(*bytes) : "\"" + shownUtf8(pattern, LineEnds::none) + "\"";
    return byteSearchJob({keepShown(), shownBytes(), song_ ? &song_->tables() : nullptr, fields}, pattern, bytes, query);
}

void SongForm::takeByteHits(std::vector<Hit> hits, std::string query) {
    search_ = Search::bytes;
    hits_ = std::move(hits);
    hitQuery_ = std::move(query);
    std::vector<tk::PositionMarks::Stretch> stretches;
    stretches.reserve(hits_.size());
    for (const Hit& hit : hits_) stretches.push_back({hit.at.position, hit.at.position + hit.at.length - 1});
    hitMarks.mark(std::move(stretches));
    if (hits_.empty()) return statusLine.show(hitQuery_ + " is nowhere in the file", tk::StatusLine::Kind::note);
    // The first hit from the map's start on, else the first of all.
    const auto from = std::find_if(hits_.begin(), hits_.end(), [&](const Hit& h) { return h.at.position >= byteMap.content().start(); });
    showHit(from == hits_.end() ? 0 : static_cast<std::size_t>(from - hits_.begin()));
}

void SongForm::showHit(std::size_t index) {
    hitIndex_ = index;
    const Hit& hit = hits_[index];
    showPageMarking(hit.at.position, hit.at.position + hit.at.length - 1);
    statusLine.show(hitQuery_ + ": " + std::to_string(index + 1) + " of " + std::to_string(hits_.size()) + ", " +
                        positionText(hit.at.position) + ": " + shownFields()->nameOf(hit.at.position) + " (" +
                        hitKindWords(hit.kind) + ")",
                    tk::StatusLine::Kind::note);
}

void SongForm::compareWith(const std::string& path) {
    if (std::unique_ptr<FormJob> job = compareJob(path)) job->runHere(*this);
}

std::unique_ptr<FormJob> SongForm::compareJob(const std::string& path) {
    if (!shownFields()) {
        statusLine.show("no file is shown to compare", tk::StatusLine::Kind::note);
        return nullptr;
    }
    const SongShape& shape = song_ ? song_->song().shape() : raw_->shape();
    return comparisonJob({keepShown(), shownBytes(), song_ ? &song_->tables() : nullptr, shownFields()}, shape, path);
}

void SongForm::takeDifferences(std::vector<Difference> differences, const std::string& path, const std::string& broken) {
    differences_ = std::move(differences);
    std::vector<std::string> rows;
    std::vector<tk::PositionMarks::Stretch> stretches;
    for (const Difference& d : differences_) {
        rows.push_back(differenceText(d));
        if (d.first) stretches.push_back({d.first->range.first, d.first->range.last});
    }
    differenceList.setRows(std::move(rows));
    differenceMarks.mark(std::move(stretches));
    const std::string against = quotedName(path);
    if (differences_.empty()) return statusLine.show("the file holds the same as " + against + broken, tk::StatusLine::Kind::note);
    statusLine.show(std::to_string(differences_.size()) + (differences_.size() == 1 ? " difference" : " differences") + " from " +
                        against + broken + "; F6 goes to the next",
                    tk::StatusLine::Kind::note);
}

std::shared_ptr<const void> SongForm::keepShown() const {
    if (song_) return song_;
    return raw_;
}

// A difference's bytes in this file marked; one this file lacks says so.
void SongForm::onDifferenceClicked() {
    const int row = differenceList.listIndex();
    if (row < 0 || row >= static_cast<int>(differences_.size())) return;
    const Difference& d = differences_[static_cast<std::size_t>(row)];
    if (d.first) showPageMarking(d.first->range.first, d.first->range.last);
    statusLine.show(std::to_string(row + 1) + " of " + std::to_string(differences_.size()) + ": " + differenceText(d),
                    tk::StatusLine::Kind::note);
}

void SongForm::nextDifference() {
    const int count = differenceList.listCount();
    if (count > 0) differenceList.setListIndex((differenceList.listIndex() + 1) % count);
}

void SongForm::previousDifference() {
    const int count = differenceList.listCount();
    if (count > 0) differenceList.setListIndex(differenceList.listIndex() <= 0 ? count - 1 : differenceList.listIndex() - 1);
}

void SongForm::clearDifferences() {
    differences_.clear();
    differenceList.setRows({});
    differenceMarks.clear();
}

void SongForm::clearHits() {
    hits_.clear();
    hitMarks.clear();
    if (search_ == Search::bytes) search_ = Search::none;
}

void SongForm::showFound(const FoundPlace& place) {
    using Kind = FoundPlace::Kind;
    if (place.kind == Kind::entry || (place.kind == Kind::slot && arrangementList.listIndex() != place.entry)) {
        arrangementList.setListIndex(place.entry);
    }
    if (place.kind == Kind::slot) slotList.setListIndex(place.slot - 1);
    if (place.kind == Kind::event) eventList.setListIndex(place.row);
    if (place.kind == Kind::textBlock) {
        const std::int64_t first = layout::textBlockPos(song_->song().arrangeCount()) +
                                   std::int64_t{layout::textBlockLength} * (place.block - 1) + place.at;
        const auto length = std::min<std::int64_t>(static_cast<std::int64_t>(query_.size()), layout::textBlockLength - place.at);
        showPageMarking(first, first + length - 1);
    }
}

}  // namespace son
