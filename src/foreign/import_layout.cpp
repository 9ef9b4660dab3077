/*
 * Suggests how the columns of a foreign file map to readings, says what a layout still lacks, and
 * turns a layout into a settings line and back. Detection finds the header rows first, gives roles
 * by column name, fills the columns still open from counts of what their cells look like, and last
 * guesses the date order from the columns chosen as dates. Both passes write into one role list,
 * so a role given by name stands before one guessed from values. The order of ColumnRole's values
 * matters: the key table is indexed by it, and the test for a wide diary compares against it.
 */
#include "import_layout.h"

#include "cell_rows.h"
#include "foreign_texts.h"

#include <QCryptographicHash>
#include <algorithm>
#include <array>

namespace tolvi::foreign {
namespace {

// The limit holds both for a header that is detected and for one read back from a setting.
constexpr int kMostHeaderRows = 3;
// Detection judges the columns by at most this many data rows, which bounds its work on a long
// file. A wider row further down adds no column to the layout.
constexpr qsizetype kRowsLookedAt = 200;

struct RoleName {
    ColumnRole role;
    const char* key;
};
// The entries must stand in the order of ColumnRole, because roleKey indexes this table by the
// role's value. The words go into settings lines, so after a word is changed roleOfKey reads the
// old one as Ignored.
constexpr std::array<RoleName, kColumnRoleCount> kRoleKeys{{
    {ColumnRole::Ignored, "ignored"},
    {ColumnRole::Day, "day"},
    {ColumnRole::Time, "time"},
    {ColumnRole::DayAndTime, "daytime"},
    {ColumnRole::TimeOfDay, "timeofday"},
    {ColumnRole::Systolic, "systolic"},
    {ColumnRole::Diastolic, "diastolic"},
    {ColumnRole::Pulse, "pulse"},
    {ColumnRole::Comment, "comment"},
    {ColumnRole::Person, "person"},
    {ColumnRole::MorningSystolic, "morningsystolic"},
    {ColumnRole::MorningDiastolic, "morningdiastolic"},
    {ColumnRole::MorningPulse, "morningpulse"},
    {ColumnRole::EveningSystolic, "eveningsystolic"},
    {ColumnRole::EveningDiastolic, "eveningdiastolic"},
    {ColumnRole::EveningPulse, "eveningpulse"},
}};

// True when the name contains one of the words anywhere, in either letter case. Short words
// therefore match inside longer ones, which is why the order of the tests in roleOfName matters.
bool anyOf(const QString& name, std::initializer_list<const char16_t*> words) {
    return std::any_of(words.begin(), words.end(), [&name](const char16_t* word) {
        return name.contains(QStringView(word), Qt::CaseInsensitive);
    });
}

// Tries all three orders, since the file's own order is not known until detectLayout has chosen
// the date columns, and that choice needs this answer.
bool looksLikeDay(const QString& cell) {
    for (DateOrder order :
         {DateOrder::YearMonthDay, DateOrder::MonthDayYear, DateOrder::DayMonthYear}) {
        if (parseDay(cell, order))
            return true;
    }
    return false;
}

// The header rows are those before the first row with a day or a number in it: a header
// names its columns in words.
int firstDataRow(const CellRows& rows) {
    // One row more than the longest header is looked at: after three header rows the first data
    // row has index 3. When none of these rows holds a day or a number the result is 0, which
    // treats the file as having no header.
    const int limit = int(std::min<qsizetype>(rows.rowCount(), kMostHeaderRows + 1));
    const auto isValue = [](const QString& cell) {
        return looksLikeDay(cell) || parseMeasure(cell).state == MeasureCell::Value;
    };
    for (int r = 0; r < limit; ++r) {
        const QStringList cells = rows.row(r);
        if (std::any_of(cells.begin(), cells.end(), isValue))
            return r;
    }
    return 0;
}

// The half of the day a column's name speaks of. Both means the name lists the two, as 朝/夜 does,
// so that the cells have to tell them apart.
enum class Half { None, Morning, Evening, Both };

// "am" and "pm" count at the start of a name only, since the letters also occur inside other
// words, such as "name". The name "am/pm" comes out as Morning here, so roleOfName has to look for
// it separately.
Half halfOfName(const QString& name) {
    const bool morning = anyOf(name, {u"朝", u"午前", u"起床", u"morning"}) ||
                         name.startsWith(u"am", Qt::CaseInsensitive);
    const bool evening =
        anyOf(name, {u"夜", u"晩", u"夕", u"午後", u"就寝", u"evening", u"night"}) ||
        name.startsWith(u"pm", Qt::CaseInsensitive);
    if (morning && evening)
        return Half::Both;
    return morning ? Half::Morning : evening ? Half::Evening : Half::None;
}

// Moves a measure into the block its half names: measure 1 gives MorningDiastolic for Morning and
// plain Diastolic for None. The measure indexes the arrays, so it must be 0, 1 or 2.
ColumnRole measureRole(int measure, Half half) {
    // measure: 0 systolic, 1 diastolic, 2 pulse
    if (half == Half::Morning)
        return std::array{ColumnRole::MorningSystolic, ColumnRole::MorningDiastolic,
                          ColumnRole::MorningPulse}[std::size_t(measure)];
    if (half == Half::Evening)
        return std::array{ColumnRole::EveningSystolic, ColumnRole::EveningDiastolic,
                          ColumnRole::EveningPulse}[std::size_t(measure)];
    return std::array{ColumnRole::Systolic, ColumnRole::Diastolic,
                      ColumnRole::Pulse}[std::size_t(measure)];
}

// The role a column's name gives it, or Ignored when the name says nothing known.
ColumnRole roleOfName(const QString& name) {
    if (name.isEmpty())
        return ColumnRole::Ignored;
    // The first test that matches wins, so a name that contains a later test's word has to be
    // caught earlier: 時間帯 before 時間, 日時 and "datetime" before 日 and "date". The measures take the
    // half along, so 朝 最高 becomes MorningSystolic.
    const Half half = halfOfName(name);
    if (half == Half::Both || anyOf(name, {u"時間帯", u"am/pm", u"回数", u"区分"}))
        return ColumnRole::TimeOfDay;
    if (anyOf(name, {u"最高", u"収縮", u"上の", u"上血圧", u"sys", u"high"}))
        return measureRole(0, half);
    if (anyOf(name, {u"最低", u"拡張", u"下の", u"下血圧", u"dia", u"low"}))
        return measureRole(1, half);
    // "hr" has to be the whole name, because as a part it would also match a word such as
    // "threshold".
    if (anyOf(name, {u"脈", u"心拍", u"pulse", u"heart", u"bpm"}) ||
        name.compare(u"hr", Qt::CaseInsensitive) == 0)
        return measureRole(2, half);
    if (anyOf(name, {u"コメント", u"メモ", u"備考", u"comment", u"note", u"memo"}))
        return ColumnRole::Comment;
    if (anyOf(name, {u"名前", u"氏名", u"name", u"person", u"ユーザ", u"user", u"患者"}))
        return ColumnRole::Person;
    if (anyOf(name, {u"日時", u"datetime", u"date time", u"date/time", u"timestamp", u"startdate"}))
        return ColumnRole::DayAndTime;
    if (anyOf(name, {u"時刻", u"時間", u"time"}))
        return ColumnRole::Time;
    if (anyOf(name, {u"日付", u"年月日", u"月日", u"date", u"day", u"日"}))
        return ColumnRole::Day;
    // Reached when the name tells a half of the day but none of the measures or other words above.
    if (half == Half::Morning || half == Half::Evening)
        return ColumnRole::TimeOfDay;
    return ColumnRole::Ignored;
}

// Counts over the sampled cells of one column. Empty cells are left out of filled, and one cell
// may count in several fields, so the other counts need not add up to filled.
struct ColumnValues {
    int filled = 0;
    int days = 0;
    int dayTimes = 0;
    int times = 0;
    int timesOfDay = 0;
    int numbers = 0;
    int pressures = 0; // numbers from 20 to 300
};

// A role is given when all filled cells agree on it; one stray word among fifty numbers makes the
// column a Comment. Where a column satisfies several tests, the earlier one decides.
ColumnRole roleOfValues(const ColumnValues& v) {
    if (v.filled == 0)
        return ColumnRole::Ignored;
    if (v.days == v.filled)
        return v.dayTimes == v.filled ? ColumnRole::DayAndTime : ColumnRole::Day;
    // Tested before the numbers, because a time of day may be written as 1 or 9.
    if (v.timesOfDay == v.filled)
        return ColumnRole::TimeOfDay;
    if (v.times == v.filled)
        return ColumnRole::Time;
    // Systolic stands here for any column of plausible measures; detectLayout decides by position
    // which measure it becomes. One number outside 20 to 300, as in a row count starting at 1,
    // leaves the whole column Ignored.
    if (v.numbers == v.filled)
        return v.pressures == v.filled ? ColumnRole::Systolic : ColumnRole::Ignored;
    return ColumnRole::Comment;
}

} // namespace

QString roleText(ColumnRole role) {
    switch (role) {
    case ColumnRole::Ignored:
        return ForeignTexts::tr("(使わない)");
    case ColumnRole::Day:
        return ForeignTexts::tr("日付");
    case ColumnRole::Time:
        return ForeignTexts::tr("時刻");
    case ColumnRole::DayAndTime:
        return ForeignTexts::tr("日付と時刻");
    case ColumnRole::TimeOfDay:
        return ForeignTexts::tr("朝/夜");
    case ColumnRole::Systolic:
        return ForeignTexts::tr("最高血圧");
    case ColumnRole::Diastolic:
        return ForeignTexts::tr("最低血圧");
    case ColumnRole::Pulse:
        return ForeignTexts::tr("脈拍");
    case ColumnRole::Comment:
        return ForeignTexts::tr("コメント");
    case ColumnRole::Person:
        return ForeignTexts::tr("名前");
    case ColumnRole::MorningSystolic:
        return ForeignTexts::tr("朝 最高血圧");
    case ColumnRole::MorningDiastolic:
        return ForeignTexts::tr("朝 最低血圧");
    case ColumnRole::MorningPulse:
        return ForeignTexts::tr("朝 脈拍");
    case ColumnRole::EveningSystolic:
        return ForeignTexts::tr("夜 最高血圧");
    case ColumnRole::EveningDiastolic:
        return ForeignTexts::tr("夜 最低血圧");
    case ColumnRole::EveningPulse:
        return ForeignTexts::tr("夜 脈拍");
    }
    return {};
}

QString roleKey(ColumnRole role) {
    return QLatin1String(kRoleKeys[std::size_t(role)].key);
}

ColumnRole roleOfKey(QStringView key) {
    for (const RoleName& r : kRoleKeys) {
        if (key == QLatin1String(r.key))
            return r.role;
    }
    return ColumnRole::Ignored;
}

bool ImportLayout::has(ColumnRole role) const {
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

bool ImportLayout::isWide() const {
    // Relies on the six morning and evening roles being the last values of ColumnRole; a role
    // added behind them would make a layout wide too.
    return std::any_of(roles.begin(), roles.end(),
                       [](ColumnRole r) { return r >= ColumnRole::MorningSystolic; });
}

// Joins the header rows column by column with a space. With the upper row (empty, 朝, empty, 夜,
// empty) over 日付, 最高, 最低, 最高, 最低 the names are 日付, 朝 最高, 朝 最低, 夜 最高, 夜 最低. Without header rows the
// list is empty.
QStringList columnNames(const CellRows& rows, int headerRows) {
    QStringList names;
    for (int r = 0; r < headerRows && r < rows.rowCount(); ++r) {
        const QStringList cells = rows.row(r);
        QString block;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            while (names.size() <= c)
                names.append(QString());
            // A name in an upper row stands over the empty cells to its right (a merged
            // cell saved as CSV), until the next name.
            if (r + 1 < headerRows)
                block = cells[c].isEmpty() ? block : cells[c];
            // The last header row names single columns, so nothing is carried sideways in it, and
            // a one-row header is taken cell by cell.
            const QString own = r + 1 < headerRows ? block : cells[c];
            if (own.isEmpty())
                continue;
            names[c] = names[c].isEmpty() ? own : names[c] + u' ' + own;
        }
    }
    return names;
}

ImportLayout detectLayout(const CellRows& rows) {
    ImportLayout layout;
    layout.headerRows = firstDataRow(rows);
    const QStringList names = columnNames(rows, layout.headerRows);

    qsizetype columns = names.size();
    std::vector<ColumnValues> values;
    const qsizetype end = std::min(rows.rowCount(), layout.headerRows + kRowsLookedAt);
    QList<QStringList> sample;
    for (qsizetype r = layout.headerRows; r < end; ++r) {
        sample.append(rows.row(r));
        // The widest of the names and the sampled rows sets the column count, so values and roles
        // have a place for each cell indexed below.
        columns = std::max(columns, sample.last().size());
    }
    values.resize(std::size_t(columns));
    for (const QStringList& cells : sample) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const QString& cell = cells[c];
            if (cell.isEmpty())
                continue;
            ColumnValues& v = values[std::size_t(c)];
            ++v.filled;
            if (looksLikeDay(cell)) {
                ++v.days;
                // Looked for only in cells that read as a day, so dayTimes cannot exceed days.
                v.dayTimes += parseTimeAfterDay(cell).has_value();
            }
            const MeasureCell measure = parseMeasure(cell);
            if (measure.state == MeasureCell::Value) {
                ++v.numbers;
                v.pressures += measure.value >= 20 && measure.value <= 300;
            }
            v.timesOfDay += parseTimeOfDay(cell).has_value();
            // Without the colon or 時 a plain number, such as a pressure, is not tried as a time.
            v.times += (cell.contains(u':') || cell.contains(u'時')) && parseTime(cell);
        }
    }

    layout.roles.assign(std::size_t(columns), ColumnRole::Ignored);
    const auto taken = [&layout](ColumnRole role) {
        return layout.has(role);
    };
    for (qsizetype c = 0; c < columns; ++c) {
        // value() gives an empty name for a column beyond the header, and that yields Ignored.
        ColumnRole role = roleOfName(names.value(c));
        // A name that says "date" over values that also hold a time.
        if (role == ColumnRole::Day && values[std::size_t(c)].filled > 0 &&
            values[std::size_t(c)].dayTimes == values[std::size_t(c)].filled)
            role = ColumnRole::DayAndTime;
        // A role other than Comment goes to the first column that claims it; a later claimant
        // becomes Ignored and is judged again by its values. Comment columns may be several, since
        // the import joins their cells.
        if (role != ColumnRole::Ignored && role != ColumnRole::Comment && taken(role))
            role = ColumnRole::Ignored;
        layout.roles[std::size_t(c)] = role;
    }
    // Columns the header does not name, or names in words not known here, take their role
    // from their values; plain numbers
    // in file order are the systolic, diastolic and pulse, or a morning and an evening
    // block of them.
    std::vector<qsizetype> numberColumns;
    for (qsizetype c = 0; c < columns; ++c) {
        if (layout.roles[std::size_t(c)] != ColumnRole::Ignored)
            continue;
        const ColumnRole role = roleOfValues(values[std::size_t(c)]);
        if (role == ColumnRole::Systolic)
            numberColumns.push_back(c);
        else if (role == ColumnRole::Comment) {
            // Text to the left of the days is taken for the person, other text for a comment. In a
            // file without a header that runs name, date, numbers, remark, the first column
            // becomes Person and the last Comment. A day column named in the header counts as
            // taken wherever it stands.
            layout.roles[std::size_t(c)] = !taken(ColumnRole::Person) && !taken(ColumnRole::Day) &&
                                                   !taken(ColumnRole::DayAndTime)
                                               ? ColumnRole::Person
                                               : ColumnRole::Comment;
        } else if (role != ColumnRole::Ignored && !taken(role))
            layout.roles[std::size_t(c)] = role;
    }
    const bool measuresNamed = taken(ColumnRole::Systolic) || taken(ColumnRole::MorningSystolic);
    if (!measuresNamed) {
        // Six number columns with nothing to tell the time of day are read as two blocks of three.
        // With a time column the first three become systolic, diastolic and pulse. Columns beyond
        // the chosen order stay Ignored.
        const std::vector<ColumnRole> order =
            numberColumns.size() >= 6 && !taken(ColumnRole::TimeOfDay) &&
                    !taken(ColumnRole::Time) && !taken(ColumnRole::DayAndTime)
                ? std::vector{ColumnRole::MorningSystolic,  ColumnRole::MorningDiastolic,
                              ColumnRole::MorningPulse,     ColumnRole::EveningSystolic,
                              ColumnRole::EveningDiastolic, ColumnRole::EveningPulse}
                : std::vector{ColumnRole::Systolic, ColumnRole::Diastolic, ColumnRole::Pulse};
        for (std::size_t i = 0; i < numberColumns.size() && i < order.size(); ++i)
            layout.roles[std::size_t(numberColumns[i])] = order[i];
    }

    // The views point into the strings of sample, which must stay unchanged until guessDateOrder
    // has returned.
    QList<QStringView> dates;
    for (const QStringList& cells : sample) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const ColumnRole role = layout.roles[std::size_t(c)];
            if (role == ColumnRole::Day || role == ColumnRole::DayAndTime)
                dates.append(cells[c]);
        }
    }
    const DateOrderGuess guess = guessDateOrder(dates);
    layout.dateOrder = guess.order;
    layout.dateOrderCertain = guess.certain;
    return layout;
}

