// The window's controls as plain state and operations, with no window system behind them. The
// form's handlers drive them, the tests and sondump read them, and the Qt window renders them.
// Every control counts its changes, so a renderer can tell what to bring up to date.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace son::tk {

using Handler = std::function<void()>;

class Control {
public:
    // Goes up by one on every change a renderer has to show.
    [[nodiscard]] std::uint64_t revision() const { return revision_; }

protected:
    void changed() { ++revision_; }

private:
    std::uint64_t revision_ = 0;
};

// What one reader has seen of the controls' changes. A control's revision is only read, never
// taken: each reader keeps its own watch, so that two readers of one control (a list and the
// hint drawn over it from the same label) never take each other's updates.
class ChangeWatch {
public:
    // Whether the control changed since this watch last asked of it; true the first time.
    [[nodiscard]] bool changed(const Control& control);

private:
    std::map<const Control*, std::uint64_t> seen_;
};

// Rows in the order they were added, counted from 0; one row selected at a time.
class ListBox : public Control {
public:
    void clear();
    void addItem(std::string row);
    // All rows at once, none selected: the same as clear() and an addItem() for each row.
    void setRows(std::vector<std::string> rows);
    [[nodiscard]] int listCount() const { return static_cast<int>(rows_.size()); }
    // Goes up when the rows change, not when only the selection does: a renderer that shows
    // thousands of rows builds them anew only then.
    [[nodiscard]] std::uint64_t rowsRevision() const { return rowsRevision_; }
    [[nodiscard]] const std::string& list(int index) const { return rows_.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] const std::vector<std::string>& rows() const { return rows_; }

    // -1 while no row is selected.
    [[nodiscard]] int listIndex() const { return listIndex_; }
    // Shows a row (0..listCount-1) selected, or none (-1), as the program chose it: no handler
    // runs, so showing a choice never sets off another.
    void select(int index);
    // The user chose a row: it is selected and the click handler told which, before this returns.
    void click(int index);

    std::function<void(int row)> onClick;

private:
    std::vector<std::string> rows_;
    int listIndex_ = -1;
    std::uint64_t rowsRevision_ = 0;
};

// A text box; a multi-line one ends its lines with CR LF.
class TextBox : public Control {
public:
    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string text);

private:
    std::string text_;
};

// A label keeps its caption whole, also what its box does not show; CR starts a new line.
class Label : public Control {
public:
    explicit Label(std::string caption = {}) : caption_(std::move(caption)) {}
    [[nodiscard]] const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

private:
    std::string caption_;
};

// One line of news for the user: what a click could not show (a note), or a file that was
// refused or an action that failed (an error). It stays until something replaces or clears it.
class StatusLine : public Control {
public:
    // A note says what a click could not show; a warning, what a song that loads may lack; an
    // error, what could not be done at all.
    enum class Kind { note, warning, error };
    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] Kind kind() const { return kind_; }
    void show(std::string text, Kind kind);
    void clear();
    // A note where a note shows (or nothing): a warning or an error stays until show() or clear()
    // replaces it. An empty text clears the note.
    void replaceNote(std::string text);

private:
    std::string text_;
    Kind kind_ = Kind::note;
};

// The stretch of file positions a view marks, both ends included, or none.
class PositionMark : public Control {
public:
    [[nodiscard]] bool marks(std::int64_t position) const { return marked_ && position >= first_ && position <= last_; }
    [[nodiscard]] bool marked() const { return marked_; }
    [[nodiscard]] std::int64_t first() const { return first_; }
    [[nodiscard]] std::int64_t last() const { return last_; }
    void mark(std::int64_t first, std::int64_t last);
    void clear();

private:
    bool marked_ = false;
    std::int64_t first_ = 0;
    std::int64_t last_ = 0;
};

// Many stretches of file positions a view marks at once, as search hits are: each of first..last,
// in order of their first positions.
class PositionMarks : public Control {
public:
    struct Stretch {
        std::int64_t first;
        std::int64_t last;
    };
    [[nodiscard]] bool marks(std::int64_t position) const;
    [[nodiscard]] const std::vector<Stretch>& stretches() const { return stretches_; }
    void mark(std::vector<Stretch> stretches);
    void clear();

private:
    std::vector<Stretch> stretches_;
    std::int64_t longest_ = 0;  // the length of the longest stretch, which bounds a look back
};

class PushButton : public Control {
public:
    explicit PushButton(std::string caption) : caption_(std::move(caption)) {}
    [[nodiscard]] const std::string& caption() const { return caption_; }
    [[nodiscard]] bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // A disabled button raises no click.
    void click();

    Handler onClick;

private:
    std::string caption_;
    bool enabled_ = false;
};

class CheckBox : public Control {
public:
    CheckBox(std::string caption, int value) : caption_(std::move(caption)), value_(value) {}
    [[nodiscard]] const std::string& caption() const { return caption_; }
    // 1 when ticked, 0 when not.
    [[nodiscard]] int value() const { return value_; }
    // The user flipped the tick; the handler is told the new value.
    void click();
    // Shows a value the program set (1 ticked, 0 not); no handler runs.
    void setValue(int value);

    std::function<void(bool ticked)> onClick;

private:
    std::string caption_;
    int value_;
};

}  // namespace son::tk
