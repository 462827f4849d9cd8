// The Song tab on the offscreen platform: a block for each entry over the song's roll, laid out
// once the tab is seen; a click on a block chooses its arrangement row, a click on a note its
// entry, slot and event; the chosen row's block is highlighted; the play cursor runs through the
// song while Shift+Space plays it; a drag across bars loops them.
#include <QListView>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

#include "app/qt/entry_strip_widget.h"
#include "app/qt/piano_roll_widget.h"
#include "window_fixture.h"

using namespace son;

namespace {

// The verse at bar 1, the chorus at bar 3 one level in, the verse again at bar 5.
writer::Song threeEntries() {
    using namespace writer;
    Song song = test::smallSong();
    song.patternNames[2] = "Chorus";
    song.arrangement = {arrangeEntry({.pattern = 1}), arrangeEntry({.pattern = 2, .start = barOne + 2 * 768, .nest = 1}),
                        arrangeEntry({.pattern = 1, .start = barOne + 4 * 768})};
    song.tracks = {LoadedTrack{trackHeader({.name = "Tune"}), {note(barOne, 60), noteOff(barOne + 96, 60), note(barOne + 192, 62),
                                                               noteOff(barOne + 288, 62), endMarker()}},
                   LoadedTrack{trackHeader({.name = "Hook"}), {note(barOne, 72), noteOff(barOne + 96, 72), endMarker()}}};
    song.slots[1][0] = loadedTrackOffset(song, 0);
    song.slots[2][1] = loadedTrackOffset(song, 1);
    return song;
}

}  // namespace

