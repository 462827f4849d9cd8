// The pane layout's pure functions, as tables of cases: the designed places at the designed
// size, extra room shared out by the shares, a line moved as far as the minimums allow, and
// moves brought back where a smaller window cannot keep them.
#include <QtTest>

#include <cmath>
#include <cstdlib>

#include "app/qt/pane_layout.h"
#include "app/qt/window_layout.h"

using namespace son::qt;

namespace {

// The room the byte map's cells need, about what the window's fixed font asks for.
const QSize mapRoom(330, 160);
const QSize roomy = designedAreaSize() + QSize(900, 500);

QRect designedRect(const ControlPlace& p) {
    return {p.left / twipsPerPixel, p.top / twipsPerPixel, p.width / twipsPerPixel, p.height / twipsPerPixel};
}

}  // namespace

class PaneLayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theDesignedSizeShowsTheDesignedPlaces() {
        const PaneLayout layout = layOutPanes(designedAreaSize(), {});
        QVERIFY(!layout.wide);
        for (std::size_t n = 0; n < std::size(controlPlaces); ++n) {
            QCOMPARE(layout.controls[n], designedRect(controlPlaces[n]));
        }
        QVERIFY(keepsMinimums(layout, mapRoom));
    }

    // Extra width goes to each edge by its share: the map stands between the chooser's and the
    // lists' shares, so it gains the room between them.
    void extraRoomIsSharedByTheShares() {
        const int extra = 600;
        const PaneLayout layout = layOutPanes(designedAreaSize() + QSize(extra, 0), {});
        const QRect map = layout.controls[placeIndex("byteMap")];
        const QRect designed = designedRect(controlPlaces[placeIndex("byteMap")]);
        QCOMPARE(map.left(), designed.left() + static_cast<int>(std::lround(share::chooser * extra)));
        QCOMPARE(map.width(), designed.width() + static_cast<int>(std::lround((share::lists - share::chooser) * extra)));
        QCOMPARE(map.height(), designed.height());
    }

    void aMovedLineGoesAsFarAsTheMinimumsAllow_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("wanted");
        for (const SplitLine& line : splitLines) {
            for (const int wanted : {40, -40, 3000, -3000}) {
                QTest::addRow("%s by %d", line.key, wanted) << QString(line.key) << wanted;
            }
        }
    }
    void aMovedLineGoesAsFarAsTheMinimumsAllow() {
        QFETCH(QString, line);
        QFETCH(int, wanted);
        const std::string key = line.toStdString();
        const LineMoves moved = withLineMoved(roomy, {}, key, wanted, mapRoom);
        const int got = moved.at(key);
        QVERIFY(keepsMinimums(layOutPanes(roomy, moved), mapRoom));
        QVERIFY2(std::abs(got) <= std::abs(wanted) && got * wanted >= 0, qPrintable(QString::number(got)));
        if (got != wanted) {
            // One pixel further would break a minimum.
            LineMoves further = moved;
            further[key] = got + (wanted > 0 ? 1 : -1);
            QVERIFY(!keepsMinimums(layOutPanes(roomy, further), mapRoom));
        }
        QVERIFY(std::abs(wanted) > 1000 || got == wanted);  // a small move in a roomy window is taken whole
    }

    void movesComeBackWhereASmallerWindowCannotKeepThem_data() {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("chooser");
        QTest::addColumn<int>("panes");
        QTest::addColumn<bool>("keptWhole");
        QTest::newRow("roomy") << roomy << 200 << 150 << true;
        QTest::newRow("designed size") << designedAreaSize() << 200 << 150 << false;
        QTest::newRow("designed size, the other way") << designedAreaSize() << -120 << -100 << false;
        QTest::newRow("a little larger") << designedAreaSize() + QSize(60, 30) << 400 << 300 << false;
    }
    void movesComeBackWhereASmallerWindowCannotKeepThem() {
        QFETCH(QSize, area);
        QFETCH(int, chooser);
        QFETCH(int, panes);
        QFETCH(bool, keptWhole);
        const LineMoves asked{{"chooser", chooser}, {"panes", panes}};
        const LineMoves fitted = fittedMoves(area, asked, mapRoom);
        QVERIFY(keepsMinimums(layOutPanes(area, fitted), mapRoom));
        QCOMPARE(fitted == asked, keptWhole);
        for (const auto& [line, move] : asked) {
            const int kept = fitted.at(line);
            QVERIFY2(std::abs(kept) <= std::abs(move) && kept * move >= 0, qPrintable(QString::fromStdString(line)));
        }
    }

    // Wide enough, the event list stands beside the report and the side panel, at full height.
    void aWideWindowStandsTheEventsBeside() {
        const PaneLayout layout = layOutPanes(designedAreaSize() + QSize(1200, 300), {});
        QVERIFY(layout.wide);
        const QRect events = layout.controls[placeIndex("eventList")];
        const QRect report = layout.controls[placeIndex("reportBox")];
        const QRect panel = layout.controls[placeIndex("sidePanel")];
        QVERIFY(events.right() < report.left() && events.right() < panel.left());
        QCOMPARE(events.top(), report.top());
        QCOMPARE(panel.bottom(), events.bottom());
        QVERIFY(!layout.besideHandle.isEmpty());
        QVERIFY(keepsMinimums(layout, mapRoom));
    }
};

QTEST_MAIN(PaneLayoutTest)
#include "pane_layout_test.moc"
