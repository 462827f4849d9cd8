// The words of sondump's command line turned into values, each wrong word answered in a plain
// sentence that names the argument and, for a number, its range.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace son {

// What is wrong with an argument, as a sentence for the user.
struct ArgumentError {
    std::string message;
};

template <class T>
using OrArgumentError = std::variant<T, ArgumentError>;

// A whole number from first to last; name is how the help names the argument ("ENTRY").
[[nodiscard]] OrArgumentError<std::int64_t> wholeNumber(const std::string& name, const std::string& text,
                                                          std::int64_t first, std::int64_t last);

// A number with a fraction from first to last; rangeWords says the range to the user.
[[nodiscard]] OrArgumentError<double> realNumber(const std::string& name, const std::string& text, double first,
                                                 double last, const std::string& rangeWords);

// A length of time in seconds: a number of seconds, or of hours, minutes or seconds with the
// unit after it (4h, 90m, 30s); from first to last seconds, which rangeWords says.
[[nodiscard]] OrArgumentError<double> duration(const std::string& name, const std::string& text, double first, double last,
                                               const std::string& rangeWords);

// One of the words an option takes.
[[nodiscard]] OrArgumentError<std::string> oneOf(const std::string& name, const std::string& text,
                                                 std::initializer_list<const char*> words);

}  // namespace son
