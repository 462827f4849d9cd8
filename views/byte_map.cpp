#include "views/byte_map.h"

#include "song/song_file.h"
#include "views/field_text.h"

namespace son {
namespace {

constexpr tk::Rgb green{0, 255, 0};
constexpr tk::Rgb black{0, 0, 0};
constexpr tk::Rgb blue{0, 0, 255};
constexpr tk::Rgb red{255, 0, 0};

constexpr ByteLook lookOf(int b) {
    if (b <= 9) return {ByteClass::control, static_cast<char>(b + 48), green};
    if (b <= 31) return {ByteClass::controlHi, static_cast<char>(b + 55), green};
    if (b <= 122) return {ByteClass::text, static_cast<char>(b), black};
    if (b <= 195) return {ByteClass::upper, static_cast<char>(b - 72), blue};
    return {ByteClass::top, static_cast<char>(b - 133), red};
}

constexpr std::array<ByteLook, 256> makeLooks() {
    std::array<ByteLook, 256> looks{};
    for (int b = 0; b < 256; ++b) looks[static_cast<std::size_t>(b)] = lookOf(b);
    return looks;
}

constexpr std::array<ByteLook, 256> looks = makeLooks();

}  // namespace

const ByteLook& byteLook(std::uint8_t b) { return looks[b]; }

OrRefusal<FileKilobyte> readKilobyte(const std::string& path, std::int64_t kstart) {
    auto opened = SongFile::open(path);
    if (auto* refusal = std::get_if<Refusal>(&opened)) return *refusal;
    const SongFile& file = std::get<SongFile>(opened);
    auto read = file.readAt(kstart, bytemap::steps);
    if (auto* refusal = std::get_if<Refusal>(&read)) return *refusal;
    return FileKilobyte{file.length(), std::move(std::get<std::vector<std::uint8_t>>(read))};
}

std::string drawByteMap(tk::DrawingSurface& surface, const std::vector<std::uint8_t>& bytes, int kwrap) {
    std::string text;
    surface.clear();
    int c = 1;
    for (int i = 1; i <= bytemap::steps; ++i) {
        // Positions past the end of the file get no cell; the row breaks go on.
        if (i <= static_cast<int>(bytes.size())) {
            const ByteLook& look = byteLook(bytes[static_cast<std::size_t>(i - 1)]);
            if (look.cls == ByteClass::text) text += look.ch;
            surface.setForeColor(look.colour);
            surface.print(std::string(1, look.ch));
        }
        if (++c > kwrap) {
            c = 1;
            surface.setCurrentX(0);
            surface.setCurrentY(surface.currentY() + bytemap::rowStepPoints);
        }
    }
    return text;
}

std::string startCaption(std::int64_t kstart) { return "Start Position: " + numText(kstart); }

std::string pageCaption(std::int64_t length, std::int64_t pageNo) {
    return numText(length) + " bytes, page " + numText(pageNo) + " of " + numText(pageCount(length));
}

}  // namespace son
