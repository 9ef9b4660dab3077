#pragma once

#include <QPixmap>

namespace tolvi {

// The program's picture: a heart with a pulse line, drawn at the given size.
QPixmap programPicture(int width, int height);

} // namespace tolvi
