// Running a piece of a test as an ordinary user: root may read and write what users may not, so
// tests of permissions run their part as "nobody" in a child process where the test runs as root.
#pragma once

#include <functional>

namespace son::test {

// The user id of "nobody", whom the child process becomes.
inline constexpr unsigned nobody = 65534;

// Runs body as an ordinary user and returns what it returned (0..255); a body that throws or
// crashes gives -1. Run as an ordinary user already, body runs in a child all the same.
[[nodiscard]] int asOrdinaryUser(const std::function<int()>& body);

}  // namespace son::test
