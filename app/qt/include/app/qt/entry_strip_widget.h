// The strip over the Song view's roll: a block for each arrangement entry that sounds, from its
// start to where it stops, along the roll's time axis as the roll scrolls and zooms; the chosen
// entry's block highlighted, the play cursor through it, the loop's bars shaded. The pointer on a
// block names the entry; a click chooses it; a drag across bars chooses them as the loop.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "views/song_roll.h"

namespace son::qt {

class PianoRollWidget;

class EntryStripWidget : public QWidget {
    Q_OBJECT

public:
    // blocksOf lays out the blocks over a scene of the roll below.
    EntryStripWidget(const PianoRollWidget& roll, std::function<std::vector<roll::EntryBlock>(const roll::Scene&)> blocksOf,
                     QWidget* parent = nullptr);

    // The blocks anew (another song, or another count of lanes).
    void refresh();
    // The page's height: the strip takes at most a quarter of it, its lanes thinner where they
    // must be, so that the notes keep their room.
    void fitTo(int pageHeight);
    void setChosen(int entry);
    void setPlayTick(std::optional<std::int32_t> tick);
    // The bars Play the Song repeats, in song ticks; none.
    using Loop = std::pair<std::int32_t, std::int32_t>;
    void setLoop(std::optional<Loop> loop);

    // The blocks as last painted, and where a block stands in the strip.
    [[nodiscard]] const std::vector<roll::EntryBlock>& blocks() const { return blocks_; }
    [[nodiscard]] QRectF placed(const roll::EntryBlock& block) const;
    [[nodiscard]] int chosen() const { return chosen_; }

    std::function<void(int entry)> onChoose;
    // A drag across the strip chose the bars between two ticks; a click off every block, none.
    std::function<void(std::int32_t from, std::int32_t to)> onLoop;
    std::function<void()> onPlayOn;
    // The pointer moved onto a block, or off every block (nullptr).
    std::function<void(const roll::EntryBlock* block)> onHover;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] double viewportLeft() const;
    [[nodiscard]] double stripX(double sceneX) const;
    [[nodiscard]] std::int32_t tickAt(double x) const;
    [[nodiscard]] const roll::EntryBlock* blockAt(QPointF point) const;

    const PianoRollWidget& roll_;
    std::function<std::vector<roll::EntryBlock>(const roll::Scene&)> blocksOf_;
    std::vector<roll::EntryBlock> blocks_;
    int pageHeight_ = 0;
    double laneScale_ = 1;  // the lanes' height against their natural one
    int chosen_ = -1;
    int hovered_ = -1;
    std::optional<std::int32_t> playTick_;
    std::optional<Loop> loop_;
    // A press of the button, and the drag from it once it moved far enough.
    std::optional<double> pressX_;
    std::optional<Loop> dragged_;
};

}  // namespace son::qt
