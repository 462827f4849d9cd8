// Each view of the side panel shown large: floating as a window of its own or filling the main
// window, back in its tab when its window closes, one view filling at a time, its place
// remembered; the roll and the hex view then use the room.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QtTest>

#include "app/qt/hex_view_widget.h"
#include "app/qt/panel_view.h"
#include "app/qt/piano_roll_widget.h"
#include "app/qt/view_places.h"
#include "window_fixture.h"

using namespace son;
using qt::ViewPlace;

namespace {

// A window of its own on a settings file, started as the program starts one.
struct Remembering {
    explicit Remembering(const QString& file) : settings(file, QSettings::IniFormat), window(form) {
        window.useSettings(&settings);
        window.formLoad();
    }
    qt::ViewPlaces* places() { return window.findChild<qt::ViewPlaces*>(); }
    QWidget* page(const char* name) { return window.findChild<QWidget*>(name); }

    QSettings settings;
    SongForm form;
    qt::MainWindow window;
};

}  // namespace

class ViewPlacesTest : public QObject, public test::WindowFixture {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        startWindow();
        window->resize(1920, 1050);
        (void)folder->write("A.SON", writer::write(test::windowSong()));
        clickFile("A.SON");
    }
    void cleanup() { stopWindow(); }

    void eachViewFloatsFillsAndComesBack_data() {
        QTest::addColumn<QString>("page");
        for (const char* page : {"helpBrowser", "pianoRoll", "hexPage", "differencesPage"}) QTest::newRow(page) << QString(page);
    }
    void eachViewFloatsFillsAndComesBack() {
        QFETCH(QString, page);
        QWidget* view = widget<QWidget>(qPrintable(page));
        auto* panel = widget<QTabWidget>("sidePanel");
        const int tabs = panel->count();

        places()->place(view, ViewPlace::floating);
        QVERIFY(view->window() != window.get());
        QVERIFY(view->window()->isVisible());
        QCOMPARE(panel->count(), tabs - 1);
        view->window()->close();  // closed, it goes back to its tab
        QTRY_COMPARE(panel->indexOf(view) >= 0, true);
        QCOMPARE(places()->placeOf(view), ViewPlace::panel);

        places()->place(view, ViewPlace::filling);
        QCOMPARE(view->window(), window.get());
        QVERIFY(view->isVisible());
        QVERIFY(!widget<QWidget>("scrollArea")->isVisible());
        QVERIFY(view->width() >= window->width() - 2);

        places()->place(view, ViewPlace::panel);
        QVERIFY(widget<QWidget>("scrollArea")->isVisible());
        QCOMPARE(panel->count(), tabs);
        QCOMPARE(panel->currentWidget(), view);
    }

    // A second view filling the window sends the first back to its tab, in its own place there.
    void oneViewFillsAtATime() {
        auto* panel = widget<QTabWidget>("sidePanel");
        QWidget* roll = widget<QWidget>("pianoRoll");
        QWidget* hex = widget<QWidget>("hexPage");
        const int rollTab = panel->indexOf(roll);
        places()->place(roll, ViewPlace::filling);
        places()->place(hex, ViewPlace::filling);
        QCOMPARE(places()->placeOf(roll), ViewPlace::panel);
        QCOMPARE(panel->indexOf(roll), rollTab);
        QCOMPARE(places()->placeOf(hex), ViewPlace::filling);
    }

    // F11 makes the shown view fill the window and F11 again puts it back; View > Piano Roll
    // offers the same for the roll.
    void theKeysAndTheMenuPlaceTheShownView() {
        window->activateWindow();
        QTRY_VERIFY(window->isActiveWindow());
        QWidget* shown = places()->shownPage();
        QTest::keyClick(window.get(), Qt::Key_F11);
        QCOMPARE(places()->placeOf(shown), ViewPlace::filling);
        QTest::keyClick(window.get(), Qt::Key_F11);
        QCOMPARE(places()->placeOf(shown), ViewPlace::panel);
        QAction* fill = nullptr;
        for (QAction* action : window->findChild<QMenu*>("pianoRollMenu")->actions()) {
            if (action->text().remove('&') == "Fill Window") fill = action;
        }
        QVERIFY(fill != nullptr);
        fill->trigger();
        QCOMPARE(places()->placeOf(widget<QWidget>("pianoRoll")), ViewPlace::filling);
    }

    // Maximized on a large screen, the roll filling the window has the room of it, fitted; the
    // hex view floating shows its sixteen bytes and their characters without scrolling sideways.
    void theRollAndTheHexViewUseTheRoom() {
        auto* roll = widget<qt::PianoRollWidget>("pianoRoll");
        places()->place(roll, ViewPlace::filling);
        QTRY_VERIFY(roll->width() >= 1400 && roll->height() >= 800);
        // Fitted to the whole room: the notes reach across it or down it, or are as large as
        // notes are drawn.
        const auto fitted = [roll] {
            const roll::Scene& scene = roll->scene();
            const QSize room = roll->noteView();
            const bool within = scene.width <= room.width() + 1 && scene.height <= room.height() + 1;
            const bool filled = scene.width >= room.width() * 0.9 || scene.height >= room.height() * 0.9 ||
                                (scene.zoom.beatWidth == roll::largest.beatWidth && scene.zoom.keyHeight == roll::largest.keyHeight);
            return within && filled;
        };
        QTRY_VERIFY(fitted());
        QVERIFY(roll->noteView().width() >= roll->width() * 2 / 3);

        QWidget* hex = widget<QWidget>("hexPage");
        places()->place(hex, ViewPlace::floating);
        auto* view = widget<qt::HexViewWidget>("hexView");
        QTRY_VERIFY(view->isVisible());
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        // Filling the window, the hex view has room for its inspector under the rows; back in the
        // side panel, the inspector never takes more of it than the rows keep.
        places()->place(hex, ViewPlace::filling);
        QTRY_VERIFY(widget<QLabel>("dataInspector")->isVisible());
        places()->place(hex, ViewPlace::panel);
        widget<QTabWidget>("sidePanel")->setCurrentWidget(hex);
        QTRY_VERIFY(view->isVisible());
        auto* inspector = widget<QLabel>("dataInspector");
        QTRY_VERIFY(!inspector->isVisible() || view->viewport()->height() >= inspector->height());
    }

    // Where each view stood comes back with the next start.
    void placesAreRemembered() {
        const QString file = QString::fromStdString(folder->path() + "/settings.ini");
        {
            Remembering first(file);
            first.places()->place(first.page("pianoRoll"), ViewPlace::filling);
            first.places()->place(first.page("differencesPage"), ViewPlace::floating);
        }
        Remembering second(file);
        QCOMPARE(second.places()->placeOf(second.page("pianoRoll")), ViewPlace::filling);
        QCOMPARE(second.places()->placeOf(second.page("differencesPage")), ViewPlace::floating);
        QCOMPARE(second.places()->placeOf(second.page("hexPage")), ViewPlace::panel);
    }

    // A new view is its own class and one line: registered, it has its tab, its View menu entry
    // and its places, and it follows the form after every handler.
    void aNewViewIsOneClassAndOneLine() {
        class LengthView final : public qt::PanelView {
        public:
            [[nodiscard]] QWidget* widget() override { return &label_; }
            [[nodiscard]] QString name() const override { return "Length"; }
            bool sync(const SongForm& form) override {
                label_.setText(QString::number(form.shownLength()));
                return false;
            }

        private:
            QLabel label_;
        };
        auto made = std::make_unique<LengthView>();
        QWidget* page = made->widget();
        window->addPanelView(std::move(made));  // the one line

        auto* panel = widget<QTabWidget>("sidePanel");
        QCOMPARE(panel->tabText(panel->indexOf(page)), QString("Length"));
        bool listed = false;
        for (QAction* action : window->findChild<QMenuBar*>("menuBar")->actions()) {
            if (action->text().remove('&') != "View") continue;
            for (QAction* entry : action->menu()->actions()) listed = listed || entry->text() == "Length";
        }
        QVERIFY(listed);
        window->openPath(folder->write("B.SON", writer::write(test::windowSong("Bridge"))));
        QCOMPARE(static_cast<QLabel*>(page)->text(), QString::number(form->shownLength()));
        places()->place(page, ViewPlace::floating);
        QVERIFY(page->window() != window.get());
        page->window()->close();
        QTRY_VERIFY(panel->indexOf(page) >= 0);
    }

private:
    qt::ViewPlaces* places() { return window->findChild<qt::ViewPlaces*>(); }
};

QTEST_MAIN(ViewPlacesTest)
#include "view_places_test.moc"
