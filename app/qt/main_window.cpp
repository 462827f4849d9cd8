#include "app/qt/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemWatcher>
#include <QFontInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <filesystem>

#include "app/qt/byte_map_widget.h"
#include "app/qt/copy_menus.h"
#include "app/qt/display_text.h"
#include "app/qt/rows_model.h"
#include "app/qt/folder_row_delegate.h"
#include "app/qt/fonts.h"
#include "app/qt/local_path.h"
#include "app/qt/window_layout.h"
#include "views/byte_map.h"

namespace son::qt {
namespace {

// A path handed to Qt's own file functions, in the system's encoding.
QString qtPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

QLabel* makeLabel(const char* name, bool border, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    if (border) label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

// The sign of a song that loaded with a warning: an orange triangle with a white mark, a shade
// apart from the refusal's yellow one, so that a list shows which names loaded whole.
QIcon warningSign() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor orange(214, 112, 0);
    painter.setPen(QPen(orange.darker(130), 2));
    painter.setBrush(orange);
    painter.drawPolygon(QPolygonF({QPointF(16, 2), QPointF(30, 29), QPointF(2, 29)}));
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(16, 11, 16, 19);
    painter.drawPoint(16, 25);
    return QIcon(pixmap);
}

constexpr QColor errorColour(176, 0, 32);
constexpr QColor warningColour(138, 88, 0);

QSize designSize() { return {clientWidthTwips / twipsPerPixel, clientHeightTwips / twipsPerPixel}; }

QString fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return nameText(slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace

MainWindow::MainWindow(SongForm& form) : form_(form) {
    setWindowTitle("sonview");
    setAcceptDrops(true);
    buildControls();
    placeControls();
    connectEvents();
    connectKeys();
    fitToScreen(QRect(QPoint(0, 0), designSize() * 2));
}

void MainWindow::buildControls() {
    designArea_ = new QWidget;
    designArea_->setObjectName("designArea");
    designArea_->setFixedSize(designSize());
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setObjectName("scrollArea");
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidget(designArea_);
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName("statusBar");
    statusBar_->setSizeGripEnabled(false);
    statusIcon_ = new QLabel(statusBar_);
    statusIcon_->setObjectName("statusIcon");
    statusText_ = new QLabel(statusBar_);
    statusText_->setObjectName("statusText");
    statusText_->setTextFormat(Qt::PlainText);
    statusBar_->addWidget(statusIcon_);
    statusBar_->addWidget(statusText_, 1);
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
    arrangementList_ = makeList("arrangementList", form_.arrangementList, {{QString::fromUtf8("Export Pattern as MIDI\u2026"),
                                                     [this] { showPatternExportDialog(); },
                                                     [this] { return form_.arrangementList.listIndex() >= 0; }}});
    slotList_ = makeList("slotList", form_.slotList, {{QString::fromUtf8("Export Track as MIDI\u2026"), [this] { showTrackExportDialog(); },
                                       [this] { return form_.slotList.listIndex() >= 0; }}});
    eventList_ = makeList("eventList", form_.eventList);
    patternInfoList_ = makeList("patternInfoList", form_.patternInfoList);
    songPathLabel_ = makeLabel("songPathLabel", true, area);
    textCaptionLabel_ = makeLabel("textCaptionLabel", true, area);
    pageCaptionLabel_ = makeLabel("pageCaptionLabel", false, area);
    startCaptionLabel_ = makeLabel("startCaptionLabel", false, area);
    channelCaptionLabel_ = makeLabel("channelCaptionLabel", true, area);
    columnCaptionLabel_ = makeLabel("columnCaptionLabel", false, area);
    reportBox_ = new QPlainTextEdit(area);
    reportBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
    reportBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reportBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    patternNameBox_ = new QLineEdit(area);
    patternNumberBox_ = new QLineEdit(area);
    byteMap_ = new ByteMapWidget(form_.byteMap, form_.byteMark, area);
    byteMap_->setFocusPolicy(Qt::StrongFocus);
    nextPageButton_ = new QPushButton(QString::fromLatin1(form_.nextPageButton.caption()), area);
    previousPageButton_ = new QPushButton(QString::fromLatin1(form_.previousPageButton.caption()), area);
    noteOffCheck_ = new QCheckBox(QString::fromLatin1(form_.noteOffCheck.caption()), area);
    noteOffCheck_->setToolTip(plainToolTip(noteOffCheck_->text()));
    helpBrowser_ = new QTextBrowser(area);
    // Offline by construction: it shows local files only and follows no other link.
    helpBrowser_->setOpenLinks(false);
    helpBrowser_->setOpenExternalLinks(false);
    // Tab leaves the text boxes for the next control; typing in them stays possible.
    reportBox_->setTabChangesFocus(true);
    helpBrowser_->setTabChangesFocus(true);
    // A song dropped anywhere goes to the window, not into a text box as its path.
    for (QWidget* w : std::initializer_list<QWidget*>{reportBox_, patternNameBox_, patternNumberBox_, helpBrowser_}) {
        w->setAcceptDrops(false);
    }

    const std::pair<QWidget*, const char*> names[] = {
        {driveList_, "driveList"},           {folderList_, "folderList"},
        {fileList_, "fileList"},             {reportBox_, "reportBox"},
        {patternNameBox_, "patternNameBox"}, {patternNumberBox_, "patternNumberBox"},
        {byteMap_, "byteMap"},               {nextPageButton_, "nextPageButton"},
        {previousPageButton_, "previousPageButton"}, {noteOffCheck_, "noteOffCheck"},
        {helpBrowser_, "helpBrowser"}};
    for (const auto& [widget, name] : names) widget->setObjectName(name);
}

MainWindow::ListWidget MainWindow::makeList(const char* name, const tk::ListBox& box, std::vector<ListAction> actions) {
    auto* view = new QListView(designArea_);
    auto* model = new RowsModel(box, view);
    view->setObjectName(name);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setUniformItemSizes(true);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    addListCopyMenu(view, std::move(actions));
    return {view, model};
}

void MainWindow::placeControls() {
    const QFont fixed = fixedFont();
    QWidget* previous = nullptr;
    for (const ControlPlace& place : controlPlaces) {
        auto* widget = designArea_->findChild<QWidget*>(place.name);
        widget->setGeometry(place.left / twipsPerPixel, place.top / twipsPerPixel, place.width / twipsPerPixel,
                            place.height / twipsPerPixel);
        if (place.font == FontKind::fixed) widget->setFont(fixed);
        if (qobject_cast<QLabel*>(widget) != nullptr) continue;
        if (previous != nullptr) setTabOrder(previous, widget);
        previous = widget;
    }
    columnCaptionLabel_->setText(QString::fromLatin1(form_.columnCaptionLabel.caption()));
    addReportCopyMenu(reportBox_);
    addCopyMenu(byteMap_, {{"Copy as Text", [this] { return joinedRows(displayRows(mapTextRows(form_.byteMap.content()))); }},
                           {"Copy as Hex", [this] { return joinedRows(displayRows(mapHexRows(form_.byteMap.content()))); }}});
    driveList_->setFocus();
}

void MainWindow::fitToScreen(const QRect& available) {
    const QSize whole = designSize() + QSize(0, statusBar_->sizeHint().height());
    const bool fits = available.width() >= whole.width() && available.height() >= whole.height();
    const auto policy = fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    scrollArea_->setHorizontalScrollBarPolicy(policy);
    scrollArea_->setVerticalScrollBarPolicy(policy);
    if (fits) {
        maximizeOnShow_ = false;
        setWindowState(windowState() & ~Qt::WindowMaximized);
        setFixedSize(whole);
        layout()->activate();
        return;
    }
    // As large as the screen allows, frame and panels included, which only the window manager
    // knows: a maximized window. Room for the scroll bars, so the whole area can be scrolled to.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    setMinimumSize(whole.boundedTo(QSize(320, 240)));
    setMaximumSize(whole + QSize(bar, bar));
    resize((whole + QSize(bar, bar)).boundedTo(available.size()));
    layout()->activate();
    // A window not shown yet is maximized as it is shown, so that no later change of mind races
    // with the window system.
    if (isVisible()) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        maximizeOnShow_ = true;
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!maximizeOnShow_) return;
    maximizeOnShow_ = false;
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Every user event reaches the form through here. Nothing thrown may cross Qt's event loop: a
// failed handler shows in the status bar, and the window goes on with what the controls hold.
template <class Handler>
void MainWindow::forward(Handler&& handler) {
    if (syncing_) return;
    try {
        handler();
    } catch (const std::exception& e) {
        form_.statusLine.show(e.what(), tk::StatusLine::Kind::error);
    }
    sync();
}

void MainWindow::connectEvents() {
    connect(driveList_, &QComboBox::activated, this, [this](int index) {
        forward([&] { form_.driveList.setDrive(form_.driveList.drives().at(static_cast<std::size_t>(index))); });
    });
    connect(folderList_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = folderList_->row(item);
        forward([&] { form_.folderList.setPath(form_.folderList.rows().at(static_cast<std::size_t>(row)).path); });
    });
    connect(fileList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) forward([&] { form_.fileList.select(row); });
    });
    // A click on the name that is already selected changes no row, yet loads the file anew;
    // so does Enter.
    fileList_->viewport()->installEventFilter(this);
    fileList_->installEventFilter(this);
    connect(fileList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = fileList_->row(item);
        if (row == fileRowBeforePress_) forward([&] { form_.fileList.select(row); });
    });
    const auto forwardSelection = [this](const ListWidget& list, tk::ListBox& box) {
        connect(list.view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, &box](const QModelIndex& current) {
                    if (current.isValid()) forward([&] { box.setListIndex(current.row()); });
                });
    };
    forwardSelection(arrangementList_, form_.arrangementList);
    forwardSelection(slotList_, form_.slotList);
    connect(nextPageButton_, &QPushButton::clicked, this, [this] { forward([&] { form_.nextPageButton.click(); }); });
    connect(previousPageButton_, &QPushButton::clicked, this,
            [this] { forward([&] { form_.previousPageButton.click(); }); });
    connect(noteOffCheck_, &QCheckBox::clicked, this, [this] { forward([&] { form_.noteOffCheck.click(); }); });
    // Links stay inside the page built into the program.
    connect(helpBrowser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == "qrc") helpBrowser_->setSource(url);
    });
    byteMap_->onPagingKey = [this](int key) { onPagingKey(key); };
    connectLinkedViews();
    folderWatcher_ = new QFileSystemWatcher(this);
    connect(folderWatcher_, &QFileSystemWatcher::directoryChanged, this,
            [this] { forward([&] { form_.onFolderContentsChanged(); }); });
}

