// The window's widgets, built for the form's controls and placed where the layout puts them.
#include "app/qt/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "app/qt/background_work.h"
#include "app/qt/catalog_view.h"
#include "app/qt/folder_exporter.h"
#include "app/qt/byte_map_widget.h"
#include "app/qt/copy_menus.h"
#include "app/qt/differences_view.h"
#include "app/qt/display_text.h"
#include "app/qt/elided_label.h"
#include "app/qt/folder_row_delegate.h"
#include "app/qt/fonts.h"
#include "app/qt/help_view.h"
#include "app/qt/hex_view.h"
#include "app/qt/hinted_list_view.h"
#include "app/qt/piano_roll_view.h"
#include "app/qt/song_view.h"
#include "app/qt/rows_model.h"
#include "app/qt/view_places.h"
#include "app/qt/window_layout.h"
#include "views/byte_map.h"

namespace son::qt {
namespace {

// A caption that does not fit is cut between words and ends in "…"; the tooltip is whole.
QLabel* makeLabel(bool border, QWidget* parent) {
    auto* label = new ElidedLabel(parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    if (border) label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

}  // namespace

MainWindow::MainWindow(SongForm& form) : form_(form) {
    setWindowTitle("sonview");
    setAcceptDrops(true);
    buildControls();
    placeControls();
    buildMenus();
    connectEvents();
    fitToScreen(QRect(QPoint(0, 0), designedAreaSize() * 2));
}

void MainWindow::buildControls() {
    designArea_ = new QWidget;
    designArea_->setObjectName("designArea");
    // Below the designed size the area scrolls; above it, it fills the window and each control
    // takes its share of the room.
    designArea_->setMinimumSize(designedAreaSize());
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setObjectName("scrollArea");
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidget(designArea_);
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName("statusBar");
    statusBar_->setSizeGripEnabled(false);
    statusIcon_ = new QLabel(statusBar_);
    statusIcon_->setObjectName("statusIcon");
    // Two fields: what happened (refused, loaded with a warning, exported, changed on disk) at the
    // left, until the next such message; what lies under the pointer at the right, while it
    // stays there, sharing the bar then. Neither hides the other.
    statusText_ = new ElidedLabel(statusBar_);
    statusText_->setObjectName("statusText");
    statusText_->setTextFormat(Qt::PlainText);
    readout_ = new ElidedLabel(statusBar_);
    readout_->setObjectName("readout");
    readout_->setTextFormat(Qt::PlainText);
    reloadButton_ = new QPushButton(QString::fromLatin1(form_.reloadButton.caption()), statusBar_);
    reloadButton_->setObjectName("reloadButton");
    reloadButton_->setToolTip(plainToolTip("Load the song file again as it is now (F5)"));
    reloadButton_->hide();
    showBytesButton_ = new QPushButton(QString::fromLatin1(form_.showBytesButton.caption()), statusBar_);
    showBytesButton_->setObjectName("showBytesButton");
    showBytesButton_->setToolTip(plainToolTip("Show the refused file's bytes, with the place where it breaks marked"));
    showBytesButton_->hide();
    statusBar_->addWidget(statusIcon_);
    statusBar_->addWidget(statusText_, 1);
    statusBar_->addPermanentWidget(readout_, 1);
    // Without a readout the message has the whole bar.
    readout_->hide();
    statusBar_->addPermanentWidget(reloadButton_);
    statusBar_->addPermanentWidget(showBytesButton_);
    work_ = new BackgroundWork(statusBar_);
    folderExporter_ = new FolderExporter(this);
    statusBar_->addPermanentWidget(work_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scrollArea_, 1);
    layout->addWidget(statusBar_);

    QWidget* area = designArea_;
    driveList_ = new QComboBox(area);
    folderList_ = new QListWidget(area);
    folderList_->setItemDelegate(new FolderRowDelegate(folderList_));
    fileList_ = new QListWidget(area);
    // A refused name's warning sign stays within the height of a row of text.
    const int rowHeight = fileList_->fontMetrics().height();
    fileList_->setIconSize(QSize(rowHeight, rowHeight));
    byteMap_ = new ByteMapWidget(form_.byteMap, form_.byteMark, form_.hitMarks, form_.differenceMarks, area);
    byteMap_->setFocusPolicy(Qt::StrongFocus);
    noteOffCheck_ = new QCheckBox(QString::fromLatin1(form_.noteOffCheck.caption()), area);
    noteOffCheck_->setToolTip(plainToolTip(noteOffCheck_->text()));
    // The side panel holds views as tabs, the help page first. Each can float or fill the
    // window; the settings know it by its widget's object name.
    sidePanel_ = new QTabWidget(area);
    sidePanel_->tabBar()->setFocusPolicy(Qt::NoFocus);
    sidePanel_->setFocusPolicy(Qt::NoFocus);
    // Where the tabs overflow a narrow panel, its arrows scroll them by the mouse; Tab passes them.
    for (QToolButton* arrow : sidePanel_->tabBar()->findChildren<QToolButton*>()) arrow->setFocusPolicy(Qt::NoFocus);
    views_ = new ViewPlaces(sidePanel_, scrollArea_, layout, this);
    connect(views_, &ViewPlaces::placed, this, [this](QWidget* page, ViewPlace where) {
        for (const std::unique_ptr<PanelView>& view : panelViews_) {
            if (view->widget() == page) view->placedAt(where);
        }
    });
    help_ = addPanelView(std::make_unique<HelpView>([this] { showAboutBox(); }));
    roll_ = addPanelView(std::make_unique<PianoRollView>(form_, panelContext()));
    song_ = addPanelView(std::make_unique<SongView>(form_, panelContext()));
    hex_ = addPanelView(std::make_unique<HexView>(form_, panelContext()));
    addPanelView(std::make_unique<DifferencesView>(panelContext().forward));
    addPanelView(std::make_unique<CatalogView>(panelContext().forward));
    // Tab reaches the view the panel shows.
    sidePanel_->setFocusProxy(help_->widget());
    connect(sidePanel_, &QTabWidget::currentChanged, this, [this] { sidePanel_->setFocusProxy(sidePanel_->currentWidget()); });
    // The pattern's name and number boxes say whose they are.
    auto* patternTitle = new QLabel("Pattern", area);
    const std::pair<QWidget*, const char*> names[] = {{patternTitle, "patternTitle"},
        {driveList_, "driveList"}, {folderList_, "folderList"},     {fileList_, "fileList"},
        {byteMap_, "byteMap"},     {noteOffCheck_, "noteOffCheck"}, {sidePanel_, "sidePanel"}};
    for (const auto& [widget, name] : names) widget->setObjectName(name);

    for (const ControlPlace& place : controlPlaces) {
        if (std::holds_alternative<std::monostate>(place.binding)) continue;
        BoundWidget bound = buildBound(place);
        bound.widget->setObjectName(place.name);
        bound_.push_back(bound);
    }
}

void MainWindow::registerPanelView(std::unique_ptr<PanelView> view) {
    QWidget* page = view->widget();
    sidePanel_->addTab(page, view->name());
    views_->add(page, view->name());
    if (viewMenu_ != nullptr) addPlaceCommands(viewMenu_->addMenu(view->name()), page);
    view->setFixedFont(fixedFont(zoom_));
    panelViews_.push_back(std::move(view));
}

PanelContext MainWindow::panelContext() {
    return {[this](const std::function<void(SongForm&)>& handler) { forward([&] { handler(form_); }); },
            [this](const std::string& text) { showReadout(text); },
            [this](std::optional<std::int64_t> position) { byteMap_->setLinkedHover(position); }};
}

MainWindow::BoundWidget MainWindow::buildBound(const ControlPlace& place) {
    QWidget* area = designArea_;
    if (const auto* label = std::get_if<LabelOf>(&place.binding)) return {&place, makeLabel(label->framed, area)};
    if (const auto* button = std::get_if<ButtonOf>(&place.binding)) {
        return {&place, new QPushButton(QString::fromLatin1((form_.*button->button).caption()), area)};
    }
    if (const auto* list = std::get_if<ListOf>(&place.binding)) {
        RowsModel::RowNote note;
        if (list->rowNote != nullptr) note = [this, rowNote = list->rowNote](int row) { return (form_.*rowNote)(row); };
        const ListWidget made = makeList(form_.*list->list, std::move(note), listActions(form_.*list->list));
        if (!list->heading.empty()) {
            static_cast<HintedListView*>(made.view)->setHeading(
                QString::fromLatin1(list->heading.data(), static_cast<qsizetype>(list->heading.size())));
        }
        return {&place, made.view, made.model};
    }
    const auto& text = std::get<TextOf>(place.binding);
    QWidget* box = nullptr;
    if (text.lineEnds == LineEnds::crlf) {
        auto* lines = new QPlainTextEdit(area);
        lines->setLineWrapMode(QPlainTextEdit::NoWrap);
        lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Tab leaves the box for the next control; typing in it stays possible.
        lines->setTabChangesFocus(true);
        // The boxes show the song; typing in them would change nothing in it.
        lines->setReadOnly(true);
        addReportCopyMenu(lines);
        box = lines;
    } else {
        auto* line = new QLineEdit(area);
        line->setReadOnly(true);
        box = line;
    }
    // A song dropped anywhere goes to the window, not into a text box as its path.
    box->setAcceptDrops(false);
    return {&place, box};
}

RowsModel* MainWindow::modelOf(const tk::ListBox& box) const {
    for (const BoundWidget& bound : bound_) {
        const auto* list = std::get_if<ListOf>(&bound.place->binding);
        if (list != nullptr && &(form_.*list->list) == &box) return bound.model;
    }
    return nullptr;
}

// What a list's menu offers beyond copying its rows.
std::vector<ListAction> MainWindow::listActions(const tk::ListBox& box) {
    if (&box == &form_.arrangementList) {
        return {{QString::fromUtf8("Export Pattern as MIDI\u2026"), [this] { showPatternExportDialog(); },
                 [this] { return form_.state().entry >= 0; }},
                {QString::fromUtf8("Export Song as MIDI\u2026"), [this] { showSongExportDialog(); }, [this] { return form_.song() != nullptr; }},
                reloadAction()};
    }
    if (&box == &form_.slotList) {
        return {{QString::fromUtf8("Export Track as MIDI\u2026"), [this] { showTrackExportDialog(); },
                 [this] { return form_.state().slot >= 0; }},
                reloadAction()};
    }
    if (&box == &form_.eventList) return {reloadAction()};
    return {};
}

ListAction MainWindow::reloadAction() {
    return {"Reload", [this] { forward([&] { form_.reload(); }); }, [this] { return form_.song() != nullptr; }};
}

MainWindow::ListWidget MainWindow::makeList(const tk::ListBox& box, RowsModel::RowNote note, std::vector<ListAction> actions) {
    auto* view = new HintedListView(designArea_);
    auto* model = new RowsModel(box, std::move(note), view);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setUniformItemSizes(true);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    addListCopyMenu(view, std::move(actions));
    return {view, model};
}

void MainWindow::placeControls() {
    QWidget* previous = nullptr;
    for (const ControlPlace& place : controlPlaces) {
        auto* widget = designArea_->findChild<QWidget*>(place.name);
        // Every place has its widget, or the window does not start.
        if (widget == nullptr) qFatal("the window has no control \"%s\" for its place", place.name);
        placed_.emplace_back(&place, widget);
        if (qobject_cast<QLabel*>(widget) != nullptr) continue;
        if (previous != nullptr) setTabOrder(previous, widget);
        previous = widget;
    }
    addCopyMenu(byteMap_, {{"Copy as Text", [this] { return joinedRows(displayRows(mapTextRows(form_.byteMap.content()))); }},
                           {"Copy as Hex", [this] { return joinedRows(displayRows(mapHexRows(form_.byteMap.content()))); }}});
    buildSplitters();
    zoomTo(fixedPointSize);
    designArea_->installEventFilter(this);
    driveList_->setFocus();
}

void MainWindow::zoomTo(int pointSize) {
    zoom_ = std::clamp(pointSize, smallestPointSize, largestPointSize);
    const QFont font = fixedFont(zoom_);
    for (const auto& [place, widget] : placed_) {
        if (place->font == FontKind::fixed) widget->setFont(font);
    }
    byteMap_->refresh();
    for (const std::unique_ptr<PanelView>& view : panelViews_) view->setFixedFont(font);
    // The room the map needs for its cells, found in the share of the room it is given.
    const ControlPlace& map = controlPlaces[placeIndex("byteMap")];
    const QRectF last = qt::ByteMapGeometry(QFontMetricsF(font), byteMap_->logicalDpiY(), static_cast<double>(zoom_) / fixedPointSize)
                            .cellRect({bytemap::steps / bytemap::cellsPerRow - 1, bytemap::cellsPerRow - 1});
    mapRoom_ = QSize(static_cast<int>(std::ceil(last.right() + 2)), static_cast<int>(std::ceil(last.bottom() + 2)));
    const auto room = [](int needed, int designed, double share) {
        return static_cast<int>(std::ceil(std::max(0, needed - designed) / share));
    };
    designArea_->setMinimumSize(
        designedAreaSize() + QSize(room(mapRoom_.width(), map.width / twipsPerPixel, map.growth.right - map.growth.left),
                             room(mapRoom_.height(), map.height / twipsPerPixel, map.growth.bottom - map.growth.top)));
    layOutControls();
}

}  // namespace son::qt
