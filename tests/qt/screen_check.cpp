// Checks real pixels of a running sonview: waits for its window on the X display, grabs the
// screen to a PNG, and checks that the byte map's cells of the song's bytes carry their class
// colours. Usage: screen_check SONG PNG. The window stands at the screen's top-left corner.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <map>

#include "app/qt/byte_map_widget.h"
#include "app/qt/fonts.h"
#include "app/qt/window_layout.h"
#include "song/song_layout.h"
#include "song/song_shape.h"
#include "views/byte_map.h"

namespace {

using namespace son;

QPoint picture1Origin() {
    for (const auto& place : qt::controlPlaces) {
        if (std::string(place.name) == "Picture1") return {place.left / qt::twipsPerPixel, place.top / qt::twipsPerPixel};
    }
    return {};
}

// Whether the grab shows the window: the byte map's background is white, the screen's black.
bool windowShown(const QImage& image) {
    const QPoint origin = picture1Origin() + QPoint(510, 250);
    return image.pixelColor(origin) == QColor(Qt::white);
}

bool looksLike(const QColor& pixel, ByteClass cls) {
    const int r = pixel.red(), g = pixel.green(), b = pixel.blue();
    switch (cls) {
        case ByteClass::control:
        case ByteClass::controlHi: return g > 180 && r < 90 && b < 90;
        case ByteClass::text: return r < 90 && g < 90 && b < 90;
        case ByteClass::upper: return b > 180 && r < 90 && g < 90;
        case ByteClass::top: return r > 180 && g < 90 && b < 90;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: screen_check SONG PNG\n");
        return 2;
    }
    auto song = readSong(argv[1]);
    if (std::holds_alternative<Refusal>(song)) return std::fprintf(stderr, "song refused\n"), 1;
    const SongImage& image = std::get<SongImage>(song);
    const int kstart = layout::textBlockPos(image.shape.arrangeCount);

    QScreen* screen = QGuiApplication::primaryScreen();
    QImage grab;
    QElapsedTimer waited;
    waited.start();
    do {
        QThread::msleep(200);
        grab = screen->grabWindow(0).toImage();
    } while (!windowShown(grab) && waited.elapsed() < 30000);
    QThread::msleep(500);  // let the first paint of every control finish
    grab = screen->grabWindow(0, 0, 0, qt::clientWidthTwips / qt::twipsPerPixel, qt::clientHeightTwips / qt::twipsPerPixel).toImage();
    if (!grab.save(argv[2])) return std::fprintf(stderr, "cannot save %s\n", argv[2]), 1;

    const QFontMetricsF metrics(qt::fixedFont());
    std::map<ByteClass, std::pair<int, int>> found;  // class: cells checked, cells with its colour
    for (int i = 1; i <= bytemap::steps; ++i) {
        const std::size_t pos = static_cast<std::size_t>(kstart + i - 2);
        if (pos >= image.bytes.size()) break;
        const ByteLook& look = byteLook(image.bytes[pos]);
        if (look.ch == ' ') continue;  // a blank has no pixels to check
        const CellPlace place = cellPlace(i, bytemap::cellsPerRow);
        const tk::Cell cell{look.ch, look.colour, 0, place.column, place.row * bytemap::rowStepPoints};
        const QRect r = qt::cellRect(cell, metrics, screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY())
                            .toAlignedRect()
                            .translated(picture1Origin());
        bool seen = false;
        for (int y = r.top(); y <= r.bottom() && !seen; ++y) {
            for (int x = r.left(); x <= r.right() && !seen; ++x) seen = looksLike(grab.pixelColor(x, y), look.cls);
        }
        auto& [checked, coloured] = found[look.cls];
        ++checked;
        coloured += seen ? 1 : 0;
    }
    int failures = 0;
    const char* names[] = {"green 0-9", "green A-V", "black", "blue", "red"};
    for (const auto& [cls, counts] : found) {
        std::printf("%-10s %4d cells, %4d show their colour\n", names[static_cast<int>(cls)], counts.first, counts.second);
        if (counts.second * 10 < counts.first * 9) ++failures;
    }
    if (found.size() < 4) {
        std::printf("the kilobyte holds only %zu classes; the check needs four\n", found.size());
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
