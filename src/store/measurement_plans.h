#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

namespace tolvi {

class MeasurementTable;

// A person's measurement week as the table file's 測定計画 table holds it: the days from
// 開始日 to 終了日, mornings and evenings, before the visit to the doctor on 受診日 (none for a
// week planned without a visit). The two times are when a reading is asked for; an invalid
// time means the settings file's default.
struct MeasurementPlan {
    QString name;  // 氏名
    QDate start;   // 開始日
    QDate end;     // 終了日
    QDate visit;   // 受診日, invalid when there is none
    QTime morning; // 朝の時刻
    QTime evening; // 夜の時刻

    friend bool operator==(const MeasurementPlan&, const MeasurementPlan&) = default;
};

// Every person's plan, by name. A table file without the plan table (an earlier version
// opened for reading only) holds none; a row whose days cannot be read (written by another
// program) is left out, as it plans nothing the program can follow.
std::vector<MeasurementPlan> measurementPlans(const MeasurementTable& table);
std::optional<MeasurementPlan> measurementPlanOf(const MeasurementTable& table,
                                                 const QString& name);

// Writes the person's plan in place of the one they had; removes it. Each is one statement;
// a caller that checks first wraps both in a TableTransaction. Throw StoreError, e.g. for a
// table opened for reading only.
void writeMeasurementPlan(MeasurementTable& table, const MeasurementPlan& plan);
bool removeMeasurementPlan(MeasurementTable& table, const QString& name);

} // namespace tolvi
