#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace tolvi {

// Field names of the measurement record, as stored in the table file.
namespace field {
inline const QString name = QStringLiteral("氏名");
inline const QString date = QStringLiteral("年月日");
inline const QString code = QStringLiteral("回数");
inline const QString systolic = QStringLiteral("最高血圧");
inline const QString diastolic = QStringLiteral("最低血圧");
inline const QString pulse = QStringLiteral("脈拍");
inline const QString comment = QStringLiteral("コメント");
} // namespace field

// Morning or evening, stored as the codes 1 and 9 in the table and the exchange file. A
// table written by another program may hold another code; such a reading keeps its code
// (shown blank) and is corrected or deleted as what it is.
enum class TimeOfDay : int { Morning = 1, Evening = 9 };

// The code the table and the exchange file store for a time of day, and back.
constexpr int storedCode(TimeOfDay timeOfDay) {
    return static_cast<int>(timeOfDay);
}
constexpr TimeOfDay timeOfDayOfStoredCode(int code) {
    return static_cast<TimeOfDay>(code);
}

// Days are shown, typed and exchanged in this form whatever the locale.
inline const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

// Which reading: the table holds at most one per person, day and time of day.
struct ReadingKey {
    QString name;
    QDate day;
    TimeOfDay timeOfDay = TimeOfDay::Morning;

    friend bool operator==(const ReadingKey&, const ReadingKey&) = default;
};

struct Measurement {
    QString name;
    QDate date;
    TimeOfDay timeOfDay = TimeOfDay::Morning;
    int systolic = 0;
    int diastolic = 0;
    int pulse = 0;
    QString comment;

    ReadingKey key() const { return {name, date, timeOfDay}; }
    friend bool operator==(const Measurement&, const Measurement&) = default;
};

// A reading whose measures may each be empty (NULL in the table), as a table written by
// another program can hold it and the exchange file carries it back. The program's own
// commands work with Measurement, whose measures are always there.
struct NullableMeasurement {
    QString name;
    QDate date;
    TimeOfDay timeOfDay = TimeOfDay::Morning;
    std::optional<int> systolic;
    std::optional<int> diastolic;
    std::optional<int> pulse;
    QString comment;

    friend bool operator==(const NullableMeasurement&, const NullableMeasurement&) = default;
};

} // namespace tolvi