void MainWindow::connectKeys() {
    auto* open = new QShortcut(QKeySequence::Open, this);
    connect(open, &QShortcut::activated, this, [this] { showOpenDialog(); });
    auto* goTo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
    connect(goTo, &QShortcut::activated, this, [this] { showGoToDialog(); });
}

// What lies under the pointer shows in the status bar while it stays there; a double-click or
// Enter on a row shows its record's bytes, a double-click on a byte its row.
void MainWindow::connectLinkedViews() {
    byteMap_->onHover = [this](std::optional<std::int64_t> position) {
        if (position) statusBar_->showMessage(displayText(form_.positionReadout(*position), LineEnds::none));
        if (!position) statusBar_->clearMessage();
    };
    byteMap_->onActivate = [this](std::int64_t position) { forward([&] { form_.showRowOf(position); }); };
    linkList(arrangementList_, &SongForm::entryRecord, &SongForm::showEntryRecord);
    linkList(slotList_, &SongForm::slotRecord, &SongForm::showSlotRecord);
    linkList(eventList_, &SongForm::eventRecord, &SongForm::showEventRecord);
}

void MainWindow::linkList(const ListWidget& list, RecordOfRow record, ShowRecord show) {
    list.view->setMouseTracking(true);
    list.view->viewport()->installEventFilter(this);
    connect(list.view, &QAbstractItemView::entered, this, [this, record](const QModelIndex& index) {
        const SongForm& form = form_;
        const auto range = (form.*record)(index.row());
        if (range) statusBar_->showMessage(displayText(form_.recordReadout(*range), LineEnds::none));
        if (!range) statusBar_->clearMessage();
    });
    // The member pointers are applied through a plain reference: GCC's vptr sanitizer misreads
    // this->form_.*pointer inside a nested lambda and stops the sanitizer build.
    connect(list.view, &QAbstractItemView::activated, this, [this, show](const QModelIndex& index) {
        SongForm& form = form_;
        const int row = index.row();
        forward([&form, show, row] { (form.*show)(row); });
    });
}

