/*
 * Gives the fixedFamily font at the given size when it resolves to fixed pitch, otherwise the
 * system's fixed font at that size.
 */
#include "app/qt/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>


namespace son::qt {

QFont fixedFont(int pointSize) {
    QFont font(fixedFamily, pointSize);
    font.setStyleHint(QFont::Monospace);
    if (QFontInfo(font).fixedPitch()) return font;
    QFont fallback = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fallback.setPointSize(pointSize);
    return fallback;
}

}  // namespace son::qt
