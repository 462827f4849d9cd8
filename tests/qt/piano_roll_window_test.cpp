// The piano roll tab on the offscreen platform: what it paints, and its links with the rows and
// the status bar both ways; zooming and fitting.
#include <QAction>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>

#include "app/qt/piano_roll_widget.h"
#include "window_fixture.h"

using namespace son;

namespace {

// Two slots: a melody of three notes on slot 1, a bass note on slot 3.
writer::Song rollSong() {
    writer::Song song = test::smallSong();
    using namespace writer;
    song.tracks = {LoadedTrack{trackHeader({.name = "Melody"}),
                               {note(barOne, 60, 250), noteOff(barOne + 96, 60), note(barOne + 192, 64), noteOff(barOne + 384, 64),
                                note(barOne + 576, 67), endMarker()}},
                   LoadedTrack{trackHeader({.name = "Bass"}), {note(barOne, 36), noteOff(barOne + 768, 36), endMarker()}}};
    song.slots[1][0] = loadedTrackOffset(song, 0);
    song.slots[1][2] = loadedTrackOffset(song, 1);
    return song;
}

// A loud closed note, then a softer note that no NoteOff ends, open for four bars.
writer::Song openNoteSong() {
    using namespace writer;
    writer::Song song = test::smallSong();
    song.tracks = {LoadedTrack{trackHeader({.name = "Open"}),
                               {note(barOne, 72, 250), noteOff(barOne + 96, 72), note(barOne + 96, 48, 120),
                                control(barOne + 1536, 7, 100), endMarker()}}};
    song.slots[1][0] = loadedTrackOffset(song, 0);
    return song;
}

}  // namespace

