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
#include <QStringListModel>
#include <QStyle>
#include <QTextBrowser>

#include <algorithm>
#include <filesystem>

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

MainWindow::MainWindow(Form1& form) : form_(form) {
    setWindowTitle("sonview");
    setFixedSize(clientWidthTwips / twipsPerPixel, clientHeightTwips / twipsPerPixel);
    buildControls();
    placeControls();
    connectEvents();
    form_.onRefusal = [this](const Refusal& r) { showRefusal(r); };
}

void MainWindow::buildControls() {
    drive1_ = new QComboBox(this);
    dir1_ = new QListWidget(this);
    file1_ = new QListWidget(this);
    list1_ = makeList("List1");
    list2_ = makeList("List2");
    list3_ = makeList("List3");
    list4_ = makeList("List4");
    label1_ = makeLabel("Label1", true, this);
    label2_ = makeLabel("Label2", true, this);
    label3_ = makeLabel("Label3", false, this);
    label4_ = makeLabel("Label4", false, this);
    label5_ = makeLabel("Label5", true, this);
    label6_ = makeLabel("Label6", false, this);
    text1_ = new QPlainTextEdit(this);
    text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text2_ = new QLineEdit(this);
    text3_ = new QLineEdit(this);
    picture1_ = new ByteMapWidget(form_.Picture1, this);
    picture1_->setFocusPolicy(Qt::StrongFocus);
    command1_ = new QPushButton(QString::fromLatin1(form_.Command1.caption()), this);
    command2_ = new QPushButton(QString::fromLatin1(form_.Command2.caption()), this);
    check1_ = new QCheckBox(QString::fromLatin1(form_.Check1.caption()), this);
    webBrowser1_ = new QTextBrowser(this);
    // Offline by construction: it shows local files only and follows no other link.
    webBrowser1_->setOpenLinks(false);
    webBrowser1_->setOpenExternalLinks(false);

    const std::pair<QWidget*, const char*> names[] = {
        {drive1_, "Drive1"},     {dir1_, "Dir1"},         {file1_, "File1"},   {text1_, "Text1"},
        {text2_, "Text2"},       {text3_, "Text3"},       {picture1_, "Picture1"}, {command1_, "Command1"},
        {command2_, "Command2"}, {check1_, "Check1"},     {webBrowser1_, "WebBrowser1"}};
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
    label6_->setText(QString::fromLatin1(form_.Label6.caption()));
    drive1_->setFocus();
}

template <class Handler>
void MainWindow::forward(Handler&& handler) {
    if (syncing_) return;
    handler();
    sync();
}

