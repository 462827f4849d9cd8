// The window's splitters and its wide arrangement on the offscreen platform: a handle dragged
// moves the line between panes and nothing else, stops where a pane would become useless, goes
// back on a double click and is remembered; a window as wide as a maximized one on 1920 x 1080
// stands the event list at full height beside the side panel.
#include <QCheckBox>
#include <QListView>
#include <QSettings>
#include <QtTest>

#include <map>

#include "app/qt/byte_map_widget.h"
#include "app/qt/elided_label.h"
#include "app/qt/main_window.h"
#include "app/qt/window_layout.h"
#include "window_fixture.h"

using namespace son;

namespace {

// A maximized window's room on a 1920 x 1080 screen, less a window manager's title bar.
constexpr QSize maximizedOnFullHd(1920, 1050);

void drag(QWidget* handle, QPoint by) {
    const QPoint from = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    QTest::mouseMove(handle, from + by);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, from + by);
}

std::map<QString, QRect> placesOf(QWidget& window) {
    std::map<QString, QRect> places;
    for (QWidget* pane : son::test::shownPanes(window)) places[pane->objectName()] = pane->geometry();
    return places;
}

// A track of many notes, one a beat, that slot 1 of the first pattern plays: a file of a dozen
// pages.
writer::Song longSong() {
    writer::Song song = test::windowSong();
    writer::LoadedTrack& track = song.tracks.front();
    track.events.clear();
    for (int beat = 0; beat < 1999; ++beat) {
        track.events.push_back(writer::note(writer::barOne + 48 * beat, static_cast<std::uint8_t>(48 + beat % 24)));
    }
    track.events.push_back(writer::endMarker());
    song.slots[1][0] = writer::loadedTrackOffset(song, 0);
    return song;
}

}  // namespace

