// File names are the bytes the system gives: any byte but "/" and 0, valid UTF-8 or not. Printed
// raw, a name could end a line, fake the next one or send a terminal its commands; these forms
// show every name so that it cannot, and so that two names never look the same.
#pragma once

#include <string>
#include <string_view>

namespace son {

// A name for a line of text (messages, scan lines), quoted as the shell reads it back and as
// `ls` shows it: as it is where every character is plain; else in single quotes, with each
// control byte, C1 control and byte that is no UTF-8 outside them as $'\n' or $'\377'.
[[nodiscard]] std::string quotedName(std::string_view name);

// A name for a list in the window: as it is, but a backslash doubled and each control byte, C1
// control and byte that is no UTF-8 as \xHH.
[[nodiscard]] std::string escapedName(std::string_view name);

// Whether the bytes are UTF-8 throughout.
[[nodiscard]] bool isUtf8(std::string_view bytes);

// Whether a file's name ends the way a song file's does: ".SON" in any case of its letters.
[[nodiscard]] bool hasSongExtension(std::string_view name);

}  // namespace son
