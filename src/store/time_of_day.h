#pragma once

#include "measurement.h"

#include <QCoreApplication>
#include <QString>

namespace tolvi {

// The words the program shows for a time of day, in the program's language: in the entry
// dialog's buttons, captions and messages. The table and the exchange file hold the code,
// never these words.
inline QString morningText() {
    //: Glossary: the time of day is "Morning" and "Evening" wherever there is room (buttons,
    //: captions, messages, the report); "AM" and "PM" only in the grid's narrow column.
    return QCoreApplication::translate("TimeOfDay", "朝");
}
inline QString eveningText() {
    //: Glossary: "Morning" and "Evening" wherever there is room; "AM" and "PM" only in the
    //: grid's narrow column.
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

// The same in the grid's narrow time-of-day column, where a language may need a shorter word
// than it uses elsewhere.
inline QString timeOfDayColumnText(TimeOfDay timeOfDay) {
    //: Glossary: the one place for the short word ("AM"); everywhere else it is "Morning".
    if (timeOfDay == TimeOfDay::Morning)
        return QCoreApplication::translate("TimeOfDay", "朝", "the grid's narrow column");
    //: Glossary: the one place for the short word ("PM"); everywhere else it is "Evening".
    if (timeOfDay == TimeOfDay::Evening)
        return QCoreApplication::translate("TimeOfDay", "夜", "the grid's narrow column");
    return {};
}

// The time of day a word of the grid's column stands for: morning for the morning's word,
// evening for any other text.
inline TimeOfDay timeOfDayOfColumnText(const QString& text) {
    return text == timeOfDayColumnText(TimeOfDay::Morning) ? TimeOfDay::Morning
                                                           : TimeOfDay::Evening;
}

} // namespace tolvi
