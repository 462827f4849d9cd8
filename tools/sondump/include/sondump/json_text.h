// JSON as sondump writes it, to a terminal as much as to a file: the library escapes the C0
// controls, and this escapes the C1 controls too (U+0080 to U+009F, as \u0080 to \u009f), which
// a terminal obeys as it does ESC. Bytes that are no UTF-8 show as U+FFFD.
#pragma once

#include <string>

namespace son::dump {

// The dumped text with every C1 control escaped.
[[nodiscard]] std::string withC1Escaped(std::string dumped);

template <class Json>
[[nodiscard]] std::string jsonText(const Json& value) {
    return withC1Escaped(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace son::dump
