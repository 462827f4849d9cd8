// What the window remembers between runs, in the desktop's usual place for settings: its
// geometry and splitters, the folder it showed, the songs opened last, the NoteOff switch and
// the zoom. A window given no settings starts clean and writes nothing.
#include "app/qt/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>

#include <algorithm>
#include <filesystem>

#include "app/qt/display_text.h"
#include "app/qt/remembered_geometry.h"
#include "app/qt/view_places.h"
#include "song/name_text.h"

namespace son::qt {
namespace {

constexpr const char* positionKey = "window/position";
constexpr const char* sizeKey = "window/size";
constexpr const char* maximizedKey = "window/maximized";
constexpr const char* folderKey = "chooser/folder";
constexpr const char* recentKey = "files/recent";
constexpr const char* noteOffKey = "view/noteOffShown";
constexpr const char* applyKey = "play/applyTrackSettings";
constexpr const char* zoomKey = "view/fixedPointSize";
constexpr const char* splittersGroup = "splitters";
constexpr const char* viewsGroup = "views";
constexpr std::size_t recentCount = 10;

// Paths are bytes: a name that is no UTF-8 is kept as it is.
QByteArray bytesOf(const std::string& path) { return QByteArray::fromStdString(path); }

}  // namespace

void MainWindow::useSettings(QSettings* settings) { settings_ = settings; }

void MainWindow::restoreSettings() {
    if (settings_ == nullptr) return;
    // The window's place as its frame stands, where a screen still shows it, and its size, both
    // fitted to the screen's room. (A geometry saved and restored whole drifts by the frame on a
    // display without a window manager.) What is not taken is not written back: the window
    // writes what it is.
    const QPoint position = settings_->value(positionKey, pos()).toPoint();
    const QScreen* shown = QGuiApplication::screenAt(position) != nullptr ? QGuiApplication::screenAt(position) : screen();
    const QRect room = shown->availableGeometry();
    const RememberedGeometry fitted = fittedGeometry(position, settings_->value(sizeKey, size()).toSize(), room);
    if (fitted.size) resize(*fitted.size);
    if (fitted.position) move(*fitted.position);
    if (settings_->value(maximizedKey, false).toBool()) setWindowState(windowState() | Qt::WindowMaximized);
    for (const QVariant& path : settings_->value(recentKey).toList()) recent_.push_back(path.toByteArray().toStdString());
    if (recent_.size() > recentCount) recent_.resize(recentCount);
    const std::string folder = settings_->value(folderKey).toByteArray().toStdString();
    std::error_code error;
    if (!folder.empty() && std::filesystem::is_directory(folder, error)) form_.openPath(folder);
    if (settings_->value(noteOffKey, true).toBool() != (form_.noteOffCheck.value() == 1)) form_.noteOffCheck.click();
    form_.applyTrackSettings(settings_->value(applyKey, true).toBool());
    settings_->beginGroup(splittersGroup);
    LineMoves saved;
    for (const QString& line : settings_->childKeys()) saved[line.toStdString()] = settings_->value(line).toInt();
    settings_->endGroup();
    lineMoves_ = rememberedMoves(saved, room.size());
    // Where each side-panel view stood; a value that names no place leaves it in its tab.
    settings_->beginGroup(viewsGroup);
    for (QWidget* page : views_->pages()) {
        const int place = settings_->value(page->objectName(), 0).toInt();
        if (place == static_cast<int>(ViewPlace::floating) || place == static_cast<int>(ViewPlace::filling)) {
            views_->place(page, static_cast<ViewPlace>(place));
        }
    }
    settings_->endGroup();
    zoomTo(settings_->value(zoomKey, fixedPointSize).toInt());
}

void MainWindow::saveSettings() {
    if (settings_ == nullptr) return;
    settings_->setValue(positionKey, pos());
    settings_->setValue(sizeKey, normalGeometry().size());
    settings_->setValue(maximizedKey, isMaximized());
    settings_->setValue(folderKey, bytesOf(form_.folderList.path()));
    QVariantList recent;
    for (const std::string& path : recent_) recent.push_back(bytesOf(path));
    settings_->setValue(recentKey, recent);
    settings_->setValue(noteOffKey, form_.noteOffCheck.value() == 1);
    settings_->setValue(applyKey, form_.state().playing == Playing::asPlayed);
    settings_->setValue(zoomKey, zoom_);
    settings_->remove(splittersGroup);
    settings_->beginGroup(splittersGroup);
    for (const auto& [line, move] : lineMoves_) settings_->setValue(QString::fromStdString(line), move);
    settings_->endGroup();
    settings_->beginGroup(viewsGroup);
    for (QWidget* page : views_->pages()) settings_->setValue(page->objectName(), static_cast<int>(views_->placeOf(page)));
    settings_->endGroup();
    settings_->sync();
}

// A song that loads goes to the top of the recent files; they are written as the window goes.
void MainWindow::rememberSong(const std::string& path) {
    std::erase(recent_, path);
    recent_.insert(recent_.begin(), path);
    if (recent_.size() > recentCount) recent_.resize(recentCount);
}

// File > Open Recent, made afresh each time it opens.
void MainWindow::listRecentFiles(QMenu* menu) {
    menu->clear();
    for (const std::string& path : recent_) {
        menu->addAction(nameText(path), this, [this, path] { openRecent(path); });
    }
    if (recent_.empty()) menu->addAction("No recent files")->setEnabled(false);
}

// A file that is gone leaves the list, and the status bar says so.
void MainWindow::openRecent(const std::string& path) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) return openPath(path);
    std::erase(recent_, path);
    saveSettings();
    forward([&] {
        form_.statusLine.show(quotedName(path) + " is no longer there; it is taken off the recent files",
                              tk::StatusLine::Kind::note);
    });
}

// Written once, as the window goes, however the program ends its event loop.
MainWindow::~MainWindow() { saveSettings(); }

}  // namespace son::qt