QStringList layoutProblems(const ImportLayout& layout) {
    QStringList problems;
    const bool day = layout.has(ColumnRole::Day) || layout.has(ColumnRole::DayAndTime);
    if (!day)
        problems << ForeignTexts::tr("日付の列を選んでください。");
    if (layout.isWide()) {
        // One block with both pressures is enough, so a diary of mornings alone passes. No time
        // column is asked for, since the block names the half of the day.
        const bool morning =
            layout.has(ColumnRole::MorningSystolic) && layout.has(ColumnRole::MorningDiastolic);
        const bool evening =
            layout.has(ColumnRole::EveningSystolic) && layout.has(ColumnRole::EveningDiastolic);
        if (!morning && !evening)
            problems << ForeignTexts::tr("朝か夜の最高血圧と最低血圧の列を選んでください。");
    } else {
        if (!layout.has(ColumnRole::Systolic) || !layout.has(ColumnRole::Diastolic))
            problems << ForeignTexts::tr("最高血圧と最低血圧の列を選んでください。");
        if (!layout.has(ColumnRole::Time) && !layout.has(ColumnRole::DayAndTime) &&
            !layout.has(ColumnRole::TimeOfDay))
            problems << ForeignTexts::tr("朝か夜かがわかる列(時刻、または朝/夜)を選んでください。");
    }
    // detectLayout leaves person empty, so a file without a person column has this problem until
    // the caller fills it in.
    if (!layout.has(ColumnRole::Person) && layout.person.isEmpty())
        problems << ForeignTexts::tr("誰のデータかを選んでください。");
    if (!layout.dateOrderCertain)
        problems << ForeignTexts::tr("日付の並び(月/日/年か日/月/年か)を確かめてください。");
    return problems;
}

