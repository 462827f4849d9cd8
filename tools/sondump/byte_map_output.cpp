#include <nlohmann/json.hpp>

#include "app/form1.h"
#include "tools/sondump/sondump.h"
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

int rowOf(const tk::Cell& cell) { return cell.yPoints / bytemap::rowStepPoints; }

}  // namespace

std::vector<std::string> byteMapRows(const Form1& form) {
    std::vector<std::string> rows(bytemap::steps / bytemap::cellsPerRow);
    for (const auto& cell : form.Picture1.cells()) rows.at(static_cast<std::size_t>(rowOf(cell))) += cell.ch;
    return rows;
}

std::string byteMapJson(const Form1& form) {
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (const auto& cell : form.Picture1.cells()) {
        cells.push_back({{"row", rowOf(cell)},
                         {"col", cell.column},
                         {"char", latin1ToUtf8(std::string(1, cell.ch))},
                         {"rgb", {cell.colour.red, cell.colour.green, cell.colour.blue}}});
    }
    const nlohmann::ordered_json object = {
        {"start_caption", latin1ToUtf8(form.Label4.caption())},
        {"page_caption", latin1ToUtf8(form.Label3.caption())},
        {"text_caption", latin1ToUtf8(form.Label2.caption())},
        {"cells", cells},
        {"next_enabled", form.Command1.enabled()},
        {"previous_enabled", form.Command2.enabled()},
    };
    return object.dump();
}

}  // namespace son
