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
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>
#include <memory>

#include "app/qt/hex_view_widget.h"
#include "app/qt/main_window.h"
#include "app/qt/piano_roll_widget.h"
#include "app/song_form.h"
#include "bench_songs.h"
#include "views/byte_map.h"
#include "views/hex_rows.h"
#include "views/piano_roll.h"
#include "views/shown_text.h"
#include "registry.h"

namespace son::bench {
namespace {

// Two notes of the first slot's track, far apart, as the roll shows it once the slot is chosen: a
// click on the roll alternates between them.
constexpr int clickedSlot = 1;
constexpr int clickedNotes[] = {1, 1001};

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
        if (form.state().page < 1000) form.goTo("p1000");
        click(k % 2 == 0 ? "nextPageButton" : "previousPageButton");
    }

    // A press on the note of the roll's scene, where the roll shows it.
    void pressNote(int event) const {
        auto* roll = widget<qt::PianoRollWidget>("pianoRoll");
        const auto& notes = roll->scene().notes;
        const auto note = std::find_if(notes.begin(), notes.end(), [event](const roll::NoteBox& n) {
            return n.slot == clickedSlot && n.noteEvent == event;
        });
        if (note == notes.end()) return;
        const QPointF at(note->box.x + note->box.width / 2 - roll->horizontalScrollBar()->value(),
                         note->box.y + note->box.height / 2 - roll->verticalScrollBar()->value());
        QMouseEvent press(QEvent::MouseButtonPress, at, roll->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(roll->viewport(), &press);
    }
    void pressHexKey(int key, Qt::KeyboardModifiers held = Qt::NoModifier) const {
        QKeyEvent press(QEvent::KeyPress, key, held);
        QCoreApplication::sendEvent(widget<qt::HexViewWidget>("hexView"), &press);
    }
    // The hex tab in front, the whole file in one scroll, the cursor on the last byte.
    void showHexView() const {
        auto* hex = widget<qt::HexViewWidget>("hexView");
        for (QWidget* w = hex; w != nullptr; w = w->parentWidget()) {
            if (auto* panel = qobject_cast<QTabWidget*>(w)) panel->setCurrentWidget(hex->parentWidget());
        }
        hex->setWholeFile(true);
        pressHexKey(Qt::Key_End, Qt::ControlModifier);
    }

    SongForm form;
    std::unique_ptr<qt::MainWindow> window;
};

// Which view the side panel shows while the action runs: the piano roll, as after a load, or
// the hex view.
enum class Side { roll, hex };

struct Action {
    const char* name;
    // The click on the form, and the same click on the window; the counter alternates where a
    // click on the same place twice would change nothing.
    std::function<void(Viewer&, int)> onForm;
    std::function<void(Viewer&, int)> onWindow;
    Side side = Side::roll;
};

// A screen of hex rows, as the form's side of the hex view's Page Up and Down moves.
constexpr std::int64_t hexScreen = 40 * hexRowBytes;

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
    {"arrangement click", [](Viewer& v, int k) { v.form.arrangementList.click(1 + k % 2); },
     [](Viewer& v, int k) { v.chooseRow("arrangementList", 1 + k % 2); }},
    {"slot click (2000 events)", [](Viewer& v, int k) { v.form.slotList.click(k % 2); },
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
    {"piano-roll click", [](Viewer& v, int k) { v.form.chooseNote(clickedSlot, clickedNotes[k % 2]); },
     [](Viewer& v, int k) { v.pressNote(clickedNotes[k % 2]); }},
    {"hex-view page",
     [](Viewer& v, int k) {
         const std::int64_t at = v.form.shownLength() - k % 2 * hexScreen;
         v.form.markBytes(at, at, at);
     },
     // Up a page from the file's end, then down again.
     [](Viewer& v, int k) { v.pressHexKey(k % 2 == 1 ? Qt::Key_PageUp : Qt::Key_PageDown); },
     Side::hex},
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
    viewer.form.slotList.click(0);
    if (onWindow) viewer.window->sync();
    if (onWindow && action.side == Side::hex) viewer.showHexView();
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
// box, line edits), and the same cells drawn onto plain widgets: the map's kilobyte, the hex
// rows in view, the piano roll's boxes. What Qt itself needs to show what the action shows.

// Characters in a grid of cells, drawn in runs of one colour: one text drawn a run.
class CellRuns {
public:
    CellRuns(QPainter& painter, const QFont& font) : painter_(painter), metrics_(font) {}
    CellRuns(const CellRuns&) = delete;
    CellRuns& operator=(const CellRuns&) = delete;
    ~CellRuns() { flush(); }
    void put(int column, int row, const QColor& colour, QChar c) {
        if (colour != colour_ || row != row_ || column != next_) {
            flush();
            colour_ = colour;
            at_ = QPointF(column * metrics_.averageCharWidth(), (row + 1) * metrics_.height());
            row_ = row;
        }
        run_ += c;
        next_ = column + 1;
    }

private:
    void flush() {
        if (run_.isEmpty()) return;
        painter_.setPen(colour_);
        painter_.drawText(at_, run_);
        run_.clear();
    }
    QPainter& painter_;
    QFontMetricsF metrics_;
    QString run_;
    QColor colour_;
    QPointF at_;
    int row_ = -1;
    int next_ = -1;
};

QColor lookColour(std::uint8_t b) {
    const Rgb c = byteLook(b).colour;
    return {c.red, c.green, c.blue};
}

// A plain widget that draws its cells onto white.
class Canvas : public QWidget {
public:
    explicit Canvas(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    virtual void draw(QPainter& painter) = 0;
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        draw(painter);
    }
};

// The map's kilobyte, a character a byte.
class CellsWidget : public Canvas {
public:
    using Canvas::Canvas;
    void show(const ByteMapModel& map) {
        cells_ = map;
        update();
    }

protected:
    void draw(QPainter& painter) override {
        CellRuns runs(painter, font());
        for (std::int64_t p = cells_.start(); const auto cell = cells_.cellOf(p); ++p) {
            const std::uint8_t b = cells_.bytes()[static_cast<std::size_t>(p - cells_.start())];
            runs.put(cell->column, cell->row, lookColour(b), QChar(static_cast<char16_t>(static_cast<unsigned char>(byteLook(b).ch))));
        }
    }

private:
    ByteMapModel cells_;
};

// Rows of sixteen bytes from a position: the offset, the bytes in hex, their characters.
class HexCellsWidget : public Canvas {
public:
    using Canvas::Canvas;
    void show(std::span<const std::uint8_t> bytes, std::int64_t first) {
        bytes_ = bytes;
        first_ = first;
        update();
    }

protected:
    void draw(QPainter& painter) override {
        CellRuns runs(painter, font());
        const int rows = static_cast<int>(height() / QFontMetricsF(font()).height());
        for (int r = 0; r < rows; ++r) {
            const std::int64_t rowStart = first_ + std::int64_t{hexRowBytes} * r;
            if (rowStart > static_cast<std::int64_t>(bytes_.size())) break;
            const QString offset = QString::asprintf("%08llX", static_cast<unsigned long long>(rowStart - 1));
            for (int c = 0; c < offset.size(); ++c) runs.put(c, r, Qt::gray, offset[c]);
            for (int k = 0; k < hexRowBytes && rowStart + k <= static_cast<std::int64_t>(bytes_.size()); ++k) {
                const std::uint8_t b = bytes_[static_cast<std::size_t>(rowStart + k - 1)];
                const QString hex = QString::asprintf("%02X ", b);
                for (int c = 0; c < hex.size(); ++c) runs.put(hexrow::hexColumn(k) + c, r, lookColour(b), hex[c]);
                runs.put(hexrow::glyphColumn(k), r, lookColour(b), QChar(shownChar(b)));
            }
        }
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::int64_t first_ = 1;
};

// The roll's note boxes, filled and outlined, a batch of rectangles for each run of one colour.
class RollCellsWidget : public Canvas {
public:
    using Canvas::Canvas;
    void show(std::vector<roll::NoteBox> notes) {
        notes_ = std::move(notes);
        update();
    }

protected:
    void draw(QPainter& painter) override {
        std::vector<QRectF> batch;
        for (std::size_t n = 0; n < notes_.size(); ++n) {
            const roll::Box& b = notes_[n].box;
            batch.emplace_back(b.x, b.y, b.width - 1, b.height - 1);
            if (n + 1 < notes_.size() && notes_[n + 1].fill == notes_[n].fill) continue;
            const QColor fill(notes_[n].fill.red, notes_[n].fill.green, notes_[n].fill.blue);
            painter.setBrush(fill);
            painter.setPen(fill.darker());
            painter.drawRects(batch.data(), static_cast<int>(batch.size()));
            batch.clear();
        }
    }

private:
    std::vector<roll::NoteBox> notes_;
};

// The size of the window's piano roll, where the bare roll draws the same boxes.
QSize windowRollSize() {
    const Viewer viewer(true);
    return viewer.widget<qt::PianoRollWidget>("pianoRoll")->viewport()->size();
}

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
        side = new QStackedWidget(&window);
        roll = new RollCellsWidget(side);
        roll->setFixedSize(windowRollSize());
        hex = new HexCellsWidget(side);
        side->addWidget(roll);
        side->addWidget(hex);
        layout->addWidget(report, 1, 0);
        layout->addWidget(name, 1, 1);
        layout->addWidget(number, 1, 2);
        layout->addWidget(cells, 1, 3);
        layout->addWidget(side, 0, 4, 2, 1, Qt::AlignTop);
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
    // The cells of the side view, as the form's views lay them out: outside the time.
    void layOutSide(const SongForm& form, Side shown) {
        side->setCurrentIndex(shown == Side::roll ? 0 : 1);
        const roll::Content& content = form.pianoRoll.content();
        rollNotes = roll::layOutRoll(content, roll::openingZoom(content, roll->width(), roll->height())).notes;
        hexFirst = std::max<std::int64_t>(1, form.byteMark.first() - form.byteMark.first() % hexRowBytes);
    }
    // What the form shows now, put into the bare views.
    void showAsTheForm(const SongForm& form) {
        const tk::ListBox* shown[] = {&form.arrangementList, &form.slotList, &form.eventList, &form.patternInfoList};
        for (int k = 0; k < 4; ++k) models[k]->setStringList(rowsOf(*shown[k]));
        report->setPlainText(QString::fromLatin1(form.reportBox.text().c_str()));
        name->setText(QString::fromLatin1(form.patternNameBox.text().c_str()));
        number->setText(QString::fromLatin1(form.patternNumberBox.text().c_str()));
        cells->show(form.byteMap.content());
        if (side->currentWidget() == roll) roll->show(rollNotes);
        if (side->currentWidget() == hex) hex->show(form.shownBytes(), hexFirst);
    }

    QWidget window;
    QListView* lists[4] = {};
    QStringListModel* models[4] = {};
    QPlainTextEdit* report = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* number = nullptr;
    CellsWidget* cells = nullptr;
    QStackedWidget* side = nullptr;
    RollCellsWidget* roll = nullptr;
    HexCellsWidget* hex = nullptr;
    std::vector<roll::NoteBox> rollNotes;
    std::int64_t hexFirst = 1;
};

// The form's action outside the time; the bare views given its result, and painted apart.
void yardstick(benchmark::State& state, const Action& action) {
    Viewer viewer(false);
    viewer.form.slotList.click(0);
    BareWindow bare;
    bare.layOutSide(viewer.form, action.side);
    bare.showAsTheForm(viewer.form);
    settle();
    int k = 1;
    std::chrono::duration<double, std::milli> painting{};
    for (auto _ : state) {
        state.PauseTiming();
        action.onForm(viewer, k++);
        bare.layOutSide(viewer.form, action.side);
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
    viewer.form.slotList.click(0);
    viewer.window->sync();
    settle();
    auto* roll = viewer.widget<qt::PianoRollWidget>("pianoRoll");
    int k = 1;
    for (auto _ : state) {
        state.PauseTiming();
        viewer.form.slotList.click(k++ % 2);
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
