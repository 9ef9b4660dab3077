#pragma once

#include "measurement.h"

#include <QString>

namespace tolvi {

// The words the program shows for a TimeOfDayCode, in the grid, the entry dialog's buttons,
// captions and messages.
inline const QString kMorningText = QStringLiteral("朝");
inline const QString kEveningText = QStringLiteral("夜");

// "朝" for morning, "夜" for evening, empty for any other code an import may have stored.
inline QString timeOfDayText(int code) {
    if (code == kMorning)
        return kMorningText;
    if (code == kEvening)
        return kEveningText;
    return {};
}

// The code a shown time of day stands for: morning for "朝", evening for any other text.
inline int timeOfDayCode(const QString& text) {
    return text == kMorningText ? kMorning : kEvening;
}

} // namespace tolvi
