// The local path a user names: a path as typed, or a file:// URL as file managers hand it over
// on the command line and in drag and drop. File names are the system's bytes, kept as they are:
// a name that is no UTF-8 opens as it does from the file list.
#pragma once

#include <QString>
#include <QUrl>

#include <optional>
#include <string>

namespace son::qt {

// The path of a command-line argument, as its bytes: a file:// URL becomes its local path;
// anything else is taken as a path.
[[nodiscard]] std::string localPathOf(const std::string& argument);

// The path of a dropped URL, if it names a local file or folder.
[[nodiscard]] std::optional<std::string> localPathOf(const QUrl& url);

// A path handed to Qt's own file functions (dialogs, the folder watcher), in the system's
// encoding.
[[nodiscard]] QString qtPath(const std::string& path);

}  // namespace son::qt
