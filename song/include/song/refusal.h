// A file the viewer will not read or show, with the reason. It travels up to whoever shows it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "song/name_text.h"

namespace son {

struct Refusal {
    std::string path;
    std::string reason;
    // The place in the file the reason names (1-based), where it names one.
    std::optional<std::int64_t> position{};

    // The path quoted, so that no name can break the line or act on a terminal.
    [[nodiscard]] std::string message() const { return quotedName(path) + ": " + reason; }
    friend bool operator==(const Refusal&, const Refusal&) = default;
};

// A value, or the reason it could not be had.
template <class T>
using OrRefusal = std::variant<T, Refusal>;

}  // namespace son
