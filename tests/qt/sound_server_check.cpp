// Space plays HARBOUR.SON's third pattern through a real sound server: the window, on the
// offscreen platform, plays to the server's null sink while parec records the sink's monitor,
// and the recording is measured. Run by sound_server_test.sh, which starts the server; alone,
// without one, it skips.
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProcess>
#include <QtTest>

#include "test_support/recorded_sound.h"
#include "window_fixture.h"

using namespace son;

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
        window->openPath(SONVIEW_EXAMPLES_DIR "/HARBOUR.SON");
        clickRow(widget<QListView>("arrangementList"), 3);
        QCOMPARE(form->arrangementList.listIndex(), 3);
        // The recorder and the window's audio device take their time to connect; then silence
        // before the key.
        Q_EMIT window->findChild<QMenu*>("playMenu")->aboutToShow();
        QTest::qWait(2500);
        QTest::keyClick(widget<QListView>("arrangementList"), Qt::Key_Space);
        auto* label = widget<QLabel>("playLabel");
        QTRY_VERIFY_WITH_TIMEOUT(label->text().startsWith("playing pattern 3"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(label->text().isEmpty(), 15000);  // the music has rung out
        QTest::qWait(500);
        stopWindow();
        parec.terminate();
        QVERIFY(parec.waitForFinished());

        // One bar at 120 beats a minute: two seconds of music, then its release.
        const test::RecordedSound heard = test::readWav(recording.toStdString());
        QVERIFY2(heard.rate > 0, "parec wrote no WAV file");
        const test::RecordedSound::Stretch loud = heard.louderThan(50);
        QVERIFY2(loud.from >= 0, "nothing was heard");
        QVERIFY2(loud.from >= 0.3, qPrintable(QString::number(loud.from)));
        const double length = loud.to - loud.from;
        QVERIFY2(length > 1.8 && length < 4.0, qPrintable(QString::number(length)));
        QVERIFY(heard.loudness(loud.from, loud.from + 1.5) > 200);
    }

private:
    test::TempFolder recordings;
};

QTEST_MAIN(SoundServerCheck)
#include "sound_server_check.moc"
