#include <nlohmann/json.hpp>

#include <array>
#include <string>

#include "sondump/json_text.h"
#include "sondump/sondump.h"
#include "views/byte_map.h"
#include "views/shown_text.h"

namespace son {
namespace {

// Each 8-bit character stands for the code point of the same number.
std::string latin1ToUtf8(const std::string& s) {
    std::string out;
    for (const char c : s) appendUtf8(out, static_cast<unsigned char>(c));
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

// The page as one JSON object. The 1024 cells are written straight into the text, each byte's
// character from a table escaped once by the JSON library: a document of 1024 objects built and
// then printed took eight times as long as the whole load.
std::string byteMapJson(const MapView& view) {
    static const std::array<std::string, 256> charJson = [] {
        std::array<std::string, 256> table;
        for (int b = 0; b < 256; ++b) table[static_cast<std::size_t>(b)] = dump::jsonText(nlohmann::json(latin1ToUtf8(std::string(1, static_cast<char>(b)))));
        return table;
    }();
    const auto text = [](const std::string& s) { return dump::jsonText(nlohmann::json(latin1ToUtf8(s))); };
    const auto flag = [](bool b) { return b ? "true" : "false"; };
    std::string out = "{\"start_caption\":" + text(view.startCaption) + ",\"page_caption\":" + text(view.pageCaption) +
                      ",\"text_caption\":" + text(view.textCaption) + ",\"cells\":[";
    const char* separator = "";
    forEachCell(view.map, [&](CellPlace place, const ByteLook& look) {
        out += separator;
        separator = ",";
        out += "{\"row\":" + std::to_string(place.row) + ",\"col\":" + std::to_string(place.column) +
               ",\"char\":" + charJson[static_cast<unsigned char>(look.ch)] + ",\"rgb\":[" +
               std::to_string(look.colour.red) + ',' + std::to_string(look.colour.green) + ',' +
               std::to_string(look.colour.blue) + "]}";
    });
    out += "],\"next_enabled\":";
    out += flag(view.nextPage);
    out += ",\"previous_enabled\":";
    out += flag(view.previousPage);
    out += '}';
    return out;
}

}  // namespace son
