// The clicks of the window on the offscreen platform, each measured until the widgets hold the
// new content, beside the same click on the form alone (what the window adds to the work) and
// beside bare Qt views given the same content (what Qt itself needs to show it). The paint that
// follows is measured too.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStringListModel>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/qt/main_window.h"
#include "app/qt/piano_roll_widget.h"
#include "app/song_form.h"
#include "bench_songs.h"
#include "views/byte_map.h"
#include "registry.h"

namespace son::bench {
namespace {

// The largest song, loaded in a form, and in a window over it when the window is wanted.
struct Viewer {
    explicit Viewer(bool withWindow) {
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
    void chooseRow(const char* list, int row) const {
        auto* view = widget<QListView>(list);
        view->setCurrentIndex(view->model()->index(row, 0));
    }

    // Turns between pages 1000 and 1001, deep in the largest song, with the button of the
    // counter: "Next" for an even one, "Previous" for an odd one.
    template <class Click>
    void turnPage(int k, Click click) {
        if (form.song()->page() < 1000) form.goTo("p1000");
        click(k % 2 == 0 ? "nextPageButton" : "previousPageButton");
    }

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

// The window's clicks enter where the widgets hand them on: Enter on a file, a current row, a
// clicked button. Mouse events sent by QTest would also run the event loop, and paint, midway.
const Action actions[] = {
    {"file click",
     [](Viewer& v, int) { v.form.fileList.setFileName(std::filesystem::path(largestSong()).filename().string()); },
     [](Viewer& v, int) {
         // Enter on the song's name, which the load made the current row, loads it anew.
         QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
         QCoreApplication::sendEvent(v.widget<QListWidget>("fileList"), &enter);
     }},
    {"arrangement click", [](Viewer& v, int k) { v.form.arrangementList.setListIndex(1 + k % 2); },
     [](Viewer& v, int k) { v.chooseRow("arrangementList", 1 + k % 2); }},
    {"slot click (2000 events)", [](Viewer& v, int k) { v.form.slotList.setListIndex(k % 2); },
     [](Viewer& v, int k) { v.chooseRow("slotList", k % 2); }},
    {"NoteOff switch", [](Viewer& v, int) { v.form.noteOffCheck.click(); },
     [](Viewer& v, int) { v.widget<QAbstractButton>("noteOffCheck")->click(); }},
    {"next page",
     [](Viewer& v, int k) {
         v.turnPage(k, [&](const std::string& button) {
             (button == "nextPageButton" ? v.form.nextPageButton : v.form.previousPageButton).click();
         });
     },
     [](Viewer& v, int k) {
         v.turnPage(k, [&](const std::string& button) { v.widget<QAbstractButton>(button.c_str())->click(); });
     }},
};

// Runs the event loop until nothing is left to do: the delayed layouts of the lists and the
// paints they ask for in turn.
void settle() { QCoreApplication::processEvents(QEventLoop::AllEvents, 100); }

// The click is measured until the widgets hold the new content. The paint that follows, once the
// event loop runs, is measured apart (outside the benchmark's own time) as the counter paint_ms:
// the form alone has no pixels to set.
void act(benchmark::State& state, const Action& action, bool onWindow) {
    Viewer viewer(onWindow);
    // A slot's events are listed only once an entry and a slot are chosen.
    viewer.form.slotList.setListIndex(0);
    if (onWindow) viewer.window->sync();
    settle();
    int k = 1;
    std::chrono::duration<double, std::milli> painting{};
    for (auto _ : state) {
        (onWindow ? action.onWindow : action.onForm)(viewer, k++);
        if (!onWindow) continue;
        state.PauseTiming();
        const auto begin = std::chrono::steady_clock::now();
        settle();
        painting += std::chrono::steady_clock::now() - begin;
        state.ResumeTiming();
    }
    if (onWindow) state.counters["paint_ms"] = painting.count() / static_cast<double>(state.iterations());
}

// The yardstick of the window's actions: bare Qt views, each of the kind the window uses, given
// the same rows and text the form holds after the action (a string list model, a plain text
// box, line edits), and the map's kilobyte as cells drawn onto a plain widget. What Qt itself
// needs to show what the action shows.
class CellsWidget : public QWidget {
public:
    explicit CellsWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    void show(const ByteMapModel& map) {
        cells_ = map;
        update();
    }

protected:
    // Each row as runs of one colour, one text drawn a run.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QFontMetricsF metrics(font());
        QString run;
        QColor colour;
        QPointF at;
        const auto flush = [&] {
            if (run.isEmpty()) return;
            painter.setPen(colour);
            painter.drawText(at, run);
            run.clear();
        };
        for (std::int64_t p = cells_.start(); const auto cell = cells_.cellOf(p); ++p) {
            const ByteLook& look = byteLook(cells_.bytes()[static_cast<std::size_t>(p - cells_.start())]);
            const QColor c(look.colour.red, look.colour.green, look.colour.blue);
            if (c != colour || cell->column == 0) {
                flush();
                colour = c;
                at = QPointF(cell->column * metrics.averageCharWidth(), (cell->row + 1) * metrics.height());
            }
            run += QChar(static_cast<char16_t>(static_cast<unsigned char>(look.ch)));
        }
        flush();
    }

private:
    ByteMapModel cells_;
};

struct BareWindow {
    BareWindow() {
        auto* layout = new QGridLayout(&window);
        for (int k = 0; k < 4; ++k) {
            lists[k] = new QListView(&window);
            // Rows of one height, as the window's lists have: no view of thousands of rows goes without.
            lists[k]->setUniformItemSizes(true);
            models[k] = new QStringListModel(lists[k]);
            lists[k]->setModel(models[k]);
            layout->addWidget(lists[k], 0, k);
        }
        report = new QPlainTextEdit(&window);
        name = new QLineEdit(&window);
        number = new QLineEdit(&window);
        cells = new CellsWidget(&window);
        layout->addWidget(report, 1, 0);
        layout->addWidget(name, 1, 1);
        layout->addWidget(number, 1, 2);
        layout->addWidget(cells, 1, 3);
        window.resize(1600, 1000);
        window.show();
        QCoreApplication::processEvents();
    }
    static QStringList rowsOf(const tk::ListBox& list) {
        QStringList rows;
        rows.reserve(list.listCount());
        for (const std::string& row : list.rows()) rows << QString::fromLatin1(row.data(), static_cast<qsizetype>(row.size()));
        return rows;
    }
    // What the form shows now, put into the bare views.
    void showAsTheForm(const SongForm& form) {
        const tk::ListBox* shown[] = {&form.arrangementList, &form.slotList, &form.eventList, &form.patternInfoList};
        for (int k = 0; k < 4; ++k) models[k]->setStringList(rowsOf(*shown[k]));
        report->setPlainText(QString::fromLatin1(form.reportBox.text().c_str()));
        name->setText(QString::fromLatin1(form.patternNameBox.text().c_str()));
        number->setText(QString::fromLatin1(form.patternNumberBox.text().c_str()));
        cells->show(form.byteMap.content());
    }

