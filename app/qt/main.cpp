// sonview: opens the window, optionally on a song file or a folder given as the one argument.
#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>

#include <cstdio>

#include "app/qt/local_path.h"
#include "app/qt/main_window.h"
#include "app/song_form.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("sonview");
    QApplication::setApplicationVersion(SONVIEW_VERSION);
    // The desktop entry's id: window managers match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName("org.sonview.sonview");
    QApplication::setWindowIcon(QIcon::fromTheme("org.sonview.sonview"));

    QCommandLineParser parser;
    parser.setApplicationDescription("A viewer for sequencer song files (*.SON).");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument("PATH", "a song file or a folder to open, as a path or a file:// URL", "[PATH]");
    const QCommandLineOption quitWhenShown("quit-when-shown",
                                           "Write \"shown\" on stdout as soon as the window is shown, and quit: "
                                           "how long start-up takes.");
    parser.addOption(quitWhenShown);
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) parser.showHelp(2);

    auto tables = son::makeSongTables();
    son::SongForm form(*tables);
    son::qt::MainWindow window(form);
    window.formLoad();
    if (!files.isEmpty()) window.openPath(son::qt::localPathOf(files.front()));
    window.show();
    // The word and the quit wait in the event loop behind the events that show the window.
    if (parser.isSet(quitWhenShown)) {
        QTimer::singleShot(0, &app, [] {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return QApplication::exec();
}
