/*
 * Parses argument text into whole numbers, reals, lengths of time or one of a set of words. Each
 * returns either the value or an ArgumentError that names the argument, repeats the text, and
 * gives the range or the accepted words.
 */
#include "sondump/arguments.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "song/name_text.h"

namespace son {
namespace {

std::string wholeRange(std::int64_t first, std::int64_t last) { return std::to_string(first) + " to " + std::to_string(last); }

}  // namespace

OrArgumentError<std::int64_t> wholeNumber(const std::string& name, const std::string& text, std::int64_t first,
                                          std::int64_t last) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    // The whole text must be consumed. An overflow over the whole text reports the range, so
    // "99999999999999999999" is out of range, while "12x" is not a whole number.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    const bool digitsOnly = !text.empty() && stop == end;
    if (error == std::errc::result_out_of_range && digitsOnly) {
        return ArgumentError{name + " " + text + " is out of range: " + wholeRange(first, last)};
    }
    if (error != std::errc() || !digitsOnly) return ArgumentError{name + " " + quotedName(text) + " is not a whole number"};
    if (value < first || value > last) return ArgumentError{name + " " + text + " is out of range: " + wholeRange(first, last)};
    return value;
}

OrArgumentError<double> realNumber(const std::string& name, const std::string& text, double first, double last,
                                   const std::string& rangeWords) {
    char* stop = nullptr;
    // Empty text is caught before strtod. The stop pointer must reach the end of the text, and a
    // NaN result is refused.
    const double value = text.empty() ? NAN : std::strtod(text.c_str(), &stop);
    if (text.empty() || stop != text.c_str() + text.size() || std::isnan(value)) {
        return ArgumentError{name + " " + quotedName(text) + " is not a number"};
    }
    if (!(value >= first && value <= last)) {
        return ArgumentError{name + " " + text + " is out of range: " + rangeWords};
    }
    return value;
}

OrArgumentError<double> duration(const std::string& name, const std::string& text, double first, double last,
                                 const std::string& rangeWords) {
    const char unit = text.empty() ? '\0' : text.back();
    // The limits are scaled into the unit given. With a last of 14400, "5h" is checked against 4
    // and refused, while "90m" passes and returns 90*60=5400.
    const double scale = unit == 'h' ? 3600 : unit == 'm' ? 60 : 1;
    const bool withUnit = unit == 'h' || unit == 'm' || unit == 's';
    auto number = realNumber(name, withUnit ? text.substr(0, text.size() - 1) : text, first / scale, last / scale, rangeWords);
    if (auto* wrong = std::get_if<ArgumentError>(&number)) {
        // The inner message holds the text without its unit, so it is rebuilt from the whole text.
        const bool notANumber = wrong->message.ends_with("is not a number");
        return ArgumentError{name + " " + (notANumber ? quotedName(text) + " is no length of time (4h, 90m, 30s)" : text + " is out of range: " + rangeWords)};
    }
    return std::get<double>(number) * scale;
}

OrArgumentError<std::string> oneOf(const std::string& name, const std::string& text, std::initializer_list<const char*> words) {
    std::string list;
    std::size_t k = 0;
    for (const char* word : words) {
        if (text == word) return text;
        // Each word after the first is preceded by ", ", except the last, which gets " or "; so x,
        // y and z list as "x, y or z".
        list += k == 0 ? "" : k + 1 == words.size() ? " or " : ", ";
        list += word;
        ++k;
    }
    return ArgumentError{name + " takes " + list + ", not " + quotedName(text)};
}

}  // namespace son
