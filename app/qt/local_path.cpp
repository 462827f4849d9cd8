#include "app/qt/local_path.h"

#include <QFile>

namespace son::qt {

std::string localPathOf(const QString& argument) {
    if (argument.startsWith("file:", Qt::CaseInsensitive)) {
        if (const auto path = localPathOf(QUrl(argument))) return *path;
    }
    return QFile::encodeName(argument).toStdString();
}

std::optional<std::string> localPathOf(const QUrl& url) {
    if (!url.isLocalFile()) return std::nullopt;
    return QFile::encodeName(url.toLocalFile()).toStdString();
}

}  // namespace son::qt
