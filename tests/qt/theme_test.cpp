// Every view follows the desktop's palette, set before the window starts or switched while it
// shows: on a dark one the map, the report, the hex view, the
// roll, the song view, the differences and the lists all draw on a dark ground, and the byte
// map's colours read on it; on a light one, on a light ground.
#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QTabWidget>
#include <QtTest>

#include <filesystem>
#include <map>

#include "app/qt/ground.h"
#include "views/byte_map.h"
#include "window_fixture.h"

using namespace son;

namespace {

// A dark palette as desktops give one: light text on dark grey.
QPalette darkPalette() {
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(240, 240, 240);
    for (const auto role : {QPalette::Window, QPalette::Button, QPalette::AlternateBase, QPalette::ToolTipBase}) p.setColor(role, window);
    p.setColor(QPalette::Base, base);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText, QPalette::BrightText}) {
        p.setColor(role, text);
    }
    p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Light, QColor(80, 80, 80));
    p.setColor(QPalette::Midlight, QColor(66, 66, 66));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(25, 25, 25));
    p.setColor(QPalette::Shadow, Qt::black);
    return p;
}

Rgb rgbOf(QRgb pixel) {
    return {static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)), static_cast<std::uint8_t>(qBlue(pixel))};
}

// The colour most of a picture shows: its ground.
Rgb groundOfPicture(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) | 0xff000000u];
    }
    const auto most = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return rgbOf(most->first);
}

bool near(QRgb pixel, Rgb colour) {
    return std::abs(qRed(pixel) - colour.red) + std::abs(qGreen(pixel) - colour.green) + std::abs(qBlue(pixel) - colour.blue) < 24;
}

bool shows(const QImage& image, Rgb colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (near(image.pixel(x, y), colour)) return true;
        }
    }
    return false;
}

}  // namespace

class ThemeTest : public QObject, public test::WindowFixture {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setStyle(QStyleFactory::create("Fusion")); }
    void cleanup() {
        stopWindow();
        QApplication::setPalette(QApplication::style()->standardPalette());
        QApplication::setFont(QFont());
    }

    void everyViewDrawsOnTheDesktopsGround_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void everyViewDrawsOnTheDesktopsGround() {
        QFETCH(bool, dark);
        const Ground ground = dark ? Ground::dark : Ground::light;
        showHarbourAgainstSketch();
        // The desktop's theme switched while the window shows.
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
        QCoreApplication::processEvents();

        for (const char* name : {"byteMap", "reportBox", "arrangementList", "slotList", "eventList"}) {
            checkGround(widget<QWidget>(name)->grab().toImage(), ground, name);
        }
        auto* panel = widget<QTabWidget>("sidePanel");
        for (const char* page : {"hexPage", "pianoRoll", "songView", "differencesPage", "helpBrowser"}) {
            panel->setCurrentWidget(widget<QWidget>(page));
            QVERIFY(widget<QWidget>(page)->isVisible());
            QCoreApplication::processEvents();
            checkGround(panel->currentWidget()->grab().toImage(), ground, page);
        }
    }

    // Each class's colour shows in the map, in the shade made for the ground, and reads there.
    void theMapsColoursReadOnItsGround_data() { everyViewDrawsOnTheDesktopsGround_data(); }
    void theMapsColoursReadOnItsGround() {
        QFETCH(bool, dark);
        QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
        const Ground ground = dark ? Ground::dark : Ground::light;
        showHarbourAgainstSketch();
        const QImage map = widget<QWidget>("byteMap")->grab().toImage();
        const Rgb base = groundOfPicture(map);
        for (const ByteClassInfo& info : byteClasses) {
            const Rgb colour = classColour(info.cls, ground);
            QVERIFY2(shows(map, colour), info.words);
            QVERIFY2(contrastRatio(colour, base) >= textContrast, info.words);
        }
    }

    // The desktop's font, larger than the design's, set before the window starts or while it
    // shows: every button's and box's words show whole, and the pattern's two info rows.
    void aLargerDesktopFontCutsNoCaption_data() {
        QTest::addColumn<bool>("whileShown");
        QTest::newRow("at the start") << false;
        QTest::newRow("while shown") << true;
    }
    void aLargerDesktopFontCutsNoCaption() {
        QFETCH(bool, whileShown);
        QFont larger = QApplication::font();
        larger.setPointSizeF(larger.pointSizeF() * 1.4);
        if (!whileShown) QApplication::setFont(larger);
        showHarbourAgainstSketch();
        if (whileShown) QApplication::setFont(larger);
        for (const char* name : {"previousPageButton", "nextPageButton", "noteOffCheck"}) {
            auto* control = widget<QWidget>(name);
            QTRY_VERIFY2(control->width() >= control->sizeHint().width(), name);
        }
        auto* info = widget<QListView>("patternInfoList");
        QCOMPARE(info->model()->rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            QVERIFY(info->viewport()->rect().contains(info->visualRect(info->model()->index(row, 0))));
        }
        test::checkPanesApart(*window);
    }

private:
    void showHarbourAgainstSketch() {
        startWindow();
        const std::filesystem::path examples = std::filesystem::path(SONVIEW_SOURCE_DIR) / "examples";
        std::filesystem::copy_file(examples / "HARBOUR.SON", std::filesystem::path(folder->path()) / "HARBOUR.SON");
        clickFile("HARBOUR.SON");
        QTRY_VERIFY(form->arrangementList.listCount() > 0);
        form->compareWith((examples / "SKETCH.SON").string());
        window->sync();
        QTRY_VERIFY(form->differenceList.listCount() > 0);
    }

    static void checkGround(const QImage& picture, Ground ground, const char* view) {
        const Rgb seen = groundOfPicture(picture);
        const Rgb far = ground == Ground::dark ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
        // The ground stands far from the other end: text of that end reads on it.
        QVERIFY2(contrastRatio(seen, far) >= 7, qPrintable(QString("%1's ground is rgb(%2,%3,%4)")
                                                               .arg(view).arg(seen.red).arg(seen.green).arg(seen.blue)));
    }
};

QTEST_MAIN(ThemeTest)
#include "theme_test.moc"