class PianoRollWindowTest : public QObject, public test::WindowFixture {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        startWindow();
        // A window as wide as a maximized one on a large screen: the side panel at full height.
        window->resize(1920, 1050);
        QTRY_COMPARE(widget<QWidget>("designArea")->width(), 1920);
        (void)folder->write("ROLL.SON", writer::write(rollSong()));
        (void)folder->write("OPEN.SON", writer::write(openNoteSong()));
        clickFile("ROLL.SON");
        QTRY_VERIFY(roll()->isVisible());
    }
    void cleanup() { stopWindow(); }

    // The first song shown brings the roll forward, with every slot of the pattern in its colour.
    void theRollShowsThePatternsNotesInTheirSlotsColours() {
        QCOMPARE(widget<QTabWidget>("sidePanel")->currentWidget(), roll());
        const roll::Scene& scene = roll()->scene();
        QCOMPARE(scene.notes.size(), std::size_t{4});
        QCOMPARE(scene.legend.size(), std::size_t{2});
        QVERIFY(scene.zoom.keyHeight >= 8);
        const QImage painted = roll()->viewport()->grab().toImage();
        int looked = 0;
        for (const roll::NoteBox& note : scene.notes) {
            if (note.open) continue;
            const QPoint centre = centreOf(note);
            QVERIFY(roll()->viewport()->rect().contains(centre));
            QCOMPARE(painted.pixelColor(centre * painted.devicePixelRatio()), QColor(note.fill.red, note.fill.green, note.fill.blue));
            ++looked;
        }
        QCOMPARE(looked, 3);
    }

    // A note that no NoteOff ends fades out towards its end, also after notes of another shade
    // were drawn in a batch before it.
    void anOpenNoteFadesOutAfterClosedNotes() {
        clickFile("OPEN.SON");
        QTRY_COMPARE(roll()->scene().notes.size(), std::size_t{2});
        const roll::NoteBox open = roll()->scene().notes.back();
        QVERIFY(open.open);
        const QImage painted = roll()->viewport()->grab().toImage();
        const auto pixelAt = [&](double across) {
            const QPointF at(open.box.x + open.box.width * across, open.box.y + open.box.height / 2);
            return painted.pixelColor(roll()->viewportPoint(at).toPoint() * painted.devicePixelRatio());
        };
        QCOMPARE(pixelAt(0.3), QColor(open.fill.red, open.fill.green, open.fill.blue));
        QVERIFY(pixelAt(0.97).lightness() > pixelAt(0.3).lightness() + 40);
    }

    // The pointer on a note names its event row in the status bar's readout; off it, nothing.
    void thePointerOnANoteShowsItsEventRow() {
        const roll::NoteBox note = roll()->scene().notes.front();
        QTest::mouseMove(roll()->viewport(), centreOf(note));
        QCOMPARE(widget<QLabel>("readout")->text(),
                 QString::fromStdString(form->noteReadout(note.slot, note.track, note.noteEvent)));
        QVERIFY(widget<QLabel>("readout")->text().startsWith("slot 1, track 17, event 1:"));
        QTest::mouseMove(roll()->viewport(), QPoint(2, 2));  // the ruler's corner
        QVERIFY(widget<QLabel>("readout")->text().isEmpty());
    }

    // A click on a note chooses its slot and event rows and shows its record, and the pattern's
    // other slots stay, paled, at the zoom and place the user had; a chosen event row outlines
    // its note. A slot chosen in the list shows its track alone.
    void aClickOnANoteChoosesItsRowsAndARowMarksItsNote() {
        roll()->zoomTime(1);
        const roll::Zoom zoomed = roll()->scene().zoom;
        const roll::NoteBox bass = noteOfSlot(3);
        QTest::mouseClick(roll()->viewport(), Qt::LeftButton, {}, centreOf(bass));
        QCOMPARE(widget<QListView>("slotList")->currentIndex().row(), 2);
        QCOMPARE(widget<QListView>("eventList")->currentIndex().row(), 0);
        QVERIFY(form->byteMark.marked());
        QCOMPARE(roll()->scene().legend.size(), std::size_t{2});
        QCOMPARE(roll()->scene().zoom, zoomed);
        for (const roll::NoteBox& note : roll()->scene().notes) QCOMPARE(note.paled, note.slot != 3);

        clickRow(widget<QListView>("slotList"), 0);
        QCOMPARE(roll()->scene().legend.size(), std::size_t{1});
        clickRow(widget<QListView>("eventList"), 3);  // the NoteOff of the second note
        QCOMPARE(form->rollMark.content().event, 4);
        const auto marked = std::count_if(roll()->scene().notes.begin(), roll()->scene().notes.end(),
                                          [this](const roll::NoteBox& n) { return form->rollMark.content().marks(n); });
        QCOMPARE(marked, 1);
    }

    // A click on a note's bar in the velocity lane, under the notes, chooses that note.
    void aClickInTheVelocityLaneChoosesItsNote() {
        const roll::NoteBox bass = noteOfSlot(3);
        const double laneMiddle = roll()->noteView().height() + roll::velocityLaneHeight / 2;
        const QPointF bar = roll()->viewportPoint({bass.velocity.x + 1, 0});
        QTest::mouseClick(roll()->viewport(), Qt::LeftButton, {}, QPoint(static_cast<int>(bar.x()), static_cast<int>(laneMiddle)));
        QCOMPARE(widget<QListView>("slotList")->currentIndex().row(), 2);
        QCOMPARE(widget<QListView>("eventList")->currentIndex().row(), 0);
    }

    // Ctrl with the wheel zooms time about the pointer, Ctrl+Shift pitch; the View menu zooms and
    // fits too.
    void theWheelAndTheMenuZoomTimeAndPitch() {
        const roll::Zoom before = roll()->scene().zoom;
        wheel(Qt::ControlModifier, 120);
        QCOMPARE(roll()->scene().zoom.beatWidth, before.beatWidth * 1.25);
        QCOMPARE(roll()->scene().zoom.keyHeight, before.keyHeight);
        wheel(Qt::ControlModifier | Qt::ShiftModifier, -120);
        QCOMPARE(roll()->scene().zoom.keyHeight, std::max(roll::smallest.keyHeight, before.keyHeight / 1.25));
        command("Zoom Out Time")->trigger();
        QCOMPARE(roll()->scene().zoom.beatWidth, before.beatWidth);
        command("Fit to Window")->trigger();
        const roll::Scene& fitted = roll()->scene();
        QVERIFY(fitted.width <= roll()->noteView().width() + 1);
        QVERIFY(fitted.height <= roll()->noteView().height() + 1);
    }

    // The legend stands in a column of its own at the right: every note lies left of it, and its
    // pixels are the legend's, never a note's, whatever the zoom.
    void theLegendStandsBesideTheNotes() {
        const int column = roll()->noteView().width();
        QVERIFY(column < roll()->viewport()->width());
        for (int zoomed = 0; zoomed < 2; ++zoomed) {
            const QImage painted = roll()->viewport()->grab().toImage();
            for (const roll::NoteBox& note : roll()->scene().notes) {
                if (zoomed == 0) QVERIFY(roll()->viewportPoint({note.box.x + note.box.width, note.box.y}).x() <= column + 1);
                const QColor fill(note.fill.red, note.fill.green, note.fill.blue);
                for (int y = 0; y < painted.height(); y += 3) {
                    QVERIFY(painted.pixelColor(painted.width() - 2, y) != fill);
                }
            }
            command("Zoom In Time")->trigger();  // then the notes reach past the view, under where the legend stands
            command("Zoom In Time")->trigger();
        }
    }

    // Fitted, the roll fits its room again when the room grows; zoomed by the user, it keeps the
    // zoom.
    void theFittedRollFollowsItsRoom() {
        window->resize(1200, 800);
        QTRY_COMPARE(widget<QWidget>("designArea")->width(), 1200);
        command("Fit to Window")->trigger();
        // The maximized window stands the side panel at full height: the roll's room grows downwards.
        const double low = roll()->scene().zoom.keyHeight;
        window->resize(1920, 1050);
        QTRY_VERIFY(roll()->scene().zoom.keyHeight > low);
        QVERIFY(roll()->scene().width <= roll()->noteView().width() + 1);
        QVERIFY(roll()->scene().height <= roll()->noteView().height() + 1);
        wheel(Qt::ControlModifier, 120);
        const double chosen = roll()->scene().zoom.beatWidth;
        window->resize(1200, 800);
        QTRY_COMPARE(widget<QWidget>("designArea")->width(), 1200);
        QCOMPARE(roll()->scene().zoom.beatWidth, chosen);
    }

    // Behind another tab the roll holds no picture of the song shown; brought forward, it lays the
    // song out at the room it then has, fitted as a song newly opened.
    void aHiddenRollLaysOutWhenSeen() {
        auto* panel = widget<QTabWidget>("sidePanel");
        panel->setCurrentIndex(0);
        QTRY_VERIFY(!roll()->isVisible());
        clickFile("OPEN.SON");
        QVERIFY(roll()->scene().notes.empty());
        panel->setCurrentWidget(roll());
        QTRY_COMPARE(roll()->scene().notes.size(), std::size_t{2});
        const roll::NoteBox& first = roll()->scene().notes.front();
        QVERIFY(roll()->viewport()->rect().contains(centreOf(first)));
        QVERIFY(roll()->scene().zoom.keyHeight >= 8);
    }