void MainWindow::showGoToDialog() {
    auto* dialog = new QInputDialog(this);
    dialog->setObjectName("goToDialog");
    dialog->setWindowTitle("Go to");
    dialog->setLabelText("A position (12345 or 0x3039) or a page (p12):");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QInputDialog::textValueSelected, this,
            [this](const QString& text) { forward([&] { form_.goTo(text.trimmed().toStdString()); }); });
    dialog->open();
}

// The keys of the byte map do what the paging buttons do, while those are enabled; Home and End
// need a song.
void MainWindow::onPagingKey(int key) {
    forward([&] {
        const bool loaded = !form_.tables.songPath.empty();
        if (key == Qt::Key_PageDown) form_.nextPageButton.click();
        if (key == Qt::Key_PageUp) form_.previousPageButton.click();
        if (key == Qt::Key_Home && loaded) form_.showFirstMap();
        if (key == Qt::Key_End && loaded) form_.showLastPage();
    });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The pointer leaving a linked list takes its readout along.
    if (event->type() == QEvent::Leave) {
        for (const ListWidget* list : {&arrangementList_, &slotList_, &eventList_}) {
            if (watched == list->view->viewport()) statusBar_->clearMessage();
        }
    }
    if (watched == fileList_->viewport() && event->type() == QEvent::MouseButtonPress) {
        fileRowBeforePress_ = fileList_->currentRow();
    }
    if (watched == fileList_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int row = fileList_->currentRow();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && row >= 0) {
            forward([&] { form_.fileList.select(row); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

// One local file or folder opens as the command line's argument does; anything else is refused.
void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    const auto path = urls.size() == 1 ? localPathOf(urls.front()) : std::nullopt;
    event->acceptProposedAction();
    forward([&] {
        if (path) return form_.openPath(*path);
        form_.statusLine.show("only one song file or one folder can be dropped here", tk::StatusLine::Kind::error);
    });
}

void MainWindow::formLoad() {
    if (const QScreen* shown = screen()) {
        fitToScreen(shown->availableGeometry());
        move(shown->availableGeometry().topLeft());
    }
    helpBrowser_->setSource(QUrl(QString("qrc:/help/") + browserPage));
    forward([&] {
        form_.driveList.showMounted();
        form_.start();
    });
}

void MainWindow::openPath(const std::string& path) {
    forward([&] { form_.openPath(path); });
}

void MainWindow::showOpenDialog() {
    auto* dialog = new QFileDialog(this, "Open a song", qtPath(form_.folderList.path()), "Song files (*.SON *.son)");
    dialog->setObjectName("openDialog");
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& file) { openPath(QFile::encodeName(file).toStdString()); });
    dialog->open();
}

void MainWindow::showTrackExportDialog() {
    const int slot = form_.slotList.listIndex() + 1;
    showExportDialog(form_.slotExportName(slot), [this, slot](const std::string& path) { form_.exportSlotTrack(slot, path); });
}

void MainWindow::showPatternExportDialog() {
    const int entry = form_.arrangementList.listIndex();
    showExportDialog(form_.entryExportName(entry),
                     [this, entry](const std::string& path) { form_.exportEntryPattern(entry, path); });
}

// The desktop's save dialog, in the song's folder; the chosen file is written by exportTo.
void MainWindow::showExportDialog(const std::string& name, std::function<void(const std::string&)> exportTo) {
    const std::string folder = std::filesystem::path(form_.tables.songPath).parent_path().string();
    auto* dialog = new QFileDialog(this, "Export as MIDI", qtPath(tk::joinPath(folder, name)), "MIDI files (*.mid)");
    dialog->setObjectName("exportDialog");
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix("mid");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this, exportTo](const QString& file) {
        forward([&] { exportTo(QFile::encodeName(file).toStdString()); });
    });
    dialog->open();
}

