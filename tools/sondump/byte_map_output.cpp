#include <nlohmann/json.hpp>

#include "app/song_form.h"
#include "sondump/sondump.h"
#include "views/byte_map.h"

namespace son {
namespace {

// Each 8-bit character stands for the code point of the same number.
std::string latin1ToUtf8(const std::string& s) {
    std::string out;
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

// Calls visit(place, look) for every byte the map shows, in file order.
template <class Visit>
void forEachCell(const ByteMapModel& map, Visit visit) {
    for (std::int64_t pos = map.start(); const auto place = map.cellOf(pos); ++pos) {
        visit(*place, byteLook(map.bytes()[static_cast<std::size_t>(pos - map.start())]));
    }
}

}  // namespace

std::string byteMapJson(const SongForm& form) {
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    forEachCell(form.byteMapModel, [&](CellPlace place, const ByteLook& look) {
        cells.push_back({{"row", place.row},
                         {"col", place.column},
                         {"char", latin1ToUtf8(std::string(1, look.ch))},
                         {"rgb", {look.colour.red, look.colour.green, look.colour.blue}}});
    });
    const nlohmann::ordered_json object = {
        {"start_caption", latin1ToUtf8(form.startCaptionLabel.caption())},
        {"page_caption", latin1ToUtf8(form.pageCaptionLabel.caption())},
        {"text_caption", latin1ToUtf8(form.textCaptionLabel.caption())},
        {"cells", cells},
        {"next_enabled", form.nextPageButton.enabled()},
        {"previous_enabled", form.previousPageButton.enabled()},
    };
    return object.dump();
}

}  // namespace son
