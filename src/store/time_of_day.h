#pragma once

#include "measurement.h"

#include <QCoreApplication>
#include <QString>

namespace tolvi {

// The words the program shows for a TimeOfDayCode, in the grid, the entry dialog's buttons,
// captions and messages, in the program's language. The table and the exchange file hold
// the code, never these words.
inline QString morningText() {
    return QCoreApplication::translate("TimeOfDay", "朝");
}
inline QString eveningText() {
    return QCoreApplication::translate("TimeOfDay", "夜");
}

// "朝" for morning, "夜" for evening, empty for any other code an import may have stored.
inline QString timeOfDayText(int code) {
    if (code == kMorning)
        return morningText();
    if (code == kEvening)
        return eveningText();
    return {};
}

// The code a shown time of day stands for: morning for the morning's word, evening for any
// other text.
inline int timeOfDayCode(const QString& text) {
    return text == morningText() ? kMorning : kEvening;
}

} // namespace tolvi
