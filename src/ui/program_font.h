#pragma once

#include <QFont>

namespace tolvi {

// The program's font, "ＭＳ Ｐゴシック", at a height in pixels: windows, dialogs and the grid.
QFont programFont(int pixels);
// The chart's font, "ＭＳ Ｐ明朝", at a height in pixels: its title and labels.
QFont chartFont(int pixels);

// Maps the two Windows font names to the IPA fonts that stand in for them.
void substituteProgramFonts();

} // namespace tolvi
