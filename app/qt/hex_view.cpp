#include "app/qt/hex_view.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "app/qt/display_text.h"
#include "app/qt/hex_view_widget.h"
#include "app/song_form.h"

namespace son::qt {

HexView::HexView(const SongForm& form, PanelContext context) : page_(new QWidget), hex_(new HexViewWidget(form, page_)) {
    page_->setObjectName("hexPage");
    auto* whole = new QCheckBox("Whole file", page_);
    whole->setObjectName("wholeFileCheck");
    whole->setToolTip(plainToolTip("Show the whole file in one scroll, not only the map's kilobyte"));
    whole->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(page_);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(whole);
    layout->addWidget(hex_, 1);
    page_->setFocusProxy(hex_);
    QObject::connect(whole, &QCheckBox::toggled, hex_, &HexViewWidget::setWholeFile);
    QObject::connect(hex_, &HexViewWidget::wholeFileChanged, whole, &QCheckBox::setChecked);

    hex_->onHover = [&form, context](std::optional<std::int64_t> position) {
        context.readout(position ? form.positionReadout(*position) : std::string());
        context.hoverByte(position);
    };
    hex_->onActivate = [forward = context.forward](std::int64_t position) {
        forward([=](SongForm& f) { f.showRowOf(position); });
    };
    hex_->onSelect = [forward = context.forward](std::int64_t first, std::int64_t last, std::int64_t at) {
        forward([=](SongForm& f) { f.markBytes(first, last, at); });
    };
}

QWidget* HexView::widget() { return page_; }

// The bytes, the mark and the marks of hits and differences: a mark that moved is scrolled to.
bool HexView::sync(const SongForm& form) {
    const bool markMoved = watch_.changed(form.byteMark);
    const bool hits = watch_.changed(form.hitMarks);
    const bool differences = watch_.changed(form.differenceMarks);
    if (watch_.changed(form.byteMap) || markMoved || hits || differences) hex_->refresh(markMoved);
    return false;
}

void HexView::setFixedFont(const QFont& font) { hex_->setFont(font); }

}  // namespace son::qt
