// The clicks of the window on the offscreen platform, each measured until the widgets hold the
// new content, beside the same click on the form alone: what the window adds to the work.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QListView>
#include <QListWidget>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/qt/main_window.h"
#include "app/song_form.h"
#include "bench_songs.h"
#include "registry.h"

namespace son::bench {
namespace {

// The largest song, loaded in a form, and in a window over it when the window is wanted.
struct Viewer {
    explicit Viewer(bool withWindow) : tables(makeSongTables()), form(*tables) {
        if (withWindow) {
            window = std::make_unique<qt::MainWindow>(form);
            window->formLoad();
            window->openPath(largestSong());
            window->show();
            QCoreApplication::processEvents();
        } else {
            form.start();
            form.openSong(largestSong());
        }
    }
    template <class W>
    W* widget(const char* name) const {
        return window->findChild<W*>(name);
    }
    void clickRow(const char* list, int row) const {
        auto* view = widget<QListView>(list);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
    }

    std::unique_ptr<SongTables> tables;
    SongForm form;
    std::unique_ptr<qt::MainWindow> window;
};

struct Action {
    const char* name;
    // The click on the form, and the same click on the window; the counter alternates where a
    // click on the same place twice would change nothing.
    std::function<void(Viewer&, int)> onForm;
    std::function<void(Viewer&, int)> onWindow;
};

const Action actions[] = {
    {"file click",
     [](Viewer& v, int) { v.form.fileList.setFileName(std::filesystem::path(largestSong()).filename().string()); },
     [](Viewer& v, int) {
         auto* files = v.widget<QListWidget>("fileList");
         const QString name = QString::fromStdString(std::filesystem::path(largestSong()).filename().string());
         const QRect row = files->visualItemRect(files->findItems(name, Qt::MatchExactly).at(0));
         QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, row.center());
     }},
    {"arrangement click", [](Viewer& v, int k) { v.form.arrangementList.setListIndex(1 + k % 2); },
     [](Viewer& v, int k) { v.clickRow("arrangementList", 1 + k % 2); }},
    {"slot click (2000 events)", [](Viewer& v, int k) { v.form.slotList.setListIndex(k % 2); },
     [](Viewer& v, int k) { v.clickRow("slotList", k % 2); }},
    {"NoteOff switch", [](Viewer& v, int) { v.form.noteOffCheck.click(); },
     [](Viewer& v, int) {
         auto* box = v.widget<QAbstractButton>("noteOffCheck");
         QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
     }},
    {"next page",
     [](Viewer& v, int) {
         v.form.tables.pageNo = 1000;
         v.form.nextPageButton.click();
     },
     [](Viewer& v, int) {
         v.form.tables.pageNo = 1000;
         QTest::mouseClick(v.widget<QAbstractButton>("nextPageButton"), Qt::LeftButton);
     }},
};

void act(benchmark::State& state, const Action& action, bool onWindow) {
    Viewer viewer(onWindow);
    // A slot's events are listed only once an entry and a slot are chosen.
    viewer.form.slotList.setListIndex(0);
    if (onWindow) viewer.window->sync();
    int k = 1;
    for (auto _ : state) (onWindow ? action.onWindow : action.onForm)(viewer, k++);
}

}  // namespace

void registerWindow() {
    for (const Action& action : actions) {
        const std::string name = action.name;
        benchmark::RegisterBenchmark(("form/" + name).c_str(), act, action, false)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("window/" + name).c_str(), act, action, true)->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace son::bench
