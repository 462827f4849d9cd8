// Writing a file whole or not at all: the bytes go to a temporary file beside the target, which
// then takes the target's name, so a failure never leaves a part of a file behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "song/refusal.h"

namespace son {

// The reason the file at path could not be written, with its path; nothing when it was.
[[nodiscard]] std::optional<Refusal> saveFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace son
