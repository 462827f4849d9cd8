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

    // Words wider than their places, as a desktop's larger font makes them: the controls grow to
    // show them whole, within the room beside them, and cover nothing.
    void controlsGrowToTheirWords_data() {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("buttons");  // what each paging button asks for
        QTest::addColumn<int>("noteOff");
        QTest::addColumn<int>("infoRows");
        QTest::newRow("designed words") << designedAreaSize() << 60 << 80 << 20;
        QTest::newRow("a larger font") << designedAreaSize() << 130 << 190 << 44;
        QTest::newRow("a larger font, wide") << designedAreaSize() + QSize(1200, 300) << 130 << 190 << 44;
        QTest::newRow("words the row cannot hold") << designedAreaSize() << 400 << 2000 << 44;
    }
    void controlsGrowToTheirWords() {
        QFETCH(QSize, area);
        QFETCH(int, buttons);
        QFETCH(int, noteOff);
        QFETCH(int, infoRows);
        const PaneLayout placed = layOutPanes(area, {});
        PaneLayout fitted = placed;
        fitCaptions(fitted, {buttons, buttons, noteOff, infoRows}, mapRoom);
        const auto at = [](const PaneLayout& layout, std::size_t place) { return layout.controls[place]; };
        const QRect report = at(placed, placeIndex("reportBox"));
        const QRect map = at(fitted, placeIndex("byteMap"));
        const int rowLeft = std::min(report.left(), map.left() + mapRoom.width() + 7);
        const QRect previous = at(fitted, placeIndex("previousPageButton")), next = at(fitted, placeIndex("nextPageButton"));
        const QRect events = at(placed, placeIndex("eventList"));
        const bool rowHoldsBoth = 2 * buttons < report.right() - rowLeft - 20;
        for (const std::size_t button : {placeIndex("previousPageButton"), placeIndex("nextPageButton")}) {
            const QRect was = at(placed, button), is = at(fitted, button);
            QCOMPARE(is.width(), rowHoldsBoth ? std::max(was.width(), buttons) : is.width());
            QCOMPARE(is.top(), was.top());
            QVERIFY(is.left() > map.right() && is.right() <= report.right());
        }
        QVERIFY(previous.right() < next.left());
        const QRect check = at(fitted, placeIndex("noteOffCheck"));
        QCOMPARE(check.width(), std::clamp(noteOff, at(placed, placeIndex("noteOffCheck")).width(), events.right() + 1 - check.left()));
        const QRect info = at(fitted, placeIndex("patternInfoList")), arrangement = at(fitted, placeIndex("arrangementList"));
        QCOMPARE(info.height(), std::max(infoRows, at(placed, placeIndex("patternInfoList")).height()));
        QCOMPARE(info.bottom(), at(placed, placeIndex("patternInfoList")).bottom());
        QVERIFY(arrangement.bottom() < info.top());
        QVERIFY(keepsMinimums(fitted, mapRoom));
    }
};

QTEST_MAIN(PaneLayoutTest)
#include "pane_layout_test.moc"
