// The least a Qt Widgets program does to show a window, quitting as soon as it is shown, the way
// `sonview --quit-when-shown` does: the benchmarks measure sonview's start-up and memory beside it.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1001, 687);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