class SongViewTest : public QObject, public test::WindowFixture {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        qputenv("SONVIEW_AUDIO_DRIVER", "file");
        qputenv("SONVIEW_AUDIO_FILE", QByteArray::fromStdString(sound.path() + "/played.wav"));
    }
    void init() {
        startWindow();
        (void)folder->write("SONG.SON", writer::write(threeEntries()));
        writer::Song two = threeEntries();
        two.tracks[1].events = {writer::endMarker()};
        (void)folder->write("TWO.SON", writer::write(two));
        clickFile("SONG.SON");
    }
    void cleanup() { stopWindow(); }

    // Hidden in its tab the roll waits; seen, it is laid out beside the window and then holds
    // every entry's notes under their blocks.
    void theSongIsLaidOutOnceSeen() {
        QVERIFY(songRoll()->scene().notes.empty());
        showSongTab();
        QCOMPARE(songRoll()->scene().notes.size(), std::size_t{5});
        // Another song's roll goes at once, and its own comes once laid out.
        clickFile("TWO.SON");
        QVERIFY(songRoll()->scene().notes.empty());
        QTRY_COMPARE(songRoll()->scene().notes.size(), std::size_t{4});
        const auto& blocks = strip()->blocks();
        QCOMPARE(blocks.size(), std::size_t{3});
        QCOMPARE(blocks[1].text, std::string("Chorus"));
        QVERIFY(blocks[1].box.y > blocks[0].box.y);  // a lane of its own for the nested entry
        QVERIFY(strip()->placed(blocks[0]).right() <= strip()->placed(blocks[2]).left());
    }

    // A click on a block chooses its row, and the chosen row's block is the highlighted one.
    void aBlockChoosesItsRow() {
        showSongTab();
        QCOMPARE(strip()->chosen(), 1);
        // Near its left end: in the panel's narrow tab its right end lies under the legend.
        const QRectF chorus = strip()->placed(strip()->blocks()[1]);
        QTest::mouseClick(strip(), Qt::LeftButton, {}, QPoint(static_cast<int>(chorus.left()) + 4, static_cast<int>(chorus.center().y())));
        QCOMPARE(form->state().entry, 2);
        QCOMPARE(form->arrangementList.listIndex(), 2);
        QCOMPARE(strip()->chosen(), 2);
        clickRow(widget<QListView>("arrangementList"), 3);
        QCOMPARE(strip()->chosen(), 3);
    }

    // A click on a note of the third entry chooses that entry, the note's slot and its event.
    void aNoteChoosesItsEntrySlotAndEvent() {
        showSongTab();
        const roll::Scene& scene = songRoll()->scene();
        const auto last = std::max_element(scene.notes.begin(), scene.notes.end(),
                                           [](const roll::NoteBox& a, const roll::NoteBox& b) { return a.box.x < b.box.x; });
        QCOMPARE(last->entry, 3);
        // Scrolled to it, across and down: the panel's tab shows little of the song.
        songRoll()->horizontalScrollBar()->setValue(static_cast<int>(last->box.x - scene.keyboard - 10));
        songRoll()->verticalScrollBar()->setValue(static_cast<int>(last->box.y - roll::rulerHeight - 2));
        const QPointF at = songRoll()->viewportPoint({last->box.x + last->box.width / 2, last->box.y + last->box.height / 2});
        QTest::mouseClick(songRoll()->viewport(), Qt::LeftButton, {}, at.toPoint());
        QCOMPARE(form->state().entry, 3);
        QCOMPARE(form->state().slot, 0);
        QCOMPARE(form->eventList.listIndex(), 2);
    }

    // Shift+Space plays the song: the cursor runs through the roll and the strip; Space stops it.
    void thePlayCursorRunsThroughTheSong() {
        showSongTab();
        QTest::keyClick(widget<QListView>("arrangementList"), Qt::Key_Space, Qt::ShiftModifier);
        QTRY_VERIFY(songRoll()->playTick().has_value());
        QTest::keyClick(widget<QListView>("arrangementList"), Qt::Key_Space);
        QVERIFY(!songRoll()->playTick().has_value());
    }

    // A drag across the strip makes its bars the loop, which Play the Song repeats; a click off
    // every block plays on to the end again.
    void aDragLoopsItsBarsAndAClickBesidePlaysOn() {
        showSongTab();
        const QRectF verse = strip()->placed(strip()->blocks()[0]);
        QTest::mousePress(strip(), Qt::LeftButton, {}, QPoint(static_cast<int>(verse.left()) + 4, static_cast<int>(verse.center().y())));
        QTest::mouseMove(strip(), QPoint(static_cast<int>(verse.left()) + 30, static_cast<int>(verse.center().y())));
        QTest::mouseRelease(strip(), Qt::LeftButton, {}, QPoint(static_cast<int>(verse.left()) + 30, static_cast<int>(verse.center().y())));
        QVERIFY(form->state().loop.has_value());
        QCOMPARE(form->state().loop->from, writer::barOne);
        QCOMPARE(form->state().entry, 1);  // the drag chose no block
        QTest::keyClick(widget<QListView>("arrangementList"), Qt::Key_Space, Qt::ShiftModifier);
        QTRY_VERIFY_WITH_TIMEOUT(songRoll()->playTick().value_or(0) > form->state().loop->to - 200, 8000);
        QTRY_VERIFY_WITH_TIMEOUT(songRoll()->playTick().value_or(form->state().loop->to) < form->state().loop->from + 300, 8000);
        QTest::keyClick(widget<QListView>("arrangementList"), Qt::Key_Space);
        // Beside the verse, in the nested entries' lane, lies no block.
        const QRectF chorus = strip()->placed(strip()->blocks()[1]);
        QTest::mouseClick(strip(), Qt::LeftButton, {}, QPoint(static_cast<int>(verse.center().x()), static_cast<int>(chorus.center().y())));
        QVERIFY(!form->state().loop.has_value());
    }

private:
    // The tab shown, and its roll laid out (beside the window) once it lands.
    void showSongTab() {
        widget<QTabWidget>("sidePanel")->setCurrentWidget(widget<QWidget>("songView"));
        QVERIFY(widget<QWidget>("songView")->isVisible());
        QTRY_VERIFY(!songRoll()->scene().notes.empty());
        // The strip's new height laid out, and the roll fitted to what room it leaves.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    qt::PianoRollWidget* songRoll() { return widget<qt::PianoRollWidget>("songRoll"); }
    qt::EntryStripWidget* strip() { return widget<qt::EntryStripWidget>("entryStrip"); }

    test::TempFolder sound;
};

QTEST_MAIN(SongViewTest)
#include "song_view_test.moc"
