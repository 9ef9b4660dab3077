#pragma once

#include "cell_values.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tolvi::foreign {

class CellRows;

// What a column of the file holds.
enum class ColumnRole {
    Ignored,
    Day,
    Time,
    DayAndTime,
    TimeOfDay, // 朝/夜, AM/PM, 1/9
    Systolic,
    Diastolic,
    Pulse,
    Comment,
    Person,
    // A wide diary: a row per day with a morning block and an evening block.
    MorningSystolic,
    MorningDiastolic,
    MorningPulse,
    EveningSystolic,
    EveningDiastolic,
    EveningPulse,
};
inline constexpr int kColumnRoleCount = int(ColumnRole::EveningPulse) + 1;

// The role's name as the preview's column choice shows it.
QString roleText(ColumnRole role);
// The role's word in the settings file ("systolic"), and back (Ignored for any other).
QString roleKey(ColumnRole role);
ColumnRole roleOfKey(QStringView key);

// How the rows of a file become readings.
struct ImportLayout {
    // The rows before the data: the header, in two rows for a diary whose blocks are named
    // above their columns (朝 over 最高, 最低, 脈拍).
    int headerRows = 0;
    std::vector<ColumnRole> roles;
    DateOrder dateOrder = DateOrder::YearMonthDay;
    // False when the dates seen leave the order open (every number 12 or less).
    bool dateOrderCertain = true;
    // The person of every reading when no column names one.
    QString person;

    bool has(ColumnRole role) const;
    bool isWide() const;
    friend bool operator==(const ImportLayout&, const ImportLayout&) = default;
};

// The layout the file's first rows suggest: header rows are the rows before the first that
// holds a day; a column's role comes from its name in the header (日付, 時刻, 最高血圧,
// 朝 最高 …, in Japanese or English), else from its values.
ImportLayout detectLayout(const CellRows& rows);

// The names of the columns as the header rows give them, a block's name carried over the
// empty cells beside it (「朝 最高」).
QStringList columnNames(const CellRows& rows, int headerRows);

// Why readings cannot be made with this layout (no day, no pressures, nothing that says
// morning or evening, no person): sentences to show. Empty when the layout will do.
QStringList layoutProblems(const ImportLayout& layout);

// The layout in one line of the settings file, and back; nullopt for a line that does not
// read as one, or whose roles are not `columns` many.
QString layoutSetting(const ImportLayout& layout);
std::optional<ImportLayout> layoutOfSetting(const QString& setting, qsizetype columns);

// The key under which a file's layout is remembered: a digest of its header line, so that
// no text of the file becomes part of a key.
QString headerKey(const CellRows& rows, int headerRows);

} // namespace tolvi::foreign
