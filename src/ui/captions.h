#pragma once

#include <QString>

namespace tolvi {

// Captions of the program's message boxes, in the program's language.
QString productName();
QString errorCaption();
QString deleteCaption();

} // namespace tolvi
