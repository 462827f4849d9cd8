// The roll's painting: the notes and their lines, the ruler, the keyboard and the legend, each
// in its fixed place over the scrolled picture.
#include "app/qt/piano_roll_widget.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <vector>

#include "app/qt/display_text.h"
#include "app/qt/ground.h"

namespace son::qt {
namespace {

using roll::rulerHeight;

// Pixels between the column's edge, the swatch and the text: with a 10-pixel swatch, the swatch
// starts 4 pixels into the column and the text 18.
constexpr int legendPadding = 4;
// A note's outline, darker than its fill (in percent, as QColor::darker takes it).
constexpr int outlineDarker = 133;

// Slot 0 leaves the slot out. Slot 2, track 5 named "Bass" reads "slot 2, track 5: Bass"; the name
// passes through displayText with LineEnds::none first.
QString legendText(const roll::LegendEntry& entry) {
    const QString track = QString("track %1: ").arg(entry.track) + displayText(entry.name, LineEnds::none);
    return entry.slot == 0 ? track : QString("slot %1, ").arg(entry.slot) + track;
}

}  // namespace

// The legend's column: as wide as its longest line, at most a third of the view.
int PianoRollWidget::legendWidthOf(const roll::Content& content, const QFontMetrics& metrics, int viewportWidth) {
    // No tracks means no legend column at all, so the notes keep the whole width.
    if (content.tracks.empty()) return 0;
    int widest = 0;
    for (const roll::ShownTrack& shown : content.tracks) {
        // An entry with a default colour is built from each shown track, so the width measured is
        // that of the very text paintLegend draws.
        widest = std::max(widest, metrics.horizontalAdvance(legendText({{}, shown.slot, shown.notes->track, shown.name})));
    }
    // The same swatch size paintLegend uses, the row's height less 4, so the swatch sits 2 pixels
    // inside its row.
    const int swatch = metrics.height() - 4;
    return std::min(widest + swatch + 4 * legendPadding, viewportWidth / 3);
}

int PianoRollWidget::legendWidth() const { return legendWidthOf(content_.content(), fontMetrics(), viewport()->width()); }

// Painted back to front: background, then the clipped and scrolled notes, then the fixed ruler,
// keyboard, corner, velocity lane and legend over them.
void PianoRollWidget::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QSizeF view = noteView();
    painter.fillRect(viewport()->rect(), qColour(colours().background));
    // The part of the scene the note area shows, past the keyboard and the ruler; paintBoxes skips
    // each note outside it.
    const QRectF visible(scenePoint({scene_.keyboard, rulerHeight}), view - QSizeF(scene_.keyboard, rulerHeight));
    painter.save();
    // The clip is set before the translation, so it stays in viewport pixels while drawing moves
    // into scene coordinates.
    painter.setClipRect(QRectF(scene_.keyboard, rulerHeight, visible.width(), visible.height()));
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    paintNotes(painter, visible);
    painter.restore();
    paintRuler(painter);
    paintKeyboard(painter);
    // The top-left corner lies outside both the ruler's clip and the keyboard's, so it is filled
    // on its own.
    painter.fillRect(QRectF(0, 0, scene_.keyboard, rulerHeight), qColour(colours().ruler));
    paintLane(painter);
    paintLegend(painter);
}

// The velocity lane, fixed under the notes: it scrolls with them sideways only.
void PianoRollWidget::paintLane(QPainter& painter) {
    const double top = noteView().height();
    const QRectF lane(0, top, noteView().width(), laneHeight());
    painter.fillRect(lane, qColour(colours().ruler));
    painter.setPen(qColour(colours().barLine));
    painter.drawLine(lane.topLeft(), lane.topRight());
    painter.setPen(qColour(colours().keyText));
    painter.drawText(QRectF(2, top, scene_.keyboard - 2, laneHeight()), Qt::AlignLeft | Qt::AlignVCenter, "Vel");
    painter.save();
    // The clip leaves out the keyboard column and the lane's top line, so the bars never cover
    // either.
    painter.setClipRect(lane.adjusted(scene_.keyboard, 1, 0, 0));
    painter.translate(-horizontalScrollBar()->value(), top);
    // The bars are laid out for a lane roll::velocityLaneHeight high; this scale stretches them to
    // the lane's actual height, and only sideways scrolling applies.
    painter.scale(1, laneHeight() / roll::velocityLaneHeight);
    for (const roll::NoteBox& note : scene_.notes) {
        const roll::Box& bar = note.velocity;
        // A bar narrower than a pixel is widened to one, so a short note's velocity still shows.
        painter.fillRect(QRectF(bar.x, bar.y, std::max(bar.width, 1.0), bar.height), qColour(note.fill));
    }
    painter.restore();
}

