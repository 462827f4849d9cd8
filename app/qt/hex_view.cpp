#include "app/qt/hex_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/qt/display_text.h"
#include "app/qt/hex_view_widget.h"
#include "app/song_form.h"
#include "views/byte_inspector.h"

namespace son::qt {

HexView::HexView(const SongForm& form, PanelContext context)
    : page_(new QWidget), hex_(new HexViewWidget(form, page_)), inspector_(new QLabel(page_)) {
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
    inspector_->setObjectName("dataInspector");
    inspector_->setTextFormat(Qt::PlainText);
    inspector_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inspector_->setAccessibleName("data inspector");
    layout->addWidget(inspector_);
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
    const bool bytesChanged = watch_.changed(form.byteMap);
    if (bytesChanged || markMoved || hits || differences) hex_->refresh(markMoved);
    if (bytesChanged || markMoved) inspect(form);
    return false;
}

// The readings of the bytes at the cursor, one a line, and the field that holds them.
void HexView::inspect(const SongForm& form) {
    const std::optional<std::int64_t> at = hex_->cursor();
    const ShownFile* shown = form.shown();
    if (!at || shown == nullptr || *at > shown->length()) {
        inspector_->setText("Click a byte: what the bytes from it read as shows here.");
        return;
    }
    QString text = QString("position %1: %2").arg(*at).arg(displayText(shown->fields().nameOf(*at), LineEnds::none));
    for (const InspectorRow& row : inspectBytes(shown->bytes(), *at)) {
        text += QString("\n%1: %2").arg(QString::fromStdString(row.name), QString::fromStdString(row.value));
    }
    inspector_->setText(text);
}

void HexView::setFixedFont(const QFont& font) {
    hex_->setFont(font);
    inspector_->setFont(font);
}

}  // namespace son::qt
