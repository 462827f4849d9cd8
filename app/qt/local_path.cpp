#include "app/qt/local_path.h"

#include <QByteArray>
#include <QFile>

namespace son::qt {

std::string localPathOf(const std::string& argument) {
    if (argument.size() >= 5 && QByteArray::fromStdString(argument.substr(0, 5)).toLower() == "file:") {
        if (const auto path = localPathOf(QUrl::fromEncoded(QByteArray::fromStdString(argument)))) return *path;
    }
    return argument;
}

// The path's bytes come from its percent-encoded form: decoding to text first would turn bytes
// that are no UTF-8 into replacement characters.
std::optional<std::string> localPathOf(const QUrl& url) {
    if (!url.isLocalFile()) return std::nullopt;
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

QString qtPath(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace son::qt