// In scene coordinates: the black keys' rows, the beat and bar lines, the notes.
void PianoRollWidget::paintNotes(QPainter& painter, const QRectF& visible) {
    // Black keys' rows are shaded across the scene right of the keyboard, under everything else.
    for (const roll::KeyRow& key : scene_.keys) {
        if (key.black) painter.fillRect(QRectF(scene_.keyboard, key.y, scene_.width - scene_.keyboard, zoom_.keyHeight), qColour(colours().blackKeyRow));
    }
    for (const roll::Box& band : scene_.bands) {
        painter.fillRect(QRectF(band.x, band.y, band.width, band.height), QBrush(qColour(colours().outOfRange), Qt::BDiagPattern));
    }
    painter.setPen(qColour(colours().beatLine));
    for (const double x : scene_.beats) painter.drawLine(QPointF(x, rulerHeight), QPointF(x, scene_.height));
    painter.setPen(qColour(colours().barLine));
    for (const roll::BarLine& bar : scene_.bars) painter.drawLine(QPointF(bar.x, 0), QPointF(bar.x, scene_.height));
    const roll::Mark& mark = mark_.content();
    // Notes come after the grid lines, so they lie over them; the marks come after the notes, so
    // their outlines lie on top.
    paintBoxes(painter, visible);
    for (const roll::NoteBox& note : scene_.notes) {
        if (!mark.marks(note)) continue;
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        // A 2-pixel pen around a box grown by a pixel each side frames the note without covering
        // its fill.
        painter.drawRect(QRectF(note.box.x, note.box.y, note.box.width, note.box.height).adjusted(-1, -1, 1, 1));
    }
    // The play cursor is drawn last in the scene, over the notes and marks.
    if (playTick_) {
        const double x = roll::xOfTick(scene_, *playTick_);
        painter.setPen(QPen(qColour(colours().playCursor), 2));
        painter.drawLine(QPointF(x, 0), QPointF(x, scene_.height));
    }
}

// The notes in scene order, so that a later slot lies over an earlier one. Closed notes of one
// look in a row are drawn as one batch of rectangles, filled and outlined at once: a pattern of
// many slots holds tens of thousands of them.
void PianoRollWidget::paintBoxes(QPainter& painter, const QRectF& visible) {
    std::vector<QRectF> batch;
    const auto flush = [&] {
        if (!batch.empty()) painter.drawRects(batch.data(), static_cast<int>(batch.size()));
        batch.clear();
    };
    // The fill the current pen and brush were set for; empty after an open note, so the next
    // closed note always sets them again.
    std::optional<roll::Colour> batchFill;
    for (const roll::NoteBox& note : scene_.notes) {
        const QRectF box(note.box.x, note.box.y, note.box.width, note.box.height);
        // Notes outside the visible rectangle are skipped before any colour work.
        if (!box.intersects(visible)) continue;
        const QColor fill = qColour(note.fill);
        // An open note fades from its full colour at 60% of its width to transparent at its right
        // edge. The pending batch is drawn first to keep scene order, and the batch fill is
        // cleared because the pen and brush change here.
        if (note.open) {
            flush();
            batchFill.reset();
            painter.setBrush(Qt::NoBrush);
            QLinearGradient fade(box.topLeft(), box.topRight());
            fade.setColorAt(0.6, fill);
            fade.setColorAt(1, qColour(note.fill, 0));
            painter.fillRect(box, fade);
            painter.setPen(fill.darker(outlineDarker));
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            continue;
        }
        // A new fill ends the batch: a batch holds only rectangles of one pen and brush.
        if (batchFill != note.fill) {
            flush();
            batchFill = note.fill;
            painter.setPen(fill.darker(outlineDarker));
            painter.setBrush(fill);
        }
        // Short notes close together fall on the same pixels once zoomed out: each is drawn once.
        const QRectF outline = box.adjusted(0, 0, -1, -1);
        // Only the last rectangle is compared: two notes at x 100.2 and 100.4 that both round to
        // the same pixel rectangle are drawn once, but equal rectangles apart in the list are not
        // merged.
        if (batch.empty() || batch.back().toRect() != outline.toRect()) batch.push_back(outline);
    }
    // The last batch is drawn, and the brush cleared so later drawing is not filled.
    flush();
    painter.setBrush(Qt::NoBrush);
}

