// The panes: the splitters between them, their layout in the room the window gives, and the
// window fitted to the screen it starts on.
#include "app/qt/main_window.h"

#include <QListView>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "app/qt/display_text.h"
#include "app/qt/splitter_handle.h"
#include "app/qt/window_layout.h"

namespace son::qt {
namespace {

Axis axisOf(std::string_view line) {
    const auto found = std::find_if(std::begin(splitLines), std::end(splitLines),
                                    [line](const SplitLine& split) { return split.key == line; });
    return found == std::end(splitLines) ? Axis::across : found->axis;
}

// The pattern's info list shows two rows: the upbeat and the pattern's transpose.
constexpr int patternInfoRows = 2;

}  // namespace

// Each handle moves its line as far as the panes' minimums allow; a double click puts it back.
void MainWindow::buildSplitters() {
    for (const HandlePlace& place : handlePlaces) {
        SplitterHandle* handle = makeSplitter(axisOf(place.line), place.line);
        handle->setObjectName(place.name);
        handles_.push_back(handle);
    }
    besideHandle_ = makeSplitter(Axis::across, besideLine);
    besideHandle_->setObjectName("besideSplitter");
}

SplitterHandle* MainWindow::makeSplitter(Axis axis, const char* line) {
    auto* handle = new SplitterHandle(axis, designArea_);
    handle->setToolTip(plainToolTip("Drag to share the room between the panes; double-click to put it back"));
    handle->onPress = [this] { movesAtPress_ = fittedMoves(designArea_->size(), lineMoves_, mapRoom_); };
    handle->onDrag = [this, line](int pixels) {
        const auto from = movesAtPress_.find(line);
        const int start = from == movesAtPress_.end() ? 0 : from->second;
        lineMoves_ = withLineMoved(designArea_->size(), movesAtPress_, line, start + pixels, mapRoom_);
        layOutControls();
    };
    handle->onReset = [this, line] {
        lineMoves_.erase(line);
        layOutControls();
    };
    return handle;
}

CaptionRoom MainWindow::captionRoom() const {
    const auto widthOf = [this](std::size_t place) { return placed_[place].second->sizeHint().width(); };
    const auto* info = qobject_cast<const QListView*>(placed_[placeIndex("patternInfoList")].second);
    const int row = std::max(info->fontMetrics().height(), info->sizeHintForRow(0));
    return {widthOf(placeIndex("previousPageButton")), widthOf(placeIndex("nextPageButton")),
            widthOf(placeIndex("noteOffCheck")), patternInfoRows * row + 2 * info->frameWidth()};
}

void MainWindow::layOutControls() {
    const QSize area = designArea_->size();
    PaneLayout layout = layOutPanes(area, fittedMoves(area, lineMoves_, mapRoom_));
    fitCaptions(layout, captionRoom(), mapRoom_);
    for (std::size_t n = 0; n < placed_.size(); ++n) placed_[n].second->setGeometry(layout.controls[n]);
    for (std::size_t n = 0; n < handles_.size(); ++n) {
        handles_[n]->setGeometry(layout.handles[n]);
        handles_[n]->setVisible(!layout.handles[n].isEmpty());
    }
    besideHandle_->setGeometry(layout.besideHandle);
    besideHandle_->setVisible(layout.wide);
}

void MainWindow::fitToScreen(const QRect& available) {
    const QSize whole = designedAreaSize() + QSize(0, statusBar_->sizeHint().height() + menuBar_->sizeHint().height());
    const bool fits = available.width() >= whole.width() && available.height() >= whole.height();
    setMinimumSize(whole.boundedTo(QSize(320, 240)));
    if (fits) {
        maximizeOnShow_ = false;
        setWindowState(windowState() & ~Qt::WindowMaximized);
        resize(whole);
        layout()->activate();
        return;
    }
    // As large as the screen allows, frame and panels included, which only the window manager
    // knows: a maximized window, whose designed area scrolls.
    resize(whole.boundedTo(available.size()));
    layout()->activate();
    // A window not shown yet is maximized as it is shown, so that no later change of mind races
    // with the window system.
    if (isVisible()) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        maximizeOnShow_ = true;
    }
}

}  // namespace son::qt