void MainWindow::connectEvents() {
    connect(drive1_, &QComboBox::activated, this, [this](int index) {
        forward([&] { form_.Drive1.setDrive(form_.Drive1.drives().at(static_cast<std::size_t>(index))); });
    });
    connect(dir1_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = dir1_->row(item);
        forward([&] { form_.Dir1.setPath(form_.Dir1.rows().at(static_cast<std::size_t>(row)).path); });
    });
    connect(file1_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) forward([&] { form_.File1.select(row); });
    });
    // A click on the name that is already selected changes no row, yet loads the file anew.
    file1_->viewport()->installEventFilter(this);
    connect(file1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = file1_->row(item);
        if (row == fileRowBeforePress_) forward([&] { form_.File1.select(row); });
    });
    const auto forwardSelection = [this](const ListWidget& list, tk::ListBox& box) {
        connect(list.view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this, &box](const QModelIndex& current) {
                    if (current.isValid()) forward([&] { box.setListIndex(current.row()); });
                });
    };
    forwardSelection(list1_, form_.List1);
    forwardSelection(list2_, form_.List2);
    connect(command1_, &QPushButton::clicked, this, [this] { forward([&] { form_.Command1.click(); }); });
    connect(command2_, &QPushButton::clicked, this, [this] { forward([&] { form_.Command2.click(); }); });
    connect(check1_, &QCheckBox::clicked, this, [this] { forward([&] { form_.Check1.click(); }); });
    connect(webBrowser1_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.isLocalFile()) webBrowser1_->setSource(url);
    });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == file1_->viewport() && event->type() == QEvent::MouseButtonPress) {
        fileRowBeforePress_ = file1_->currentRow();
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::formLoad() {
    move(0, 0);
    const QString page = QCoreApplication::applicationDirPath() + "/" + browserPage;
    webBrowser1_->setSource(QUrl::fromLocalFile(page));
    form_.Form_Load();
    sync();
}

void MainWindow::openSong(const std::string& path) {
    const std::filesystem::path song = std::filesystem::absolute(path);
    const std::string folder = song.parent_path().string();
    form_.Drive1.setDrive(form_.Drive1.driveOf(folder));
    form_.Dir1.setPath(folder);
    form_.File1.setFileName(song.filename().string());
    sync();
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
    if (changed(form_.Drive1)) {
        drive1_->clear();
        for (const auto& drive : form_.Drive1.drives()) drive1_->addItem(pathText(drive));
        const auto& drives = form_.Drive1.drives();
        const auto at = std::find(drives.begin(), drives.end(), form_.Drive1.drive());
        drive1_->setCurrentIndex(at == drives.end() ? -1 : static_cast<int>(at - drives.begin()));
    }
    if (changed(form_.Dir1)) {
        dir1_->clear();
        for (const auto& row : form_.Dir1.rows()) {
            auto* item = new QListWidgetItem(QString(row.depth * 2, ' ') + pathText(row.name), dir1_);
            item->setIcon(style()->standardIcon(row.open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
            item->setToolTip(pathText(row.path));
        }
    }
    if (changed(form_.File1)) {
        QStringList names;
        for (const auto& name : form_.File1.names()) names << pathText(name);
        QStringList shown;
        for (int row = 0; row < file1_->count(); ++row) shown << file1_->item(row)->text();
        // A click only moves the selection; a new folder brings new names.
        if (names != shown) {
            file1_->clear();
            file1_->addItems(names);
        }
        file1_->setCurrentRow(form_.File1.listIndex());
    }
}

void MainWindow::sync() {
    syncing_ = true;
    syncChooser();
    syncList(form_.List1, list1_);
    syncList(form_.List2, list2_);
    syncList(form_.List3, list3_);
    syncList(form_.List4, list4_);
    const std::pair<const tk::Label*, QLabel*> labels[] = {{&form_.Label2, label2_}, {&form_.Label3, label3_},
                                                           {&form_.Label4, label4_}, {&form_.Label5, label5_}};
    for (const auto& [label, widget] : labels) {
        if (changed(*label)) widget->setText(displayText(label->caption(), LineEnds::cr));
    }
    if (changed(form_.Label1)) label1_->setText(pathText(form_.Label1.caption()));
    if (changed(form_.Text1)) text1_->setPlainText(displayText(form_.Text1.text(), LineEnds::crlf));
    if (changed(form_.Text2)) text2_->setText(displayText(form_.Text2.text(), LineEnds::none));
    if (changed(form_.Text3)) text3_->setText(displayText(form_.Text3.text(), LineEnds::none));
    if (changed(form_.Picture1)) picture1_->update();
    if (changed(form_.Command1)) command1_->setEnabled(form_.Command1.enabled());
    if (changed(form_.Command2)) command2_->setEnabled(form_.Command2.enabled());
    if (changed(form_.Check1)) check1_->setChecked(form_.Check1.value() == 1);
    syncing_ = false;
}

void MainWindow::showRefusal(const Refusal& refusal) {
    lastMessage_ = pathText(refusal.path) + ":\n" + pathText(refusal.reason);
    auto* box = new QMessageBox(QMessageBox::Warning, "sonview", lastMessage_, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace son::qt
