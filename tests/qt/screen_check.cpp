// Checks real pixels of a running sonview: waits until its window on the X display shows the
// byte map of the song, grabs the screen to a PNG, and checks that the map's cells carry their
// class colours. Usage: screen_check SONG PNG. The window stands at the screen's top-left corner.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <map>
#include <string>

#include "app/qt/byte_map_widget.h"
#include "app/qt/fonts.h"
#include "app/qt/window_layout.h"
#include "song/checked_song.h"
#include "song/song_layout.h"
#include "views/byte_map.h"

namespace {

using namespace son;

constexpr int timeoutMs = 30000;
constexpr int pollMs = 100;

QPoint byteMapOrigin() {
    for (const auto& place : qt::controlPlaces) {
        if (std::string(place.name) == "byteMap") return {place.left / qt::twipsPerPixel, place.top / qt::twipsPerPixel};
    }
    return {};
}

bool looksLike(const QColor& pixel, ByteClass cls) {
    const int r = pixel.red(), g = pixel.green(), b = pixel.blue();
    switch (cls) {
        case ByteClass::control:
        case ByteClass::controlHi: return g > 100 && r < 60 && b < 60;
        case ByteClass::text: return r < 90 && g < 90 && b < 90;
        case ByteClass::upper: return b > 180 && r < 90 && g < 90;
        case ByteClass::top: return r > 180 && g < 90 && b < 90;
    }
    return false;
}

// For each class in the map: how many of its cells were checked and how many show its colour.
using ClassCounts = std::map<ByteClass, std::pair<int, int>>;

ClassCounts countColours(const QImage& grab, const ByteMapModel& map, const qt::ByteMapGeometry& places, int below) {
    ClassCounts found;
    for (std::int64_t pos = map.start(); const auto cell = map.cellOf(pos); ++pos) {
        const ByteLook& look = byteLook(map.bytes()[static_cast<std::size_t>(pos - map.start())]);
        if (look.ch == ' ') continue;  // a blank has no pixels to check
        const QRect r = places.cellRect(*cell).toAlignedRect().translated(byteMapOrigin() + QPoint(0, below));
        bool seen = false;
        for (int y = r.top(); y <= r.bottom() && !seen; ++y) {
            for (int x = r.left(); x <= r.right() && !seen; ++x) seen = looksLike(grab.pixelColor(x, y), look.cls);
        }
        auto& [checked, coloured] = found[look.cls];
        ++checked;
        coloured += seen ? 1 : 0;
    }
    return found;
}

// Nine in ten cells of each class show its colour, and at least four classes are there.
bool passes(const ClassCounts& found) {
    if (found.size() < 4) return false;
    for (const auto& [cls, counts] : found) {
        if (counts.second * 10 < counts.first * 9) return false;
    }
    return true;
}

// The menu bar's height is the style's: the map is looked for a row of pixels at a time below
// where the design puts it.
constexpr int menuRoom = 60;

ClassCounts findMap(const QImage& grab, const ByteMapModel& map, const qt::ByteMapGeometry& places) {
    ClassCounts found;
    for (int below = 0; below <= menuRoom; ++below) {
        found = countColours(grab, map, places, below);
        if (passes(found)) break;
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: screen_check SONG PNG\n");
        return 2;
    }
    auto read = readSong(argv[1]);
    if (auto* refusal = std::get_if<Refusal>(&read)) return std::fprintf(stderr, "%s\n", refusal->message().c_str()), 1;
    const CheckedSong& song = std::get<CheckedSong>(read);
    const ByteMapModel map = ByteMapModel::ofFile(song.bytes(), layout::textBlockPos(song.arrangeCount()));

    QScreen* screen = QGuiApplication::primaryScreen();
    const qt::ByteMapGeometry places(QFontMetricsF(qt::fixedFont()), screen->logicalDotsPerInchY());
    const QRect window(0, 0, qt::clientWidthTwips / qt::twipsPerPixel, qt::clientHeightTwips / qt::twipsPerPixel);
    // The program starts beside this check: look until its map shows, or until the time is up.
    QImage grab;
    ClassCounts found;
    QElapsedTimer waited;
    waited.start();
    do {
        QThread::msleep(pollMs);
        grab = screen->grabWindow(0, window.x(), window.y(), window.width(), window.height() + menuRoom).toImage();
        found = findMap(grab, map, places);
    } while (!passes(found) && waited.elapsed() < timeoutMs);
    if (!grab.save(argv[2])) return std::fprintf(stderr, "cannot save %s\n", argv[2]), 1;

    const char* names[] = {"green 0-9", "green A-V", "black", "blue", "red"};
    for (const auto& [cls, counts] : found) {
        std::printf("%-10s %4d cells, %4d show their colour\n", names[static_cast<int>(cls)], counts.first, counts.second);
    }
    if (found.size() < 4) std::printf("the kilobyte holds only %zu classes; the check needs four\n", found.size());
    return passes(found) ? 0 : 1;
}
