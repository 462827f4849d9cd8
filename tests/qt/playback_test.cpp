// Play and Stop on the offscreen platform, sound going to FluidSynth's file driver: Space plays
// the shown pattern or the chosen slot's track, the roll's cursor and the sounding event row
// follow it, another load or Space stops it, the device opens ahead once a song is shown, and
// without an audio device Play says why not.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include "app/qt/piano_roll_widget.h"
#include "window_fixture.h"

using namespace son;

namespace {

// Two bars of quarter notes at 120 beats a minute, four seconds of music.
writer::Song playedSong() {
    using namespace writer;
    Song song = test::smallSong();
    std::vector<Event> events;
    for (int beat = 0; beat < 8; ++beat) {
        events.push_back(note(barOne + 192 * beat, static_cast<std::uint8_t>(60 + beat)));
        events.push_back(noteOff(barOne + 192 * beat + 180, static_cast<std::uint8_t>(60 + beat)));
    }
    events.push_back(endMarker());
    song.tracks = {LoadedTrack{trackHeader({.name = "Scale"}), events}};
    // The verse again at bar 2, cutting the first short.
    song.arrangement.push_back(arrangeEntry({.pattern = 1, .start = barOne + 768}));
    song.slots[1][0] = loadedTrackOffset(song, 0);
    return song;
}

}  // namespace

class PlaybackTest : public QObject, public test::WindowFixture {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        qputenv("SONVIEW_AUDIO_DRIVER", "file");
        qputenv("SONVIEW_AUDIO_FILE", QByteArray::fromStdString(sound.path() + "/played.wav"));
    }
    void init() {
        startWindow();
        showSongs();
    }
    void cleanup() { stopWindow(); }

    void spacePlaysThePatternAndTheCursorFollows() {
        widget<QListView>("arrangementList")->setFocus();
        QTest::keyClick(widget<QListView>("arrangementList"), Qt::Key_Space);
        QTRY_VERIFY(label().startsWith("playing pattern 1: Verse, bar 1"));
        QCOMPARE(play()->text().remove('&'), QString("Stop"));
        QTRY_VERIFY_WITH_TIMEOUT(roll()->playTick().value_or(0) > writer::barOne + 192, 5000);
        QTest::keyClick(widget<QListView>("arrangementList"), Qt::Key_Space);
        QVERIFY(!roll()->playTick());
        QVERIFY(label().isEmpty());
        QCOMPARE(play()->text().remove('&'), QString("Play"));
    }

    // With a slot chosen its track plays, and the event row that sounds is marked.
    void theSoundingEventRowIsMarked() {
        clickRow(widget<QListView>("slotList"), 0);
        play()->trigger();
        QTRY_VERIFY(label().startsWith("playing slot 1, track 17: Scale"));
        QTRY_VERIFY_WITH_TIMEOUT(markedRow("eventList") >= 2, 5000);
    }

    // Another song, pattern or slot ends what plays.
    void anotherLoadStops() {
        play()->trigger();
        QTRY_VERIFY(label().startsWith("playing"));
        clickFile("OTHER.SON");
        QVERIFY(label().isEmpty());
        QVERIFY(!roll()->playTick());
        QCOMPARE(play()->text().remove('&'), QString("Play"));
    }

    // A focused switch keeps Space for itself.
    void spaceOnTheSwitchSwitches() {
        auto* noteOff = widget<QCheckBox>("noteOffCheck");
        noteOff->setFocus();
        QVERIFY(noteOff->isChecked());
        QTest::keyClick(noteOff, Qt::Key_Space);
        QVERIFY(!noteOff->isChecked());
        QVERIFY(label().isEmpty());
    }

    // With no driver that opens, the menu's first opening finds out, and Play says why not.
    void withoutAnAudioDevicePlaySaysWhy() {
        stopWindow();
        qputenv("SONVIEW_AUDIO_DRIVER", "no-such-driver");
        startWindow();
        auto* menu = window->findChild<QMenu*>("playMenu");
        Q_EMIT menu->aboutToShow();
        QTRY_VERIFY(!play()->isEnabled());
        QVERIFY(play()->toolTip().contains("no audio device"));
        qputenv("SONVIEW_AUDIO_DRIVER", "file");
    }

    // Asked to, the window opens the device once a song is shown and says so until it is open;
    // Space then plays through it.
    void aShownSongOpensTheDeviceAhead() {
        stopWindow();
        startWindow();
        window->prepareSoundWhenASongShows();
        QVERIFY(label().isEmpty());
        showSongs();
        QCOMPARE(label(), QString::fromUtf8("connecting to the sound server\u2026"));
        QTRY_VERIFY(label().isEmpty());
        QVERIFY(play()->isEnabled());
        QTest::keyClick(widget<QListView>("arrangementList"), Qt::Key_Space);
        QTRY_VERIFY(label().startsWith("playing pattern 1: Verse"));
    }

    // A device opened ahead that does not open takes Play away with the reason, and nobody who
    // has not asked to play is shown an error.
    void aDeviceOpenedAheadThatFailsTakesPlayAway() {
        stopWindow();
        qputenv("SONVIEW_AUDIO_DRIVER", "no-such-driver");
        startWindow();
        window->prepareSoundWhenASongShows();
        showSongs();
        QTRY_VERIFY(!play()->isEnabled());
        QVERIFY(play()->toolTip().contains("no audio device"));
        auto* playSong = window->findChild<QAction*>("playSongCommand");
        QVERIFY(!playSong->isEnabled());
        QVERIFY(playSong->toolTip().contains("no audio device"));
        QVERIFY(label().isEmpty());
        QCOMPARE(form->statusLine.text().find("no audio device"), std::string::npos);
        qputenv("SONVIEW_AUDIO_DRIVER", "file");
    }

    // Shift+Space plays the song from the chosen row; the arrangement list marks the entry that
    // sounds and moves on to the next when it starts.
    void shiftSpacePlaysTheSongAndTheListFollows() {
        auto* arrangement = widget<QListView>("arrangementList");
        clickRow(arrangement, 1);
        QTest::keyClick(arrangement, Qt::Key_Space, Qt::ShiftModifier);
        QTRY_VERIFY(label().startsWith("playing the song from Verse, bar 1"));
        QTRY_COMPARE(markedRow("arrangementList"), 1);
        QTRY_VERIFY_WITH_TIMEOUT(markedRow("arrangementList") == 2, 8000);
        QVERIFY(label().contains("bar 2"));
        QTest::keyClick(arrangement, Qt::Key_Space);
        QCOMPARE(markedRow("arrangementList"), -1);
        QVERIFY(label().isEmpty());
    }

private:
    // The row a list marks as sounding; -1 for none.
    int markedRow(const char* list) {
        QAbstractItemModel* rows = widget<QListView>(list)->model();
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->index(row, 0).data(Qt::BackgroundRole).isValid()) return row;
        }
        return -1;
    }
    void showSongs() {
        (void)folder->write("PLAYED.SON", writer::write(playedSong()));
        (void)folder->write("OTHER.SON", writer::write(playedSong()));
        clickFile("PLAYED.SON");
    }
    qt::PianoRollWidget* roll() { return widget<qt::PianoRollWidget>("pianoRoll"); }
    QAction* play() { return window->findChild<QAction*>("playCommand"); }
    QString label() { return widget<QLabel>("playLabel")->text(); }

    test::TempFolder sound;
};

QTEST_MAIN(PlaybackTest)
#include "playback_test.moc"
