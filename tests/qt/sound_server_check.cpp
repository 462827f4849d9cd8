// Space plays a long A4 through a real sound server and Space stops it: the window, on the
// offscreen platform, plays to the server's null sink while parec records the sink's monitor.
// What holds on any machine, however loaded, is checked: silence before the key, the note's
// pitch where it sounds, and silence after Stop, well before the note would have ended. How soon
// the sound comes is the benchmarks' to measure. Run by sound_server_test.sh, which starts the
// server; alone, without one, it skips.
#include <QLabel>
#include <QListView>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <cmath>

#include "test_support/recorded_sound.h"
#include "window_fixture.h"

using namespace son;

namespace {

// A4 on a flute (a strong fundamental) held for sixteen beats: eight seconds at 120 a minute.
writer::Song longNote() {
    using namespace writer;
    Song song = test::smallSong();
    constexpr std::uint8_t flute = 73;
    song.tracks = {LoadedTrack{trackHeader({.name = "A4"}),
                               {event(12, barOne, flute), note(barOne, 69, 200), noteOff(barOne + 16 * 192, 69), endMarker()}}};
    song.slots[1][0] = loadedTrackOffset(song, 0);
    return song;
}

}  // namespace

class SoundServerCheck : public QObject, public test::WindowFixture {
    Q_OBJECT

private Q_SLOTS:
    void spacePlaysThePatternThroughTheServer() {
        if (qEnvironmentVariableIsEmpty("SONVIEW_SOUND_SERVER_SINK")) QSKIP("no sound server was started for this check");
        qputenv("SONVIEW_AUDIO_DRIVER", "pulseaudio");
        const QString recording = QString::fromStdString(recordings.path() + "/heard.wav");
        QProcess parec;
        parec.start("parec", {"-d", qEnvironmentVariable("SONVIEW_SOUND_SERVER_SINK") + ".monitor", "--file-format=wav", recording});
        QVERIFY(parec.waitForStarted());
        startWindow();
        window->prepareSoundWhenASongShows();
        window->openPath(folder->write("LONG.SON", writer::write(longNote())));
        clickRow(widget<QListView>("arrangementList"), 1);
        QCOMPARE(form->arrangementList.listIndex(), 1);
        // The window's audio device connects once the song shows, and the recorder takes its
        // time; then silence before the key.
        auto* label = widget<QLabel>("playLabel");
        QTRY_VERIFY_WITH_TIMEOUT(label->text().isEmpty(), 10000);
        QTest::qWait(2500);
        QTest::keyClick(widget<QListView>("arrangementList"), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(label->text().startsWith("playing pattern 1"), 10000);
        QTest::qWait(1500);
        QTest::keyClick(widget<QListView>("arrangementList"), Qt::Key_Space);
        QVERIFY(label->text().isEmpty());
        QTest::qWait(2500);
        stopWindow();
        parec.terminate();
        QVERIFY(parec.waitForFinished());

        const test::RecordedSound heard = test::readWav(recording.toStdString());
        QVERIFY2(heard.rate > 0, "parec wrote no WAV file");
        const test::RecordedSound::Stretch loud = heard.louderThan(50);
        QVERIFY2(loud.from >= 0, "nothing was heard");
        QVERIFY2(loud.from >= 0.3, qPrintable("sound before the key, at " + QString::number(loud.from) + " to " + QString::number(loud.to) + " of " + QString::number(heard.seconds())));
        const double pitch = heard.strongestFrequency(loud.from + 0.1, std::min(loud.to, loud.from + 0.6), 300, 600);
        QVERIFY2(std::abs(pitch - 440) < 440 * 0.02, qPrintable("heard " + QString::number(pitch) + " Hz"));
        // Stopped, the note (eight seconds long) ends long before it would have.
        QVERIFY2(loud.to - loud.from < 6.0, qPrintable("sounded " + QString::number(loud.to - loud.from) + " s"));
        QVERIFY2(heard.seconds() - loud.to > 0.3, qPrintable("no silence after Stop: " + QString::number(heard.seconds() - loud.to)));
    }

private:
    test::TempFolder recordings;
};

QTEST_MAIN(SoundServerCheck)
#include "sound_server_check.moc"
