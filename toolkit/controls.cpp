/*
 * Carries out the controls' state changes: each setter stores its value and bumps the revision,
 * and each click method also runs the handler. ChangeWatch remembers per reader the revision last
 * seen. PositionMarks keeps its stretches sorted, along with their longest length, so that a
 * lookup can stop early.
 */
#include "toolkit/controls.h"

#include <algorithm>
#include <stdexcept>

namespace son::tk {

bool ChangeWatch::changed(const Control& control) {
    // try_emplace stores the current revision on first sight and reports it as added, so a new
    // control reads as changed once.
    const auto [at, added] = seen_.try_emplace(&control, control.revision());
    if (!added && at->second == control.revision()) return false;
    at->second = control.revision();
    return true;
}

void ListBox::clear() { setRows({}); }

void ListBox::addItem(std::string row) {
    rows_.push_back(std::move(row));
    ++rowsRevision_;
    changed();
}

void ListBox::setRows(std::vector<std::string> rows) {
    rows_ = std::move(rows);
    listIndex_ = -1;
    ++rowsRevision_;
    changed();
}

void ListBox::select(int index) {
    // -1 clears the selection; any index past the last row throws before the state changes.
    if (index < -1 || index >= listCount()) {
        throw std::out_of_range("list index " + std::to_string(index) + " is not a row");
    }
    listIndex_ = index;
    changed();
}

void ListBox::click(int index) {
    // A click on -1 throws, although select would accept it.
    if (index < 0) throw std::out_of_range("list index " + std::to_string(index) + " is not a row");
    select(index);
    if (onClick) onClick(index);
}

void TextBox::setText(std::string text) {
    text_ = std::move(text);
    changed();
}

void Label::setCaption(std::string caption) {
    caption_ = std::move(caption);
    changed();
}

void StatusLine::show(std::string text, Kind kind) {
    text_ = std::move(text);
    kind_ = kind;
    changed();
}

void StatusLine::clear() { show({}, Kind::note); }

void StatusLine::replaceNote(std::string text) {
    // A warning or error is left as it is.
    if (kind_ == Kind::note) show(std::move(text), Kind::note);
}

void PositionMark::mark(std::int64_t first, std::int64_t last) {
    marked_ = true;
    first_ = first;
    last_ = last;
    changed();
}

void PositionMark::clear() {
    marked_ = false;
    changed();
}

bool PositionMarks::marks(std::int64_t position) const {
    // The stretches that start at or before the position and no longer ago than the longest.
    auto at = std::upper_bound(stretches_.begin(), stretches_.end(), position,
                               [](std::int64_t p, const Stretch& s) { return p < s.first; });
    while (at != stretches_.begin()) {
        --at;
        if (position - at->first >= longest_) return false;
        if (position <= at->last) return true;
    }
    return false;
}

void PositionMarks::mark(std::vector<Stretch> stretches) {
    // Stable, so stretches with equal first positions keep their given order.
    std::stable_sort(stretches.begin(), stretches.end(), [](const Stretch& a, const Stretch& b) { return a.first < b.first; });
    longest_ = 0;
    for (const Stretch& s : stretches) longest_ = std::max(longest_, s.last - s.first + 1);
    stretches_ = std::move(stretches);
    changed();
}

void PositionMarks::clear() {
    stretches_.clear();
    longest_ = 0;
    changed();
}

void PushButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    changed();
}

void PushButton::click() {
    if (enabled_ && onClick) onClick();
}

void CheckBox::click() {
    // Any value other than 1 becomes 1.
    setValue(value_ == 1 ? 0 : 1);
    if (onClick) onClick(value_ == 1);
}

void CheckBox::setValue(int value) {
    value_ = value;
    changed();
}

}  // namespace son::tk