class SplittersTest : public QObject, public test::WindowFixture {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        startWindow();
        window->resize(1400, 900);
        QTRY_COMPARE(widget<QWidget>("designArea")->width(), 1400);
    }
    void cleanup() { stopWindow(); }

    // A handle moves the panes on either side of its line by as much as it was dragged, and
    // leaves the others where they were.
    void aDraggedHandleMovesItsLine_data() {
        QTest::addColumn<QString>("handle");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QStringList>("grown");   // wider or taller by the drag
        QTest::addColumn<QStringList>("shrunk");  // narrower or shorter by it
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("chooser, right") << "chooserSplitter" << QPoint(40, 0) << QStringList{"fileList", "arrangementList"}
                                        << QStringList{"byteMap", "slotList"} << QStringList{"reportBox", "eventList"};
        QTest::newRow("chooser, below") << "arrangementSideSplitter" << QPoint(-30, 0)
                                        << QStringList{"byteMap", "slotList"} << QStringList{"fileList", "arrangementList"}
                                        << QStringList{"sidePanel"};
        QTest::newRow("lists") << "listsSplitter" << QPoint(-40, 0) << QStringList{"reportBox", "sidePanel", "eventList"}
                               << QStringList{"byteMap", "slotList"} << QStringList{"fileList"};
        QTest::newRow("folders") << "foldersSplitter" << QPoint(0, 20) << QStringList{"folderList"}
                                 << QStringList{"fileList"} << QStringList{"arrangementList", "byteMap"};
        QTest::newRow("arrangement") << "arrangementSplitter" << QPoint(0, -20) << QStringList{"arrangementList"}
                                     << QStringList{"fileList"} << QStringList{"folderList", "slotList"};
        QTest::newRow("report") << "reportSplitter" << QPoint(0, 20) << QStringList{"reportBox"}
                                << QStringList{"sidePanel"} << QStringList{"eventList", "byteMap"};
        QTest::newRow("panes") << "panesSplitter" << QPoint(0, 30) << QStringList{"byteMap", "sidePanel"}
                               << QStringList{"slotList", "eventList"} << QStringList{"fileList", "reportBox"};
        QTest::newRow("panes, right") << "eventsSplitter" << QPoint(0, -20) << QStringList{"slotList", "eventList"}
                                      << QStringList{"byteMap", "sidePanel"} << QStringList{"arrangementList"};
    }
    void aDraggedHandleMovesItsLine() {
        QFETCH(QString, handle);
        QFETCH(QPoint, by);
        QFETCH(QStringList, grown);
        QFETCH(QStringList, shrunk);
        QFETCH(QStringList, kept);
        const auto before = placesOf(*window);
        drag(widget<QWidget>(qPrintable(handle)), by);
        const auto after = placesOf(*window);
        const int moved = by.x() + by.y();
        const auto extent = [&by](const QRect& r) { return by.x() != 0 ? r.width() : r.height(); };
        for (const QString& name : grown) QCOMPARE(extent(after.at(name)), extent(before.at(name)) + std::abs(moved));
        for (const QString& name : shrunk) QCOMPARE(extent(after.at(name)), extent(before.at(name)) - std::abs(moved));
        for (const QString& name : kept) QCOMPARE(after.at(name), before.at(name));
        test::checkPanesApart(*window);
    }

    // Dragged as far as the pointer goes, a line stops where the map would lose a cell or a pane
    // would be too small to read; a double click puts it back where it was at the start.
    void aLineStopsShortOfUselessPanesAndADoubleClickPutsItBack() {
        const auto designed = placesOf(*window);
        auto* map = window->findChild<qt::ByteMapWidget*>("byteMap");
        const auto lastCell = [map] {
            return qt::ByteMapGeometry(QFontMetricsF(map->font()), map->logicalDpiY()).cellRect({15, 63}).toAlignedRect();
        };
        drag(widget<QWidget>("chooserSplitter"), QPoint(2000, 0));
        QVERIFY(widget<QWidget>("fileList")->width() > designed.at("fileList").width() + 100);
        QVERIFY(map->rect().contains(lastCell()));
        test::checkPanesApart(*window);

        drag(widget<QWidget>("chooserSplitter"), QPoint(-4000, 0));
        const int letter = widget<QWidget>("driveList")->fontMetrics().averageCharWidth();
        QVERIFY(widget<QWidget>("driveList")->width() < designed.at("driveList").width() - 100);
        QVERIFY(widget<QWidget>("driveList")->width() >= 2 * letter);
        test::checkPanesApart(*window);

        drag(widget<QWidget>("panesSplitter"), QPoint(0, -2000));
        QVERIFY(map->rect().contains(lastCell()));
        test::checkPanesApart(*window);

        for (const char* handle : {"chooserSplitter", "panesSplitter"}) {
            auto* h = widget<QWidget>(handle);
            QTest::mouseDClick(h, Qt::LeftButton, {}, h->rect().center());
        }
        QCOMPARE(placesOf(*window), designed);
    }

    // A line moved in a large window comes nearer its own place as the window gets smaller, so
    // that every pane keeps its minimum, and goes back out as the window grows again.
    void aSmallerWindowBringsMovedLinesBack() {
        drag(widget<QWidget>("listsSplitter"), QPoint(300, 0));
        const QRect moved = widget<QWidget>("eventList")->geometry();
        window->resize(1001, 800);
        QTRY_COMPARE(widget<QWidget>("designArea")->width(), 1001);
        auto* map = window->findChild<qt::ByteMapWidget*>("byteMap");
        QVERIFY(map->rect().contains(
            qt::ByteMapGeometry(QFontMetricsF(map->font()), map->logicalDpiY()).cellRect({15, 63}).toAlignedRect()));
        test::checkPanesApart(*window);
        window->resize(1400, 900);
        QTRY_COMPARE(widget<QWidget>("eventList")->geometry(), moved);
    }

    // As wide as a maximized window on 1920 x 1080, the event list stands at full height beside
    // the report and the side panel, shows at least 50 rows, and has its own splitter; every
    // caption but the page's text shows its first line whole.
    void aWideWindowStandsTheEventListBesideTheSidePanel() {
        (void)folder->write("LONG.SON", writer::write(longSong()));
        clickFile("LONG.SON");
        clickRow(widget<QListView>("slotList"), 0);
        QVERIFY(rowsOf("eventList").size() > 100);
        // The last page has the longest page caption.
        QTest::keyClick(widget<QWidget>("byteMap"), Qt::Key_End);
        const QString pageCaption = widget<QLabel>("pageCaptionLabel")->text();
        QVERIFY2(pageCaption.contains(QRegularExpression("page +\\d\\d of +\\d\\d")), qPrintable(pageCaption));
        window->resize(maximizedOnFullHd);
        QTRY_COMPARE(widget<QWidget>("designArea")->width(), maximizedOnFullHd.width());
        test::checkPanesApart(*window);
        auto* events = widget<QListView>("eventList");
        const QRect panel = widget<QWidget>("sidePanel")->geometry();
        QVERIFY(events->geometry().right() < panel.left());
        QVERIFY(events->geometry().top() <= widget<QWidget>("reportBox")->geometry().top());
        QVERIFY(panel.height() > widget<QWidget>("byteMap")->height());
        const int rows = events->viewport()->height() / events->sizeHintForRow(0);
        QVERIFY2(rows >= 50, qPrintable(QString::number(rows)));

        for (const auto& place : qt::controlPlaces) {
            auto* label = qobject_cast<QLabel*>(widget<QWidget>(place.name));
            // The text caption holds a whole page's text, up to a kilobyte: it shows what fits.
            if (label == nullptr || QString(place.name) == "textCaptionLabel") continue;
            QString firstLine = label->text().section('\n', 0, 0);
            while (firstLine.endsWith(' ')) firstLine.chop(1);
            const QString shown = qt::elidedAtWords(label->text(), QFontMetricsF(label->font()), label->contentsRect().width());
            QVERIFY2(shown.startsWith(firstLine), qPrintable(QString(place.name) + ": " + shown));
        }
        auto* noteOff = widget<QCheckBox>("noteOffCheck");
        QVERIFY(noteOff->width() >= noteOff->sizeHint().width());

        auto* beside = widget<QWidget>("besideSplitter");
        QVERIFY(beside->isVisible());
        const int width = events->width();
        drag(beside, QPoint(60, 0));
        QCOMPARE(events->width(), width + 60);
        test::checkPanesApart(*window);

        window->resize(1280, 1000);
        QTRY_VERIFY(!beside->isVisible());
        QVERIFY(events->geometry().top() > widget<QWidget>("sidePanel")->geometry().bottom());
        test::checkPanesApart(*window);
    }

    // The lines the user moved come back with the next start.
    void movedLinesAreRemembered() {
        const QString file = QString::fromStdString(folder->path() + "/settings.ini");
        QRect moved;
        {
            Remembering first(file);
            first.window.resize(1400, 900);
            QTRY_COMPARE(first.window.findChild<QWidget*>("designArea")->width(), 1400);
            drag(first.window.findChild<QWidget*>("chooserSplitter"), QPoint(50, 0));
            drag(first.window.findChild<QWidget*>("panesSplitter"), QPoint(0, 40));
            moved = first.window.findChild<QWidget*>("byteMap")->geometry();
        }
        Remembering second(file);
        QTRY_COMPARE(second.window.findChild<QWidget*>("byteMap")->geometry(), moved);
    }

private:
    // A window started and shown with its settings in a file.
    struct Remembering {
        explicit Remembering(const QString& file) : settings(file, QSettings::IniFormat), window(form) {
            window.useSettings(&settings);
            window.formLoad();
            window.show();
        }
        QSettings settings;
        SongForm form;
        qt::MainWindow window;
    };
};

QTEST_MAIN(SplittersTest)
#include "splitters_test.moc"
