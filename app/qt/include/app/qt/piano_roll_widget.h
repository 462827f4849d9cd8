// The piano roll of the side panel: paints the form's roll as the views lay it out, the keyboard
// fixed at the left and the ruler at the top while the notes scroll between them, and a legend
// naming the slots in a column of its own at the right, beside the notes and never over them.
// Fitted (as it opens a new content, or by Fit to Window), it fits its room again whenever the
// room changes, until the user zooms. The pointer on a note reports it, a click chooses it; Ctrl with the wheel
// zooms time, Ctrl+Shift pitch, Shift scrolls sideways.
#pragma once

#include <QAbstractScrollArea>
#include <QFontMetrics>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "toolkit/picture.h"
#include "text/field_text.h"
#include "views/piano_roll.h"

namespace son::qt {

class PianoRollWidget : public QAbstractScrollArea {
    Q_OBJECT

public:
    PianoRollWidget(const tk::Picture<roll::Content>& content, const tk::Picture<roll::Mark>& mark,
                    QWidget* parent = nullptr);

    // A new content: laid out fitted to the view (within bounds that keep it readable), from its
    // start; the same parts in another focus keep the zoom and the place.
    void refreshContent();
    // The content fitted as it opens, whatever it held before.
    void fitAsOpened();
    // A new mark: outlined, and scrolled into view.
    void refreshMark();
    // A notch in (+1) or out (-1), about the middle of the view.
    void zoomTime(int steps);
    void zoomPitch(int steps);
    void fitToWindow();
    // The play cursor at a tick of the song, kept in view; none to take it away.
    void setPlayTick(std::optional<std::int32_t> tick);
    [[nodiscard]] std::optional<std::int32_t> playTick() const { return playTick_; }

    // What a content laid out elsewhere (off the event thread) needs of the roll as it stands: its
    // parts, its zoom, its viewport and the font its legend is measured in.
    struct Standing {
        std::vector<roll::PartKey> parts;
        roll::Zoom zoom;
        QSize viewport;
        QFontMetrics metrics;
    };
    [[nodiscard]] Standing standing() const { return {parts_, zoom_, viewport()->size(), fontMetrics()}; }
    // The zoom a new content is laid out at: the same parts keep the zoom, others open fitted.
    [[nodiscard]] static roll::Zoom zoomFor(const roll::Content& content, const Standing& standing);
    // A scene laid out elsewhere, at zoomFor's zoom, for the content the roll now shows.
    void takeScene(roll::Scene scene);

    [[nodiscard]] const roll::Scene& scene() const { return scene_; }
    // The viewport's part the notes, the ruler and the keyboard show in: all but the legend's
    // column and the velocity lane under them.
    [[nodiscard]] QSize noteView() const;
    // Where a point of the picture shows in the viewport, and the reverse.
    [[nodiscard]] QPointF viewportPoint(QPointF scenePoint) const;
    [[nodiscard]] QPointF scenePoint(QPointF viewportPoint) const;

    // The pointer moved onto a note, or off every note (nullptr).
    std::function<void(const roll::NoteBox* note)> onHover;
    std::function<void(const roll::NoteBox& note)> onChoose;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void layOut(roll::Zoom zoom, QPointF keptScenePoint, QPointF atViewportPoint);
    void updateScrollBars();
    void fitNewContent();
    [[nodiscard]] int legendWidth() const;
    [[nodiscard]] int laneHeight() const;
    // The legend's width for a content, and the notes' room it leaves in a viewport.
    [[nodiscard]] static int legendWidthOf(const roll::Content& content, const QFontMetrics& metrics, int viewportWidth);
    [[nodiscard]] static QSize noteViewOf(const roll::Content& content, const QFontMetrics& metrics, QSize viewport);
    [[nodiscard]] const roll::Paint& colours() const { return *paint_; }
    void paintNotes(QPainter& painter, const QRectF& visible);
    void paintBoxes(QPainter& painter, const QRectF& visible);
    void paintRuler(QPainter& painter);
    void paintKeyboard(QPainter& painter);
    void paintLegend(QPainter& painter);
    void paintLane(QPainter& painter);
    [[nodiscard]] const roll::NoteBox* noteUnder(QPoint viewportPoint) const;

    const tk::Picture<roll::Content>& content_;
    const tk::Picture<roll::Mark>& mark_;
    roll::Scene scene_;
    roll::Zoom zoom_;
    bool fitPending_ = false;
    bool relayoutPending_ = false;  // a new focus came while the roll was hidden
    // The parts of the content laid out last: a new content of the same parts keeps the zoom.
    std::vector<roll::PartKey> parts_;
    // How the roll was last fitted to its room; none once the user zooms.
    enum class Fit { none, opening, whole };
    Fit fit_ = Fit::none;
    const roll::NoteBox* hovered_ = nullptr;
    std::optional<std::int32_t> playTick_;
    // The colours for the palette's ground, found again when the palette changes.
    const roll::Paint* paint_ = &roll::lightPaint;
};

}  // namespace son::qt
