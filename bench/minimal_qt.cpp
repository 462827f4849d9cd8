// The least a Qt Widgets program does to show a window: it says "shown" and quits as soon as the
// window is shown, the way `sonview --quit-when-shown` does: the benchmarks measure sonview's start-up and memory beside it.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1001, 687);
    window.show();
    QTimer::singleShot(0, &app, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
