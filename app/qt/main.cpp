// sonview: opens the window, optionally on a song file or a folder given as the one argument.
#include <QApplication>
#include <QIcon>
#include <QSettings>

#include <cstdio>
#include <optional>
#include <variant>

#include "about/about.h"
#include "app/qt/first_frame.h"
#include "app/qt/local_path.h"
#include "app/qt/main_window.h"
#include "app/song_form.h"
#include "app/viewer_args.h"

namespace {

// Answers --help and --version; nothing when the command line asks for the window.
std::optional<int> answerWithoutAWindow(const son::ViewerArgs& args) {
    if (args.help) return std::fputs(son::viewerUsage().c_str(), stdout) < 0 ? 1 : 0;
    if (args.version) return std::fputs(son::versionText("sonview").c_str(), stdout) < 0 ? 1 : 0;
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // Help and version need no display; a command line that holds the toolkit's own options
    // (-platform, -style...) is read again once the toolkit has taken them out.
    const auto early = son::parseViewerArgs(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* args = std::get_if<son::ViewerArgs>(&early)) {
        if (const auto status = answerWithoutAWindow(*args)) return *status;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName("sonview");
    QApplication::setApplicationVersion(SONVIEW_VERSION);
    // The desktop entry's id: window managers match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName("org.sonview.sonview");
    QApplication::setWindowIcon(QIcon::fromTheme("org.sonview.sonview"));

    const auto parsed = son::parseViewerArgs(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* error = std::get_if<son::ArgsError>(&parsed)) {
        std::fprintf(stderr, "sonview: %s\nTry 'sonview --help' for more.\n", error->message.c_str());
        return 2;
    }
    const son::ViewerArgs& args = std::get<son::ViewerArgs>(parsed);
    if (const auto status = answerWithoutAWindow(args)) return *status;

    // The desktop's usual place: ~/.config/sonview/sonview.conf.
    QApplication::setOrganizationName("sonview");
    std::optional<QSettings> settings;
    if (!args.noSettings && qEnvironmentVariableIsEmpty("SONVIEW_NO_SETTINGS")) settings.emplace();
    son::SongForm form;
    son::qt::MainWindow window(form);
    window.useSettings(settings ? &*settings : nullptr);
    window.formLoad();
    // A start timed to its first frame does not wait for a sound server to answer.
    if (!args.quitWhenShown) window.prepareSoundWhenASongShows();
    if (args.path) window.openPath(son::qt::localPathOf(*args.path));
    if (args.quitWhenShown) {
        new son::qt::AfterFirstFrame(window, [] {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    window.show();
    return QApplication::exec();
}