namespace {

// The words must stay the same as those layoutOfSetting compares with.
QString orderKey(DateOrder order) {
    switch (order) {
    case DateOrder::YearMonthDay:
        return QStringLiteral("ymd");
    case DateOrder::MonthDayYear:
        return QStringLiteral("mdy");
    case DateOrder::DayMonthYear:
        break;
    }
    return QStringLiteral("dmy");
}

} // namespace

// A date, a time and two pressures under one header row give
// "header=1;order=ymd;roles=day,time,systolic,diastolic". The person and dateOrderCertain are not
// written, so a layout read back has an empty person and a certain order.
QString layoutSetting(const ImportLayout& layout) {
    QStringList roles;
    for (ColumnRole role : layout.roles)
        roles << roleKey(role);
    return QStringLiteral("header=%1;order=%2;roles=%3")
        .arg(layout.headerRows)
        .arg(orderKey(layout.dateOrder), roles.join(u','));
}

// A part without "=" rejects the whole line, and so does a trailing semicolon, which leaves an
// empty part. A part with an unknown name is skipped. A missing header or order keeps the default,
// but roles must be there.
std::optional<ImportLayout> layoutOfSetting(const QString& setting, qsizetype columns) {
    ImportLayout layout;
    bool sawRoles = false;
    for (const QString& part : setting.split(u';')) {
        const qsizetype equals = part.indexOf(u'=');
        if (equals < 0)
            return std::nullopt;
        const QString name = part.left(equals);
        const QString value = part.mid(equals + 1);
        if (name == u"header") {
            bool ok = false;
            layout.headerRows = value.toInt(&ok);
            if (!ok || layout.headerRows < 0 || layout.headerRows > kMostHeaderRows)
                return std::nullopt;
        } else if (name == u"order") {
            if (value == u"ymd")
                layout.dateOrder = DateOrder::YearMonthDay;
            else if (value == u"mdy")
                layout.dateOrder = DateOrder::MonthDayYear;
            else if (value == u"dmy")
                layout.dateOrder = DateOrder::DayMonthYear;
            else
                return std::nullopt;
        } else if (name == u"roles") {
            // An unknown word becomes Ignored and still takes its place, so the columns after it
            // keep their roles.
            for (const QString& key : value.split(u','))
                layout.roles.push_back(roleOfKey(key));
            sawRoles = true;
        }
    }
    // The roles go by position, so a line made for another number of columns would put them on the
    // wrong ones.
    if (!sawRoles || qsizetype(layout.roles.size()) != columns)
        return std::nullopt;
    return layout;
}

QString headerKey(const CellRows& rows, int headerRows) {
    // Without a header there is nothing to know the file by, and the key is empty.
    if (headerRows <= 0)
        return {};
    QByteArray header;
    // The separator keeps cell borders in the digest: the cells "ab", "c" and "a", "bc" give
    // different keys.
    for (int r = 0; r < headerRows && r < rows.rowCount(); ++r)
        header += rows.row(r).join(QChar(0x1F)).toUtf8() + '\n';
    // 24 hex digits keep 96 bits of the digest.
    return QString::fromLatin1(
        QCryptographicHash::hash(header, QCryptographicHash::Sha256).toHex().left(24));
}

} // namespace tolvi::foreign