private:
    qt::PianoRollWidget* roll() { return widget<qt::PianoRollWidget>("pianoRoll"); }
    QPoint centreOf(const roll::NoteBox& note) {
        return roll()->viewportPoint({note.box.x + note.box.width / 2, note.box.y + note.box.height / 2}).toPoint();
    }
    roll::NoteBox noteOfSlot(int slot) {
        for (const roll::NoteBox& note : roll()->scene().notes) {
            if (note.slot == slot) return note;
        }
        qFatal("no note of slot %d", slot);
    }
    void wheel(Qt::KeyboardModifiers held, int delta) {
        const QPointF at(roll()->viewport()->width() / 2.0, roll()->viewport()->height() / 2.0);
        QWheelEvent turn(at, roll()->viewport()->mapToGlobal(at), {}, QPoint(0, delta), Qt::NoButton, held, Qt::NoScrollPhase, false);
        QApplication::sendEvent(roll()->viewport(), &turn);
    }
    QAction* command(const QString& name) {
        for (QAction* action : window->findChild<QMenu*>("pianoRollMenu")->actions()) {
            if (action->text().remove('&') == name) return action;
        }
        qFatal("no command %s", qPrintable(name));
    }
};

QTEST_MAIN(PianoRollWindowTest)
#include "piano_roll_window_test.moc"
