// The least a Qt Widgets program with text does to show its window: one label, whose font
// fontconfig must find before the first frame, as sonview's text must be. It says "shown" and
// quits as soon as the window is shown, the way `sonview --quit-when-shown` does: the benchmarks
// measure sonview's start-up and memory beside it.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window("sonview");
    window.resize(1001, 687);
    window.show();
    QTimer::singleShot(0, &app, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
