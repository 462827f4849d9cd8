// Checks real pixels of a running sonview: finds the byte map of the song anywhere in a picture
// of the screen and checks that its cells carry their class colours.
//   screen_check SONG PNG          grabs the X screen until the map shows (or 30 s), saves it to PNG
//   screen_check --from PNG SONG   checks a picture another program took (a Wayland compositor's)
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/qt/byte_map_widget.h"
#include "app/qt/fonts.h"
#include "song/checked_song.h"
#include "song/song_layout.h"
#include "views/byte_map.h"

namespace {

using namespace son;

constexpr int timeoutMs = 30000;
constexpr int pollMs = 100;

bool looksLike(QRgb pixel, ByteClass cls) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    switch (cls) {
        case ByteClass::control:
        case ByteClass::controlHi: return g > 100 && r < 60 && b < 60;
        case ByteClass::text: return r < 90 && g < 90 && b < 90;
        case ByteClass::upper: return b > 180 && r < 90 && g < 90;
        case ByteClass::top: return r > 180 && g < 90 && b < 90;
    }
    return false;
}

// For each class, how many pixels of a rectangle look like it, in constant time: a summed-area
// table of each class's pixels.
class ClassPixels {
public:
    explicit ClassPixels(const QImage& image) : width_(image.width() + 1), height_(image.height() + 1) {
        for (std::vector<int>& sums : sums_) sums.assign(static_cast<std::size_t>(width_) * height_, 0);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                for (std::size_t c = 0; c < sums_.size(); ++c) {
                    sums_[c][at(x + 1, y + 1)] = (looksLike(pixel, static_cast<ByteClass>(c)) ? 1 : 0) + sums_[c][at(x, y + 1)] +
                                                 sums_[c][at(x + 1, y)] - sums_[c][at(x, y)];
                }
            }
        }
    }
    [[nodiscard]] bool any(ByteClass cls, const QRect& r) const {
        if (r.left() < 0 || r.top() < 0 || r.right() + 1 >= width_ || r.bottom() + 1 >= height_) return false;
        const std::vector<int>& s = sums_[static_cast<std::size_t>(cls)];
        return s[at(r.right() + 1, r.bottom() + 1)] - s[at(r.left(), r.bottom() + 1)] - s[at(r.right() + 1, r.top())] +
                   s[at(r.left(), r.top())] > 0;
    }

private:
    [[nodiscard]] std::size_t at(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    int width_, height_;
    std::array<std::vector<int>, 5> sums_;
};

struct Cell {
    QRect rect;  // from the map's top-left corner
    ByteClass cls;
};

// The map's cells that show a character, the coloured ones first: they are rare on a screen, so
// a place where the map is not fails on the first few.
std::vector<Cell> cellsOf(const ByteMapModel& map, const qt::ByteMapGeometry& places) {
    std::vector<Cell> cells, plain;
    for (std::int64_t pos = map.start(); const auto cell = map.cellOf(pos); ++pos) {
        const ByteLook& look = byteLook(map.bytes()[static_cast<std::size_t>(pos - map.start())]);
        if (look.ch == ' ') continue;  // a blank has no pixels to check
        (look.cls == ByteClass::text ? plain : cells).push_back({places.cellRect(*cell).toAlignedRect(), look.cls});
    }
    cells.insert(cells.end(), plain.begin(), plain.end());
    return cells;
}

// For each class in the map: how many of its cells were checked and how many show its colour.
using ClassCounts = std::map<ByteClass, std::pair<int, int>>;

ClassCounts countColours(const ClassPixels& pixels, const std::vector<Cell>& cells, QPoint origin) {
    ClassCounts found;
    for (const Cell& cell : cells) {
        auto& [checked, coloured] = found[cell.cls];
        ++checked;
        coloured += pixels.any(cell.cls, cell.rect.translated(origin)) ? 1 : 0;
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

// The map wherever it stands in the picture: the first place where its first cells all show
// their colours and the whole map passes.
std::optional<ClassCounts> findMap(const QImage& picture, const std::vector<Cell>& cells) {
    const ClassPixels pixels(picture);
    constexpr std::size_t probe = 16;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            std::size_t k = 0;
            while (k < std::min(probe, cells.size()) && pixels.any(cells[k].cls, cells[k].rect.translated(x, y))) ++k;
            if (k < std::min(probe, cells.size())) continue;
            if (const ClassCounts found = countColours(pixels, cells, {x, y}); passes(found)) return found;
        }
    }
    return std::nullopt;
}

int report(const std::optional<ClassCounts>& found, std::size_t classes) {
    if (!found) {
        std::printf("the map of the song shows nowhere in the picture\n");
        if (classes < 4) std::printf("the kilobyte holds only %zu classes; the check needs four\n", classes);
        return 1;
    }
    const char* names[] = {"green 0-9", "green A-V", "black", "blue", "red"};
    for (const auto& [cls, counts] : *found) {
        std::printf("%-10s %4d cells, %4d show their colour\n", names[static_cast<int>(cls)], counts.first, counts.second);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool fromFile = argc == 4 && std::strcmp(argv[1], "--from") == 0;
    if (argc != 3 && !fromFile) {
        std::fprintf(stderr, "usage: screen_check SONG PNG | screen_check --from PNG SONG\n");
        return 2;
    }
    const char* songPath = fromFile ? argv[3] : argv[1];
    const char* png = argv[2];
    auto read = readSong(songPath);
    if (auto* refusal = std::get_if<Refusal>(&read)) return std::fprintf(stderr, "%s\n", refusal->message().c_str()), 1;
    const CheckedSong& song = std::get<CheckedSong>(read);
    const ByteMapModel map = ByteMapModel::ofFile(song.bytes(), layout::textBlockPos(song.arrangeCount()));

    QScreen* screen = QGuiApplication::primaryScreen();
    const std::vector<Cell> cells = cellsOf(map, qt::ByteMapGeometry(QFontMetricsF(qt::fixedFont()), screen->logicalDotsPerInchY()));
    std::map<ByteClass, int> classes;
    for (const Cell& cell : cells) ++classes[cell.cls];
    if (fromFile) {
        const QImage picture(QString::fromLocal8Bit(png));
        if (picture.isNull()) return std::fprintf(stderr, "cannot read %s\n", png), 1;
        return report(findMap(picture, cells), classes.size());
    }
    // The program starts beside this check: look until its map shows, or until the time is up.
    QImage grab;
    std::optional<ClassCounts> found;
    QElapsedTimer waited;
    waited.start();
    do {
        QThread::msleep(pollMs);
        grab = screen->grabWindow(0).toImage();
        found = findMap(grab, cells);
    } while (!found && waited.elapsed() < timeoutMs);
    if (!grab.save(png)) return std::fprintf(stderr, "cannot save %s\n", png), 1;
    return report(found, classes.size());
}
