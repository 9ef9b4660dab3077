#pragma once

#include "measurement.h"

#include <QCoreApplication>
#include <QString>

namespace tolvi {

// The words the program shows for a time of day, in the grid, the entry dialog's buttons,
// captions and messages, in the program's language. The table and the exchange file hold
// the code, never these words.
inline QString morningText() {
    return QCoreApplication::translate("TimeOfDay", "朝");
}
inline QString eveningText() {
    return QCoreApplication::translate("TimeOfDay", "夜");
}

// "朝" for morning, "夜" for evening, empty for any other code an import may have stored.
inline QString timeOfDayText(TimeOfDay timeOfDay) {
    if (timeOfDay == TimeOfDay::Morning)
        return morningText();
    if (timeOfDay == TimeOfDay::Evening)
        return eveningText();
    return {};
}

// The time of day a shown word stands for: morning for the morning's word, evening for any
// other text.
inline TimeOfDay timeOfDayOfText(const QString& text) {
    return text == morningText() ? TimeOfDay::Morning : TimeOfDay::Evening;
}

} // namespace tolvi
