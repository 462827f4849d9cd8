/*
 * Reads names as UTF-8 so it can check them, quote them for a shell, escape them for display and
 * test for the ".son" ending. nextChar decodes one character at a given byte. isUtf8, quotedName
 * and escapedName step through a name with it, moving on by the returned length. A refused byte
 * keeps length 1, so these loops always advance.
 */
#include "song/name_text.h"

#include <algorithm>
#include <cstdint>

namespace son {
namespace {

// One character of a name: its bytes, and whether it may show as it is.
struct NameChar {
    // The default stays 1 for every refused byte, so a caller steps over bad input one byte at a
    // time.
    std::size_t length = 1;  // bytes
    bool valid = false;      // a UTF-8 sequence of a code point
    char32_t code = 0;
};

// Needs i < s.size(). For example, bytes C3 A9 give more 1 and code 3, then (3 << 6) | 0x29 = 0xE9
// with length 2; a lone C0 80 gives code 0, below least 0x80, and is refused.
NameChar nextChar(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t lead = byte(i);
    if (lead < 0x80) return {1, true, lead};
    int more = 0;
    char32_t code = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3, code = lead & 0x07, least = 0x10000;
    } else {
        return {};
    }
    // The last byte of the sequence, at i + more, must lie inside the string.
    if (i + static_cast<std::size_t>(more) >= s.size()) return {};
    for (int k = 1; k <= more; ++k) {
        const std::uint8_t next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) return {};
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and code points beyond Unicode are no UTF-8.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return {};
    return {static_cast<std::size_t>(more) + 1, true, code};
}

// The C0 controls, DEL and the C1 controls.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Characters the shell takes as they are: no quotes needed around them.
bool isPlain(const NameChar& c) {
    // Invalid bytes and controls always need quoting; every other code point above ASCII passes as
    // plain.
    if (!c.valid || isControl(c.code)) return false;
    if (c.code >= 0x80) return true;
    const auto ch = static_cast<char>(c.code);
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           std::string_view("%+,-./:=@_").find(ch) != std::string_view::npos;
}

// A byte as the shell's $'...' writes it.
std::string dollarEscape(std::uint8_t b) {
    // Seven bytes have named escapes. Every other byte becomes three octal digits, for example
    // 0x1B (27) gives \033.
    switch (b) {
        case '\a': return "\\a";
        case '\b': return "\\b";
        case '\t': return "\\t";
        case '\n': return "\\n";
        case '\v': return "\\v";
        case '\f': return "\\f";
        case '\r': return "\\r";
        default: break;
    }
    std::string octal = "\\";
    octal += static_cast<char>('0' + (b >> 6));
    octal += static_cast<char>('0' + ((b >> 3) & 7));
    octal += static_cast<char>('0' + (b & 7));
    return octal;
}

// For example, 0x1B gives \x1B.
std::string hexEscape(std::uint8_t b) {
    constexpr const char* digits = "0123456789ABCDEF";
    return std::string("\\x") + digits[b >> 4] + digits[b & 15];
}

}  // namespace

bool isUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const NameChar c = nextChar(bytes, i);
        if (!c.valid) return false;
        i += c.length;
    }
    return true;
}

// An empty name is never plain, so it comes back as ''. Tracing a'b: 'a opens a quoted run, the
// quote closes it and adds \', then 'b reopens, and the final close gives 'a'\''b'.
std::string quotedName(std::string_view name) {
    bool plain = !name.empty();
    for (std::size_t i = 0; i < name.size() && plain;) {
        const NameChar c = nextChar(name, i);
        plain = isPlain(c);
        i += c.length;
    }
    if (plain) return std::string(name);
    // Runs of plain characters go in '...', runs of control bytes in $'...'.
    enum class Run { none, quoted, dollar };
    std::string out;
    Run run = Run::none;
    // Staying in the same run adds nothing. Changing runs closes the open one with a quote before
    // opening the next.
    const auto enter = [&](Run next) {
        if (run == next) return;
        if (run != Run::none) out += '\'';
        if (next == Run::quoted) out += '\'';
        if (next == Run::dollar) out += "$'";
        run = next;
    };
    for (std::size_t i = 0; i < name.size();) {
        const NameChar c = nextChar(name, i);
        // A valid control that takes several bytes is escaped byte by byte, for example U+0085
        // gives \302\205.
        if (!c.valid || isControl(c.code)) {
            enter(Run::dollar);
            for (std::size_t k = 0; k < c.length; ++k) out += dollarEscape(static_cast<std::uint8_t>(name[i + k]));
        } else if (c.code == '\'') {
            enter(Run::none);
            out += "\\'";
        } else {
            enter(Run::quoted);
            out.append(name.substr(i, c.length));
        }
        i += c.length;
    }
    enter(Run::none);
    // out is empty only when the name was.
    return out.empty() ? "''" : out;
}

// A backslash is doubled, so each single backslash in the output starts a \x escape.
std::string escapedName(std::string_view name) {
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const NameChar c = nextChar(name, i);
        if (!c.valid || isControl(c.code)) {
            for (std::size_t k = 0; k < c.length; ++k) out += hexEscape(static_cast<std::uint8_t>(name[i + k]));
        } else if (c.code == '\\') {
            out += "\\\\";
        } else {
            out.append(name.substr(i, c.length));
        }
        i += c.length;
    }
    return out;
}

// Only ASCII capitals are folded, so SONG.SON matches. A name shorter than four bytes never
// matches.
bool hasSongExtension(std::string_view name) {
    constexpr std::string_view extension = ".son";
    if (name.size() < extension.size()) return false;
    const std::string_view end = name.substr(name.size() - extension.size());
    return std::equal(end.begin(), end.end(), extension.begin(),
                      [](char c, char lower) { return (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) == lower; });
}

}  // namespace son
