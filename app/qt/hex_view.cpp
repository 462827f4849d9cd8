#include "app/qt/hex_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <functional>

#include "app/qt/display_text.h"
#include "app/qt/hex_view_widget.h"
#include "app/song_form.h"
#include "views/byte_inspector.h"

namespace son::qt {
namespace {

// The page shows the inspector only where it leaves the rows room of their own: a page as short
// as the side panel's at the window's opening size keeps its height for the rows.
class HexPage : public QWidget {
public:
    std::function<void()> onResize;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (onResize) onResize();
    }
};

}  // namespace

HexView::HexView(const SongForm& form, PanelContext context)
    : page_(new HexPage), hex_(new HexViewWidget(form, page_)), inspector_(new QLabel(page_)) {
    page_->setObjectName("hexPage");
    auto* whole = whole_ = new QCheckBox("Whole file", page_);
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
    // Its lines never widen the panel: a line longer than the page is cut.
    inspector_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(inspector_);
    static_cast<HexPage*>(page_)->onResize = [this] { fitInspector(); };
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

// The inspector where the rows keep at least as many lines as it takes.
void HexView::fitInspector() {
    const int lines = static_cast<int>(inspector_->text().count('\n')) + 1;
    const int inspectorHeight = lines * inspector_->fontMetrics().lineSpacing();
    // Besides the rows and the inspector, the page holds the switch over them, the rows' frame and
    // scroll bar, and the layout's gaps.
    const QMargins margins = page_->layout()->contentsMargins();
    const int others = whole_->sizeHint().height() + hex_->horizontalScrollBar()->sizeHint().height() + 2 * hex_->frameWidth() +
                       2 * page_->layout()->spacing() + margins.top() + margins.bottom();
    inspector_->setVisible(page_->height() - others >= 2 * inspectorHeight);
}

// The readings of the bytes at the cursor, one a line, and the field that holds them.
void HexView::inspect(const SongForm& form) {
    const std::optional<std::int64_t> at = hex_->cursor();
    const ShownFile* shown = form.shown();
    if (!at || shown == nullptr || *at > shown->length()) {
        inspector_->setText("Click a byte: what the bytes from it read as shows here.");
        return fitInspector();
    }
    QString text = QString("position %1: %2").arg(*at).arg(displayText(shown->fields().nameOf(*at), LineEnds::none));
    for (const InspectorRow& row : inspectBytes(shown->bytes(), *at)) {
        text += QString("\n%1: %2").arg(QString::fromStdString(row.name), QString::fromStdString(row.value));
    }
    inspector_->setText(text);
    fitInspector();
}

void HexView::setFixedFont(const QFont& font) {
    hex_->setFont(font);
    inspector_->setFont(font);
}

}  // namespace son::qt
