#include "app/qt/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStringListModel>
#include <QStyle>
#include <QTextBrowser>

#include <algorithm>
#include <exception>

#include "app/qt/byte_map_widget.h"
#include "app/qt/display_text.h"
#include "app/qt/fonts.h"
#include "app/qt/window_layout.h"

namespace son::qt {
namespace {

// Names of files and folders are in the system's encoding; the song's texts are 8-bit.
QString pathText(const std::string& path) { return QString::fromLocal8Bit(path); }

QLabel* makeLabel(const char* name, bool border, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    if (border) label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

}  // namespace

MainWindow::MainWindow(SongForm& form) : form_(form) {
    setWindowTitle("sonview");
    buildControls();
    // The controls keep their places; the status bar runs along the bottom, below all of them.
    const int controlsHeight = clientHeightTwips / twipsPerPixel;
    const int width = clientWidthTwips / twipsPerPixel;
    statusBar_->setGeometry(0, controlsHeight, width, statusBar_->sizeHint().height());
    setFixedSize(width, controlsHeight + statusBar_->height());
    placeControls();
    connectEvents();
    form_.onRefusal = [this](const Refusal& r) { showRefusal(r); };
}

void MainWindow::buildControls() {
    driveList_ = new QComboBox(this);
    folderList_ = new QListWidget(this);
    fileList_ = new QListWidget(this);
    arrangementList_ = makeList("arrangementList");
    slotList_ = makeList("slotList");
    eventList_ = makeList("eventList");
    patternInfoList_ = makeList("patternInfoList");
    songPathLabel_ = makeLabel("songPathLabel", true, this);
    textCaptionLabel_ = makeLabel("textCaptionLabel", true, this);
    pageCaptionLabel_ = makeLabel("pageCaptionLabel", false, this);
    startCaptionLabel_ = makeLabel("startCaptionLabel", false, this);
    channelCaptionLabel_ = makeLabel("channelCaptionLabel", true, this);
    columnCaptionLabel_ = makeLabel("columnCaptionLabel", false, this);
    reportBox_ = new QPlainTextEdit(this);
    reportBox_->setLineWrapMode(QPlainTextEdit::NoWrap);
    reportBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reportBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    patternNameBox_ = new QLineEdit(this);
    patternNumberBox_ = new QLineEdit(this);
    byteMap_ = new ByteMapWidget(form_.byteMap, form_.byteMapModel, this);
    byteMap_->setFocusPolicy(Qt::StrongFocus);
    nextPageButton_ = new QPushButton(QString::fromLatin1(form_.nextPageButton.caption()), this);
    previousPageButton_ = new QPushButton(QString::fromLatin1(form_.previousPageButton.caption()), this);
    noteOffCheck_ = new QCheckBox(QString::fromLatin1(form_.noteOffCheck.caption()), this);
    helpBrowser_ = new QTextBrowser(this);
    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    // Offline by construction: it shows local files only and follows no other link.
    helpBrowser_->setOpenLinks(false);
    helpBrowser_->setOpenExternalLinks(false);

    const std::pair<QWidget*, const char*> names[] = {
        {driveList_, "driveList"},     {folderList_, "folderList"},         {fileList_, "fileList"},   {reportBox_, "reportBox"},
        {patternNameBox_, "patternNameBox"},       {patternNumberBox_, "patternNumberBox"},       {byteMap_, "byteMap"}, {nextPageButton_, "nextPageButton"},
        {previousPageButton_, "previousPageButton"}, {noteOffCheck_, "noteOffCheck"},     {helpBrowser_, "helpBrowser"}, {statusBar_, "statusBar"}};
    for (const auto& [widget, name] : names) widget->setObjectName(name);
}

MainWindow::ListWidget MainWindow::makeList(const char* name) {
    auto* view = new QListView(this);
    auto* model = new QStringListModel(view);
    view->setObjectName(name);
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setUniformItemSizes(true);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return {view, model};
}

void MainWindow::placeControls() {
    const QFont fixed = fixedFont();
    QWidget* previous = nullptr;
    for (const ControlPlace& place : controlPlaces) {
        auto* widget = findChild<QWidget*>(place.name);
        widget->setGeometry(place.left / twipsPerPixel, place.top / twipsPerPixel, place.width / twipsPerPixel,
                            place.height / twipsPerPixel);
        if (place.font == FontKind::fixed) widget->setFont(fixed);
        if (qobject_cast<QLabel*>(widget) != nullptr) continue;
        if (previous != nullptr) setTabOrder(previous, widget);
        previous = widget;
    }
    columnCaptionLabel_->setText(QString::fromLatin1(form_.columnCaptionLabel.caption()));
    driveList_->setFocus();
}

// Every user event reaches the form through here. Nothing thrown may cross Qt's event loop: a
// failed handler is shown like a refusal, and the window goes on with what the controls hold.
template <class Handler>
void MainWindow::forward(Handler&& handler) {
    if (syncing_) return;
    try {
        handler();
    } catch (const std::exception& e) {
        showMessage(QString::fromLocal8Bit(e.what()));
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
    // A click on the name that is already selected changes no row, yet loads the file anew.
    fileList_->viewport()->installEventFilter(this);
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
    connect(previousPageButton_, &QPushButton::clicked, this, [this] { forward([&] { form_.previousPageButton.click(); }); });
    connect(noteOffCheck_, &QCheckBox::clicked, this, [this] { forward([&] { form_.noteOffCheck.click(); }); });
    connect(helpBrowser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.isLocalFile()) helpBrowser_->setSource(url);
    });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fileList_->viewport() && event->type() == QEvent::MouseButtonPress) {
        fileRowBeforePress_ = fileList_->currentRow();
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::formLoad() {
    move(0, 0);
    const QString page = QCoreApplication::applicationDirPath() + "/" + browserPage;
    helpBrowser_->setSource(QUrl::fromLocalFile(page));
    forward([&] {
        form_.driveList.showMounted();
        form_.start();
    });
}

void MainWindow::openPath(const std::string& path) {
    forward([&] { form_.openPath(path); });
}

bool MainWindow::changed(const tk::Control& control) {
    auto [it, added] = seen_.try_emplace(&control, control.revision());
    if (!added && it->second == control.revision()) return false;
    it->second = control.revision();
    return true;
}

void MainWindow::syncList(const tk::ListBox& box, const ListWidget& list) {
    if (!changed(box)) return;
    QStringList rows;
    rows.reserve(box.listCount());
    for (const auto& row : box.rows()) rows << displayText(row, LineEnds::none);
    if (rows != list.model->stringList()) list.model->setStringList(rows);  // one batch, one repaint
    if (box.listIndex() >= 0) {
        const QModelIndex index = list.model->index(box.listIndex());
        list.view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        list.view->scrollTo(index);
    } else {
        list.view->selectionModel()->clear();
    }
}

void MainWindow::syncChooser() {
    if (changed(form_.driveList)) {
        driveList_->clear();
        for (const auto& drive : form_.driveList.drives()) driveList_->addItem(pathText(drive));
        const auto& drives = form_.driveList.drives();
        const auto at = std::find(drives.begin(), drives.end(), form_.driveList.drive());
        driveList_->setCurrentIndex(at == drives.end() ? -1 : static_cast<int>(at - drives.begin()));
    }
    if (changed(form_.folderList)) {
        folderList_->clear();
        for (const auto& row : form_.folderList.rows()) {
            auto* item = new QListWidgetItem(QString(row.depth * 2, ' ') + pathText(row.name), folderList_);
            item->setIcon(style()->standardIcon(row.open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
            item->setToolTip(pathText(row.path));
        }
    }
    if (changed(form_.fileList)) {
        QStringList names;
        for (const auto& name : form_.fileList.names()) names << pathText(name);
        QStringList shown;
        for (int row = 0; row < fileList_->count(); ++row) shown << fileList_->item(row)->text();
        // A click only moves the selection; a new folder brings new names.
        if (names != shown) {
            fileList_->clear();
            fileList_->addItems(names);
        }
        fileList_->setCurrentRow(form_.fileList.listIndex());
    }
}

void MainWindow::sync() {
    syncing_ = true;
    syncChooser();
    syncList(form_.arrangementList, arrangementList_);
    syncList(form_.slotList, slotList_);
    syncList(form_.eventList, eventList_);
    syncList(form_.patternInfoList, patternInfoList_);
    const std::pair<const tk::Label*, QLabel*> labels[] = {{&form_.textCaptionLabel, textCaptionLabel_}, {&form_.pageCaptionLabel, pageCaptionLabel_},
                                                           {&form_.startCaptionLabel, startCaptionLabel_}, {&form_.channelCaptionLabel, channelCaptionLabel_}};
    for (const auto& [label, widget] : labels) {
        if (changed(*label)) widget->setText(displayText(label->caption(), LineEnds::cr));
    }
    // Song bytes and file names show as plain text: a status bar shows no markup.
    if (changed(form_.statusLine)) statusBar_->showMessage(displayText(form_.statusLine.caption(), LineEnds::none));
    if (changed(form_.songPathLabel)) songPathLabel_->setText(pathText(form_.songPathLabel.caption()));
    if (changed(form_.reportBox)) reportBox_->setPlainText(displayText(form_.reportBox.text(), LineEnds::crlf));
    if (changed(form_.patternNameBox)) patternNameBox_->setText(displayText(form_.patternNameBox.text(), LineEnds::none));
    if (changed(form_.patternNumberBox)) patternNumberBox_->setText(displayText(form_.patternNumberBox.text(), LineEnds::none));
    if (changed(form_.byteMap)) byteMap_->refresh();
    if (changed(form_.nextPageButton)) nextPageButton_->setEnabled(form_.nextPageButton.enabled());
    if (changed(form_.previousPageButton)) previousPageButton_->setEnabled(form_.previousPageButton.enabled());
    if (changed(form_.noteOffCheck)) noteOffCheck_->setChecked(form_.noteOffCheck.value() == 1);
    syncing_ = false;
}

void MainWindow::showRefusal(const Refusal& refusal) { showMessage(pathText(refusal.path) + ":\n" + pathText(refusal.reason)); }

// The message shows as plain text: a file name may hold anything, markup included.
void MainWindow::showMessage(const QString& message) {
    lastMessage_ = message;
    auto* box = new QMessageBox(QMessageBox::Warning, "sonview", lastMessage_, QMessageBox::Ok, this);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace son::qt
