#include "app/qt/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>

#include "app/qt/window_layout.h"

namespace son::qt {

QFont fixedFont() {
    QFont font(fixedFamily, fixedPointSize);
    font.setStyleHint(QFont::Monospace);
    if (QFontInfo(font).fixedPitch()) return font;
    QFont fallback = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fallback.setPointSize(fixedPointSize);
    return fallback;
}

}  // namespace son::qt