    QWidget window;
    QListView* lists[4] = {};
    QStringListModel* models[4] = {};
    QPlainTextEdit* report = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* number = nullptr;
    CellsWidget* cells = nullptr;
};

// The form's action outside the time; the bare views given its result, and painted apart.
void yardstick(benchmark::State& state, const Action& action) {
    Viewer viewer(false);
    viewer.form.slotList.setListIndex(0);
    BareWindow bare;
    bare.showAsTheForm(viewer.form);
    settle();
    int k = 1;
    std::chrono::duration<double, std::milli> painting{};
    for (auto _ : state) {
        state.PauseTiming();
        action.onForm(viewer, k++);
        state.ResumeTiming();
        bare.showAsTheForm(viewer.form);
        state.PauseTiming();
        const auto begin = std::chrono::steady_clock::now();
        settle();
        painting += std::chrono::steady_clock::now() - begin;
        state.ResumeTiming();
    }
    state.counters["paint_ms"] = painting.count() / static_cast<double>(state.iterations());
}

// The piano roll of a slot's track laid out and painted; the slot is chosen on the form outside
// the time, alternating between two tracks of 2,000 events.
void drawRoll(benchmark::State& state) {
    Viewer viewer(true);
    viewer.form.slotList.setListIndex(0);
    viewer.window->sync();
    settle();
    auto* roll = viewer.widget<qt::PianoRollWidget>("pianoRoll");
    int k = 1;
    for (auto _ : state) {
        state.PauseTiming();
        viewer.form.slotList.setListIndex(k++ % 2);
        state.ResumeTiming();
        roll->refreshContent();
        roll->viewport()->repaint();
    }
    state.counters["notes"] = static_cast<double>(roll->scene().notes.size());
}

}  // namespace

void registerWindow() {
    benchmark::RegisterBenchmark("window/piano roll of a slot (2000 events)", drawRoll)->Unit(benchmark::kMicrosecond);
    for (const Action& action : actions) {
        const std::string name = action.name;
        benchmark::RegisterBenchmark(("form/" + name).c_str(), act, action, false)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("window/" + name).c_str(), act, action, true)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("bare Qt/" + name).c_str(), yardstick, action)->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace son::bench
