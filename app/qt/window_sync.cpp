// The widgets brought in line with the form's controls after each handler.
#include "app/qt/main_window.h"


#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemWatcher>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

#include <algorithm>
#include <filesystem>

#include "app/qt/background_work.h"
#include "app/qt/byte_map_widget.h"
#include "app/qt/display_text.h"
#include "app/qt/piano_roll_view.h"
#include "app/qt/folder_row_delegate.h"
#include "app/qt/ground.h"
#include "app/qt/hinted_list_view.h"
#include "app/qt/local_path.h"
#include "app/qt/panel_view.h"
#include "app/qt/rows_model.h"
#include "app/qt/view_places.h"
#include "views/byte_map.h"

namespace son::qt {

// A refusal carries the desktop's error sign, a warning its warning sign, in the status bar and
// beside the name in the file list alike: apart in shape and colour on every desktop.
QIcon MainWindow::signOf(tk::StatusLine::Kind kind) const {
    switch (kind) {
        case tk::StatusLine::Kind::error: return style()->standardIcon(QStyle::SP_MessageBoxCritical);
        case tk::StatusLine::Kind::warning: return style()->standardIcon(QStyle::SP_MessageBoxWarning);
        case tk::StatusLine::Kind::note: return {};
    }
    return {};
}

namespace {

QString fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return nameText(slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace

bool MainWindow::changed(const tk::Control& control) { return shownWatch_.changed(control); }

void MainWindow::syncList(const tk::ListBox& box, QListView* view, RowsModel* model) {
    if (!changed(box)) return;
    model->follow();
    if (box.listIndex() >= 0) {
        const QModelIndex index = model->index(box.listIndex());
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        view->scrollTo(index);
    } else {
        view->selectionModel()->clear();
    }
}

void MainWindow::watchFolder() {
    if (!folderWatcher_->directories().isEmpty()) folderWatcher_->removePaths(folderWatcher_->directories());
    folderWatcher_->addPath(qtPath(form_.folderList.path()));
}

// Each load: the song joins the recent files, and its file and folder are watched. A file
// replaced under its name leaves the watch on the old one: the folder's watch sees the
// replacement, and each load watches the file anew.
void MainWindow::followLoads() {
    if (form_.song() == watchedSong_) return;
    // What a search or comparison would find in the file that went is of no use now.
    work_->cancel();
    // The first song shown brings its music forward; after that the side panel stays as the user
    // leaves it.
    if (watchedSong_ == nullptr && form_.song() != nullptr && !songShown_) views_->bringForward(roll_->widget());
    songShown_ = songShown_ || form_.song() != nullptr;
    watchedSong_ = form_.song();
    if (!songWatcher_->files().isEmpty()) songWatcher_->removePaths(songWatcher_->files());
    if (!songWatcher_->directories().isEmpty()) songWatcher_->removePaths(songWatcher_->directories());
    if (watchedSong_ == nullptr) return;
    const QString path = qtPath(watchedSong_->path());
    songWatcher_->addPaths({path, qtPath(std::filesystem::path(watchedSong_->path()).parent_path().string())});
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
            item->setIcon(signOf(tk::StatusLine::Kind::error));
            item->setToolTip(plainToolTip("refused: the status bar says why"));
        } else if (files.warned(name)) {
            item->setIcon(signOf(tk::StatusLine::Kind::warning));
            item->setToolTip(plainToolTip("loaded with a warning: the status bar says what"));
        } else {
            item->setIcon(QIcon());
            item->setToolTip(QString());
        }
    }
    fileList_->setCurrentRow(files.listIndex());
}

// Every caption that its box may cut shows whole in its tooltip; the song's path also names the
// window, and the page caption's tooltip says the page and the song's length.
void MainWindow::syncLabel(const LabelOf& binding, QLabel* widget) {
    const tk::Label& label = form_.*binding.label;
    if (!changed(label)) return;
    if (binding.showsPath) {
        const std::string& path = label.caption();
        widget->setText(nameText(path));
        widget->setToolTip(plainToolTip(nameText(path)));
        const std::string note = form_.shown() ? form_.shown()->titleNote() : std::string();
        setWindowTitle(path.empty() ? QString("sonview")
                                    : fileNameOf(path) + (note.empty() ? QString() : " " + QString::fromStdString(note)) +
                                          QString::fromUtf8(" \u2014 sonview"));
        return;
    }
    widget->setText(displayText(label.caption(), LineEnds::cr));
    const bool fixedPitch = QFontInfo(widget->font()).fixedPitch();
    widget->setToolTip(plainToolTip(widget->text(), fixedPitch ? widget->font().family() : QString()));
    if (&label == &form_.pageCaptionLabel && !label.caption().empty() && form_.shownLength() > 0) {
        const std::int64_t length = form_.shownLength();
        widget->setToolTip(plainToolTip(
            QString("page %1 of %2\n%3 bytes").arg(form_.state().page).arg(pageCount(length)).arg(length)));
    }
}

void MainWindow::syncBound(const BoundWidget& bound) {
    const Binding& binding = bound.place->binding;
    if (const auto* label = std::get_if<LabelOf>(&binding)) return syncLabel(*label, qobject_cast<QLabel*>(bound.widget));
    if (const auto* list = std::get_if<ListOf>(&binding)) {
        auto* view = static_cast<HintedListView*>(bound.widget);
        if (list->hint != nullptr && hintWatch_.changed(form_.*list->hint)) view->setHint(displayText((form_.*list->hint).caption(), LineEnds::none));
        return syncList(form_.*list->list, view, bound.model);
    }
    if (const auto* button = std::get_if<ButtonOf>(&binding)) {
        const tk::PushButton& control = form_.*button->button;
        if (changed(control)) bound.widget->setEnabled(control.enabled());
        return;
    }
    const auto& text = std::get<TextOf>(binding);
    const tk::TextBox& box = form_.*text.box;
    if (!changed(box)) return;
    if (auto* lines = qobject_cast<QPlainTextEdit*>(bound.widget)) return lines->setPlainText(displayText(box.text(), text.lineEnds));
    qobject_cast<QLineEdit*>(bound.widget)->setText(displayText(box.text(), text.lineEnds));
}

// A refusal or a failure is marked as an error: the error sign and the error colour; a warning
// of a song that loaded, in its own sign and colour.
void MainWindow::syncStatus() {
    if (!changed(form_.statusLine)) return;
    const tk::StatusLine::Kind kind = form_.statusLine.kind();
    statusText_->setText(messageText(form_.statusLine.text()));
    statusText_->setToolTip(form_.statusLine.text().empty() ? QString() : plainToolTip(statusText_->text()));
    QPalette palette = statusBar_->palette();
    const ViewShades& shades = shadesOn(groundOf(palette));
    if (kind == tk::StatusLine::Kind::error) palette.setColor(QPalette::WindowText, qColour(shades.errorText));
    if (kind == tk::StatusLine::Kind::warning) palette.setColor(QPalette::WindowText, qColour(shades.warningText));
    statusText_->setPalette(palette);
    const int size = statusText_->fontMetrics().height();
    const QIcon sign = signOf(kind);
    statusIcon_->setPixmap(sign.isNull() ? QPixmap() : sign.pixmap(size, size));
    statusIcon_->setVisible(!sign.isNull());
}

void MainWindow::sync() {
    syncing_ = true;
    syncChooser();
    for (const BoundWidget& bound : bound_) syncBound(bound);
    syncStatus();
    const bool markChanged = changed(form_.byteMark);
    const bool hitsChanged = changed(form_.hitMarks);
    const bool differencesChanged = changed(form_.differenceMarks);
    if (changed(form_.byteMap) || markChanged || hitsChanged || differencesChanged) byteMap_->refresh();
    // Another song, pattern or slot ends what plays.
    if (changed(form_.pianoRoll) && playing_) stopPlaying();
    if (prepareWhenShown_ && form_.song() != nullptr) prepareSound();
    // Each registered view follows the form, and one with something new comes forward.
    for (const std::unique_ptr<PanelView>& view : panelViews_) {
        if (view->sync(form_)) views_->bringForward(view->widget());
    }
    if (changed(form_.noteOffCheck)) noteOffCheck_->setChecked(form_.noteOffCheck.value() == 1);
    if (changed(form_.reloadButton)) reloadButton_->setVisible(form_.reloadButton.enabled());
    if (changed(form_.showBytesButton)) showBytesButton_->setVisible(form_.showBytesButton.enabled());
    syncMenus();
    followLoads();
    syncing_ = false;
}

}  // namespace son::qt
