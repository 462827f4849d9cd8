// The least a Qt Widgets program with text does to show its window: one label, whose font
// fontconfig must find for the first frame, as sonview's text must be. It says "shown" and quits
// once its first frame is painted, the way `sonview --quit-when-shown` does: the benchmarks
// measure sonview's start-up and memory beside it.
#include <QApplication>
#include <QLabel>

#include <cstdio>

#include "app/qt/first_frame.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel window("sonview");
    window.resize(1001, 687);
    new son::qt::AfterFirstFrame(window, [] {
        std::fputs("shown\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    window.show();
    return QApplication::exec();
}