void PianoRollWidget::paintRuler(QPainter& painter) {
    painter.save();
    // The ruler scrolls sideways only and is clipped right of the keyboard.
    painter.setClipRect(QRectF(scene_.keyboard, 0, noteView().width() - scene_.keyboard, rulerHeight));
    painter.translate(-horizontalScrollBar()->value(), 0);
    painter.fillRect(QRectF(scene_.keyboard, 0, scene_.width, rulerHeight), qColour(colours().ruler));
    painter.setPen(qColour(colours().keyText));
    for (const roll::BarLine& bar : scene_.bars) {
        painter.drawLine(QPointF(bar.x, 0), QPointF(bar.x, rulerHeight));
        painter.drawText(QRectF(bar.x + 2, 0, 60, rulerHeight), Qt::AlignLeft | Qt::AlignVCenter, QString::number(bar.bar));
    }
    painter.setPen(qColour(colours().barLine));
    for (const roll::BeatNumber& beat : scene_.beatNumbers) {
        painter.drawText(QRectF(beat.x + 2, 0, roll::numberedBeatWidth, rulerHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(beat.text));
    }
    painter.restore();
}

void PianoRollWidget::paintKeyboard(QPainter& painter) {
    painter.save();
    // The keyboard scrolls up and down only and is clipped under the ruler.
    painter.setClipRect(QRectF(0, rulerHeight, scene_.keyboard, viewport()->height() - rulerHeight));
    painter.translate(0, -verticalScrollBar()->value());
    QFont small = font();
    // The key names' size follows the key height, held between 6 and 10 pixels: a height of 14
    // gives 10, of 7.8 gives 7 after truncation.
    small.setPixelSize(static_cast<int>(std::clamp(zoom_.keyHeight, 6.0, 10.0)));
    painter.setFont(small);
    for (const roll::KeyRow& key : scene_.keys) {
        const QRectF row(0, key.y, scene_.keyboard, zoom_.keyHeight);
        painter.fillRect(row, qColour(key.black ? colours().blackKey : colours().whiteKey));
        painter.setPen(qColour(colours().beatLine));
        painter.drawLine(row.bottomLeft(), row.bottomRight());
        // A key without a name gets its fill and line only.
        if (key.name.empty()) continue;
        painter.setPen(qColour(key.black ? colours().blackKeyText : colours().keyText));
        painter.drawText(row.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(key.name));
    }
    painter.restore();
}

// The slots and their tracks in the column at the right, beside the notes; a line too long for
// the column ends in an ellipsis.
void PianoRollWidget::paintLegend(QPainter& painter) {
    if (scene_.legend.empty()) return;
    const QFontMetrics metrics(font());
    const int row = metrics.height();
    const int swatch = row - 4;
    const int left = noteView().width();
    const QRect column(left, 0, viewport()->width() - left, viewport()->height());
    painter.fillRect(column, qColour(colours().ruler));
    painter.setPen(qColour(colours().barLine));
    painter.drawLine(column.topLeft(), column.bottomLeft());
    // Room left for text once the swatch and three paddings are taken out.
    const int textWidth = column.width() - swatch - 3 * legendPadding;
    // Rows start a padding below the ruler and step one font height each.
    int y = static_cast<int>(rulerHeight) + legendPadding;
    for (const roll::LegendEntry& entry : scene_.legend) {
        painter.fillRect(QRect(left + legendPadding, y + 2, swatch, swatch), qColour(entry.colour));
        painter.setPen(qColour(colours().keyText));
        painter.drawText(QRect(left + 2 * legendPadding + swatch, y, textWidth, row), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(legendText(entry), Qt::ElideRight, textWidth));
        y += row;
    }
}

}  // namespace son::qt
