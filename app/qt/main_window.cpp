// The window's life: start-up, showing, and opening a path.
#include "app/qt/main_window.h"

#include <QScreen>
#include <QTextBrowser>

namespace son::qt {

void MainWindow::formLoad() {
    if (const QScreen* shown = screen()) {
        fitToScreen(shown->availableGeometry());
        move(shown->availableGeometry().topLeft());
    }
    helpBrowser_->setSource(QUrl(QString("qrc:/help/") + browserPage));
    forward([&] {
        form_.driveList.showMounted();
        form_.start();
        restoreSettings();
    });
}

void MainWindow::openPath(const std::string& path) {
    forward([&] { form_.openPath(path); });
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!maximizeOnShow_) return;
    maximizeOnShow_ = false;
    setWindowState(windowState() | Qt::WindowMaximized);
}

}  // namespace son::qt
