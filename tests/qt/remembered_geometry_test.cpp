// What the settings file says of the window's geometry, fitted to the screen before it is used:
// sizes, places and splitter moves from a file anyone may have edited.
#include <QtTest>

#include <climits>

#include "app/qt/remembered_geometry.h"

using namespace son::qt;

namespace {

// The room a screen leaves for the window, 1920 by 1050; every row's expected position and size is
// worked out against it.
const QRect screenRoom(0, 0, 1920, 1050);

}  // namespace

class RememberedGeometryTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives a saved position and size and what should come back; an empty optional means
    // the saved value is expected to be dropped, not fitted.
    void sizesAndPlacesAreFittedToTheRoom_data() {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<std::optional<QPoint>>("placed");
        QTest::addColumn<std::optional<QSize>>("sized");
        QTest::newRow("as it was") << QPoint(100, 50) << QSize(800, 600) << std::optional(QPoint(100, 50))
                                   << std::optional(QSize(800, 600));
        // A size of INT_MAX both ways is expected to shrink to the whole room, 1920 by 1050, with
        // the position kept.
        QTest::newRow("the largest number") << QPoint(0, 0) << QSize(INT_MAX, INT_MAX) << std::optional(QPoint(0, 0))
                                            << std::optional(screenRoom.size());
        // Only the side that is too big is cut: 5000 wide becomes 1920, while the height of 600
        // stays.
        QTest::newRow("wider than the screen") << QPoint(0, 0) << QSize(5000, 600) << std::optional(QPoint(0, 0))
                                               << std::optional(QSize(1920, 600));
        // To lie whole, an 800 by 600 window at (1800, 1000) must move to x = 1920 - 800 = 1120
        // and y = 1050 - 600 = 450, keeping its size.
        QTest::newRow("moved in to lie whole") << QPoint(1800, 1000) << QSize(800, 600) << std::optional(QPoint(1120, 450))
                                               << std::optional(QSize(800, 600));
        // A size with no area, negative here or zero below, is expected to yield no size while the
        // position is kept.
        QTest::newRow("negative size") << QPoint(10, 10) << QSize(-5, 400) << std::optional(QPoint(10, 10))
                                       << std::optional<QSize>();
        QTest::newRow("empty size") << QPoint(10, 10) << QSize(0, 0) << std::optional(QPoint(10, 10)) << std::optional<QSize>();
        // A position this far off yields no position; the size on its own is still kept.
        QTest::newRow("off the screen") << QPoint(INT_MIN, INT_MAX) << QSize(800, 600) << std::optional<QPoint>()
                                        << std::optional(QSize(800, 600));
    }
    void sizesAndPlacesAreFittedToTheRoom() {
        QFETCH(QPoint, position);
        QFETCH(QSize, size);
        QFETCH(std::optional<QPoint>, placed);
        QFETCH(std::optional<QSize>, sized);
        // The position and the size are compared separately, so one can be dropped while the other
        // is kept.
        const RememberedGeometry fitted = fittedGeometry(position, size, screenRoom);
        QCOMPARE(fitted.position, placed);
        QCOMPARE(fitted.size, sized);
    }

    void splitterMovesAreKeptForKnownLinesWithinTheScreen() {
        // Only "chooser" and "lists" are expected to survive: INT_MAX and INT_MIN lie far outside
        // 1920 by 1050, and "nonsense" names no known line.
        const LineMoves saved{{"chooser", 40}, {"lists", -1900}, {"report", INT_MAX}, {"panes", INT_MIN}, {"nonsense", 5}};
        const LineMoves kept = rememberedMoves(saved, screenRoom.size());
        QCOMPARE(kept, (LineMoves{{"chooser", 40}, {"lists", -1900}}));
    }
};

QTEST_MAIN(RememberedGeometryTest)
#include "remembered_geometry_test.moc"
