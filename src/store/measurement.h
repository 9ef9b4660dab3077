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

// TimeOfDayCode values written by the entry dialog; an import may store others.
inline constexpr int kMorning = 1;
inline constexpr int kEvening = 9;

// Days are shown, typed and exchanged in this form whatever the locale.
inline const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

struct Measurement {
    QString name;
    QDate date;
    int code = kMorning;
    int systolic = 0;
    int diastolic = 0;
    int pulse = 0;
    QString comment;

    friend bool operator==(const Measurement&, const Measurement&) = default;
};

// A reading whose measures may each be empty (NULL in the table), as a table written by
// another program can hold it and the exchange file carries it back. The program's own
// commands work with Measurement, whose measures are always there.
struct NullableMeasurement {
    QString name;
    QDate date;
    int code = kMorning;
    std::optional<int> systolic;
    std::optional<int> diastolic;
    std::optional<int> pulse;
    QString comment;

    friend bool operator==(const NullableMeasurement&, const NullableMeasurement&) = default;
};

} // namespace tolvi