bool MainWindow::changed(const tk::Control& control) {
    auto [it, added] = seen_.try_emplace(&control, control.revision());
    if (!added && it->second == control.revision()) return false;
    it->second = control.revision();
    return true;
}

void MainWindow::syncList(const tk::ListBox& box, const ListWidget& list) {
    if (!changed(box)) return;
    list.model->follow();
    if (box.listIndex() >= 0) {
        const QModelIndex index = list.model->index(box.listIndex());
        list.view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        list.view->scrollTo(index);
    } else {
        list.view->selectionModel()->clear();
    }
}

void MainWindow::watchFolder() {
    if (!folderWatcher_->directories().isEmpty()) folderWatcher_->removePaths(folderWatcher_->directories());
    folderWatcher_->addPath(qtPath(form_.folderList.path()));
}

void MainWindow::syncChooser() {
    if (changed(form_.driveList)) {
        driveList_->clear();
        for (const auto& drive : form_.driveList.drives()) driveList_->addItem(nameText(drive));
        const auto& drives = form_.driveList.drives();
        const auto at = std::find(drives.begin(), drives.end(), form_.driveList.drive());
        driveList_->setCurrentIndex(at == drives.end() ? -1 : static_cast<int>(at - drives.begin()));
    }
    if (changed(form_.folderList)) {
        folderList_->clear();
        for (const auto& row : form_.folderList.rows()) {
            auto* item = new QListWidgetItem(nameText(row.name), folderList_);
            item->setData(depthRole, row.depth);
            item->setIcon(style()->standardIcon(row.open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
            item->setToolTip(plainToolTip(nameText(row.path)));
        }
        watchFolder();
    }
    if (changed(form_.fileList)) syncFileList();
}

// The song shown is in bold; a refused name carries a warning sign, so that a list walked with
// the keys shows which name is on screen and which could not be read.
void MainWindow::syncFileList() {
    const tk::FileList& files = form_.fileList;
    QStringList names;
    for (const auto& name : files.names()) names << nameText(name);
    QStringList shown;
    for (int row = 0; row < fileList_->count(); ++row) shown << fileList_->item(row)->text();
    // A click only moves the selection; a new folder brings new names.
    if (names != shown) {
        fileList_->clear();
        fileList_->addItems(names);
    }
    for (int row = 0; row < fileList_->count(); ++row) {
        const std::string& name = files.names()[static_cast<std::size_t>(row)];
        QListWidgetItem* item = fileList_->item(row);
        QFont font = fileList_->font();
        font.setBold(name == files.loadedName());
        item->setFont(font);
        if (files.refused(name)) {
            item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
            item->setToolTip(plainToolTip("refused: the status bar says why"));
        } else if (files.warned(name)) {
            item->setIcon(warningSign());
            item->setToolTip(plainToolTip("loaded with a warning: the status bar says what"));
        } else {
            item->setIcon(QIcon());
            item->setToolTip(QString());
        }
    }
    fileList_->setCurrentRow(files.listIndex());
}

// Every caption that its box may cut shows whole in its tooltip.
void MainWindow::syncCaptions() {
    const std::pair<const tk::Label*, QLabel*> labels[] = {{&form_.textCaptionLabel, textCaptionLabel_},
                                                           {&form_.pageCaptionLabel, pageCaptionLabel_},
                                                           {&form_.startCaptionLabel, startCaptionLabel_},
                                                           {&form_.channelCaptionLabel, channelCaptionLabel_}};
    const bool pageChanged = changed(form_.pageCaptionLabel);
    for (const auto& [label, widget] : labels) {
        if (label == &form_.pageCaptionLabel ? !pageChanged : !changed(*label)) continue;
        widget->setText(displayText(label->caption(), LineEnds::cr));
        const bool fixedPitch = QFontInfo(widget->font()).fixedPitch();
        widget->setToolTip(plainToolTip(widget->text(), fixedPitch ? widget->font().family() : QString()));
    }
    // The page caption's tooltip also says the page and the length it was read with.
    if (pageChanged && !form_.pageCaptionLabel.caption().empty()) {
        const std::int64_t page = form_.tables.pageNo;
        const std::int64_t length = form_.shownLength();
        pageCaptionLabel_->setToolTip(plainToolTip(QString("page %1 of %2\n%3 bytes")
                                                       .arg(page)
                                                       .arg(pageCount(length))
                                                       .arg(length)));
    }
    if (changed(form_.songPathLabel)) {
        const std::string& path = form_.songPathLabel.caption();
        songPathLabel_->setText(nameText(path));
        songPathLabel_->setToolTip(plainToolTip(nameText(path)));
        setWindowTitle(path.empty() ? QString("sonview") : fileNameOf(path) + QString::fromUtf8(" \u2014 sonview"));
    }
}

// A refusal or a failure is marked as an error: a warning sign and the error colour; a warning
// of a song that loaded, in its own sign and colour.
void MainWindow::syncStatus() {
    if (!changed(form_.statusLine)) return;
    const tk::StatusLine::Kind kind = form_.statusLine.kind();
    statusText_->setText(messageText(form_.statusLine.text()));
    QPalette palette = statusBar_->palette();
    if (kind == tk::StatusLine::Kind::error) palette.setColor(QPalette::WindowText, errorColour);
    if (kind == tk::StatusLine::Kind::warning) palette.setColor(QPalette::WindowText, warningColour);
    statusText_->setPalette(palette);
    const int size = statusText_->fontMetrics().height();
    const QIcon sign = kind == tk::StatusLine::Kind::error     ? style()->standardIcon(QStyle::SP_MessageBoxWarning)
                       : kind == tk::StatusLine::Kind::warning ? warningSign()
                                                               : QIcon();
    statusIcon_->setPixmap(sign.isNull() ? QPixmap() : sign.pixmap(size, size));
    statusIcon_->setVisible(!sign.isNull());
}

void MainWindow::sync() {
    syncing_ = true;
    syncChooser();
    syncList(form_.arrangementList, arrangementList_);
    syncList(form_.slotList, slotList_);
    syncList(form_.eventList, eventList_);
    syncList(form_.patternInfoList, patternInfoList_);
    syncCaptions();
    syncStatus();
    if (changed(form_.reportBox)) reportBox_->setPlainText(displayText(form_.reportBox.text(), LineEnds::crlf));
    if (changed(form_.patternNameBox)) {
        patternNameBox_->setText(displayText(form_.patternNameBox.text(), LineEnds::none));
    }
    if (changed(form_.patternNumberBox)) {
        patternNumberBox_->setText(displayText(form_.patternNumberBox.text(), LineEnds::none));
    }
    const bool markChanged = changed(form_.byteMark);
    if (changed(form_.byteMap) || markChanged) byteMap_->refresh();
    if (changed(form_.nextPageButton)) nextPageButton_->setEnabled(form_.nextPageButton.enabled());
    if (changed(form_.previousPageButton)) previousPageButton_->setEnabled(form_.previousPageButton.enabled());
    if (changed(form_.noteOffCheck)) noteOffCheck_->setChecked(form_.noteOffCheck.value() == 1);
    syncing_ = false;
}

}  // namespace son::qt
