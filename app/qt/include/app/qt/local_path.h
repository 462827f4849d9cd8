// The local path a user names: a path as typed, or a file:// URL as file managers hand it over
// on the command line and in drag and drop. File names are bytes in the system's encoding.
#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <string>

namespace son::qt {

// The path of a command-line argument: a file:// URL becomes its local path; anything else is
// taken as a path.
[[nodiscard]] std::string localPathOf(const QString& argument);

// The path of a dropped URL, if it names a local file or folder.
[[nodiscard]] std::optional<std::string> localPathOf(const QUrl& url);

}  // namespace son::qt
