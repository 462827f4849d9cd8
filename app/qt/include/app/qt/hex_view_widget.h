// The hex view: the bytes as a hex tool shows them, rows of sixteen with the offset of each row,
// the bytes in hex and their characters, in the byte map's class colours. It shows the map's
// kilobyte, or the whole file in one scroll. Its selection is the map's mark: a record marked
// in the map is selected here, and what is selected here is marked there. A cursor moves by
// mouse and keys, Shift extends the selection from where it began, and only the rows in view
// are drawn, so the whole of the largest song scrolls as fast as one kilobyte.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QStaticText>

#include <array>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "app/song_form.h"
#include "views/colours.h"
#include "views/hex_rows.h"

namespace son::qt {

class HexViewWidget : public QAbstractScrollArea {
    Q_OBJECT

public:
    HexViewWidget(const SongForm& form, QWidget* parent = nullptr);

    // The bytes or the mark changed: drawn anew, and a mark that moved is scrolled into view.
    void refresh(bool markMoved);
    void setWholeFile(bool whole);
    [[nodiscard]] bool wholeFile() const { return whole_; }
    // The byte the pointer is on in another view, framed here too; none for no byte.
    void setLinkedHover(std::optional<std::int64_t> position);

    // The file position under a point of the viewport, if a byte's hex or character is there,
    // and where a byte's hex digits stand in the viewport.
    [[nodiscard]] std::optional<std::int64_t> positionAt(QPoint point) const;
    [[nodiscard]] QRect hexRect(std::int64_t position) const;
    [[nodiscard]] std::optional<std::int64_t> cursor() const { return cursor_; }
    // The bytes selected: the map's mark, as far as the file holds it.
    [[nodiscard]] std::span<const std::uint8_t> selection() const;

    // The pointer moved onto a byte, or off every byte.
    std::function<void(std::optional<std::int64_t> position)> onHover;
    // A double-click on a byte.
    std::function<void(std::int64_t position)> onActivate;
    // The selection moved: first..last, with the cursor at `at`.
    std::function<void(std::int64_t first, std::int64_t last, std::int64_t at)> onSelect;

Q_SIGNALS:
    void wholeFileChanged(bool whole);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The positions the view shows, both ends included; first > last for none.
    struct Shown {
        std::int64_t first = 1;
        std::int64_t last = 0;
        // The position at the first row's offset: rows start on multiples of sixteen, so the
        // first row may begin before the first byte shown.
        [[nodiscard]] std::int64_t base() const { return first - (first - 1) % hexRowBytes; }
    };
    [[nodiscard]] Shown shown() const;
    [[nodiscard]] int rowCount() const;
    [[nodiscard]] int rowsInView() const;
    [[nodiscard]] double advance() const;
    [[nodiscard]] double lineHeight() const;
    void updateScrollBars();
    void ensureVisible(std::int64_t position);
    void moveCursor(std::int64_t to, bool extend);
    // The selection onto the clipboard in one of the forms the menu offers.
    void copySelection(std::string (*form)(std::span<const std::uint8_t>));
    // A byte's hex pair and its character, laid out once for the font: 512 texts at most,
    // whatever the file holds.
    enum class ByteForm { hex, glyph };
    [[nodiscard]] const QStaticText& byteText(std::uint8_t b, ByteForm form);
    [[nodiscard]] std::optional<Rgb> backgroundAt(std::int64_t position, const ViewShades& shades) const;

    const SongForm& form_;
    bool whole_ = false;
    std::optional<std::int64_t> cursor_;
    std::optional<std::int64_t> anchor_;
    std::optional<std::int64_t> hovered_;
    std::optional<std::int64_t> linkedHover_;
    std::array<std::optional<QStaticText>, 256> hexTexts_;
    std::array<std::optional<QStaticText>, 256> glyphTexts_;
};

}  // namespace son::qt
