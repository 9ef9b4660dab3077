/*
 * Builds fonts from a family name and a pixel height, and registers substitute families for them.
 */
#include "program_font.h"

#include <QString>

namespace tolvi {
namespace {

const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kMincho = QStringLiteral("ＭＳ Ｐ明朝");

QFont pixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

QFont programFont(int pixels) {
    return pixelFont(kGothic, pixels);
}

QFont chartFont(int pixels) {
    return pixelFont(kMincho, pixels);
}

void substituteProgramFonts() {
    // Qt looks substitutes up by the requested family, so the keys are the same constants the
    // fonts are built from.
    QFont::insertSubstitution(kGothic, QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(kMincho, QStringLiteral("IPAPMincho"));
}

} // namespace tolvi
