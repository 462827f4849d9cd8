// The window's life: start-up, showing, and opening a path.
#include "app/qt/main_window.h"

#include "app/qt/help_view.h"

#include <QScreen>
#include <QTimer>

namespace son::qt {

void MainWindow::formLoad() {
    if (const QScreen* shown = screen()) {
        fitToScreen(shown->availableGeometry());
        move(shown->availableGeometry().topLeft());
    }
    forward([&] {
        form_.driveList.showMounted();
        form_.start();
        restoreSettings();
    });
}

void MainWindow::openPath(const std::string& path) {
    openOnPurpose([&] { forward([&] { form_.openPath(path); }); });
}

// Open Recent keeps the songs the user opened on purpose (the command line, a dialog, a drop,
// Enter or a double-click, Open Recent itself), not each one an arrow key walks past.
void MainWindow::openOnPurpose(const std::function<void()>& open) {
    const OpenSong* before = form_.song();
    open();
    if (form_.song() != nullptr && form_.song() != before) rememberSong(form_.song()->path());
}

// The help page takes longer to lay out than the rest of the window together: it comes just after
// the first frame, which shows the window without it.
void MainWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (helpAsked_) return;
    helpAsked_ = true;
    QTimer::singleShot(0, this, [this] { help_->showIfEmpty(); });
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!maximizeOnShow_) return;
    maximizeOnShow_ = false;
    setWindowState(windowState() | Qt::WindowMaximized);
}

}  // namespace son::qt
