#include "sondump/json_text.h"

namespace son::dump {

std::string withC1Escaped(std::string dumped) {
    // In UTF-8 a C1 control is 0xC2 and a byte from 0x80 to 0x9F; 0xC2 starts nothing else there.
    constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(dumped.size());
    for (std::size_t k = 0; k < dumped.size(); ++k) {
        const auto next = k + 1 < dumped.size() ? static_cast<unsigned char>(dumped[k + 1]) : 0U;
        if (static_cast<unsigned char>(dumped[k]) == 0xC2 && next >= 0x80 && next <= 0x9F) {
            out += "\\u00";
            out += hex[next >> 4];
            out += hex[next & 0xF];
            ++k;
        } else {
            out += dumped[k];
        }
    }
    return out;
}

}  // namespace son::dump
