/*
 * Works out what an import would do, row by row, without changing the measurement table: which
 * readings it would add, which rows it refuses and why, and which readings are stored already. A
 * row becomes one candidate, or up to two in a wide diary, and candidates of the same person, day
 * and half of the day form a group that ends as one reading. Groups are formed while reading as
 * long as the file keeps to one direction; otherwise the file is read again, and the candidates
 * are sorted first. The planner's members carry the state between these steps, so a planner serves
 * one run. The functions at the end put the result into words.
 */
#include "import_plan.h"

#include "cell_rows.h"
#include "foreign_texts.h"
#include "store/measurement_table.h"
#include "store/time_of_day.h"
#include "undo/reading_change.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <span>

namespace tolvi::foreign {
namespace {

// The rows between two calls of the progress handler, which is also how often a cancel is noticed.
constexpr qsizetype kRowsPerProgress = 4'096;
// A diary repeats a few comments; up to this many different ones each are held once.
constexpr qsizetype kCommentsShared = 4'096;

QString slotText(const QDate& day, TimeOfDay timeOfDay) {
    return day.toString(kDateFormat) + u' ' + timeOfDayText(timeOfDay);
}

// One reading as a row gives it, before it is compared with other rows and with the table. The
// person, day and timeOfDay together are the slot; row leads back to the line for messages and the
// preview.
struct Candidate {
    qsizetype row = 0;
    QString person;
    QDate day;
    TimeOfDay timeOfDay = TimeOfDay::Morning;
    QTime time;       // invalid when the row gives only the slot
    QDate measuredOn; // the day of `time`, which after midnight is the slot's next day
    int systolic = 0;
    int diastolic = 0;
    std::optional<int> pulse;
    QString comment;
};

// The columns of each role, found once.
struct Columns {
    // The columns are visited from left to right, so the list of each role is ascending and its
    // front is the leftmost column.
    explicit Columns(const ImportLayout& layout) {
        for (std::size_t c = 0; c < layout.roles.size(); ++c)
            of[std::size_t(layout.roles[c])].push_back(qsizetype(c));
    }
    const std::vector<qsizetype>& operator[](ColumnRole role) const {
        return of[std::size_t(role)];
    }
    std::array<std::vector<qsizetype>, kColumnRoleCount> of;
};

// Takes the leftmost column of the role. A role without a column gives an empty view, so callers
// treat a missing column like an empty cell.
QStringView cellOf(const Cells& cells, const std::vector<qsizetype>& columns) {
    return columns.empty() ? QStringView() : cells.at(columns.front());
}

// Joins the cells that are not empty with single spaces. The result stays a null string when there
// is nothing to join.
QString joinedCells(const Cells& cells, const std::vector<qsizetype>& columns) {
    QString joined;
    for (qsizetype c : columns) {
        const QStringView text = cells.at(c);
        if (text.isEmpty())
            continue;
        if (!joined.isEmpty())
            joined += u' ';
        joined += text;
    }
    return joined;
}

enum class Measure { Systolic, Diastolic, Pulse };

// The measure's name in a message; translated only when a message is made.
QString measureName(Measure measure) {
    switch (measure) {
    case Measure::Systolic:
        return ForeignTexts::tr("最高血圧");
    case Measure::Diastolic:
        return ForeignTexts::tr("最低血圧");
    case Measure::Pulse:
        break;
    }
    return ForeignTexts::tr("脈拍");
}

// Reads a measure; an error text when it cannot be stored. `required`: an empty cell is
// an error too.
std::optional<int> readMeasure(QStringView text, Measure measure, MeasureRange range, bool required,
                               QString& error) {
    // An empty result has two meanings: with an error text the row is to be refused, without one
    // an optional cell was empty. Callers therefore test the error and not the result.
    const MeasureCell cell = parseMeasure(text);
    if (cell.state == MeasureCell::Empty) {
        if (required)
            error = ForeignTexts::tr("%1がありません。").arg(measureName(measure));
        return std::nullopt;
    }
    if (cell.state == MeasureCell::Unreadable) {
        // Both texts go into one call of arg, so a "%1" inside the file's cell is not taken for a
        // placeholder.
        error = ForeignTexts::tr("%1「%2」は数値ではありません。").arg(measureName(measure), text);
        return std::nullopt;
    }
    if (cell.value < range.lowest || cell.value > range.highest) {
        error = ForeignTexts::tr("%1 %2 は %3〜%4 の範囲の外です。")
                    .arg(measureName(measure))
                    .arg(cell.value)
                    .arg(range.lowest)
                    .arg(range.highest);
        return std::nullopt;
    }
    return cell.value;
}

struct Measures {
    int systolic = 0;
    int diastolic = 0;
    std::optional<int> pulse;
};

// The three measures of a reading, or why they cannot be stored.
std::optional<Measures> readMeasures(QStringView systolic, QStringView diastolic, QStringView pulse,
                                     QString& error) {
    // error must be empty on entry, because it is what tells success after each step. The first
    // failing measure ends the work, so a row names one reason even when several cells are bad.
    const auto s = readMeasure(systolic, Measure::Systolic, kSystolicRange, true, error);
    if (!error.isEmpty())
        return std::nullopt;
    const auto d = readMeasure(diastolic, Measure::Diastolic, kDiastolicRange, true, error);
    if (!error.isEmpty())
        return std::nullopt;
    const auto p = readMeasure(pulse, Measure::Pulse, kPulseRange, false, error);
    if (!error.isEmpty())
        return std::nullopt;
    // Both values are there once no error was set, as both are required. Equal values are refused
    // as well: 80 over 80 is no reading.
    if (*s <= *d) {
        error = ForeignTexts::tr("最高血圧 %1 が最低血圧 %2 より高くありません。").arg(*s).arg(*d);
        return std::nullopt;
    }
    return Measures{*s, *d, p};
}

// Holds the state of one planning run. Rows flow from readRow through addCandidate into takeGroup,
// which adds to plan_; refuse may be called from any of the reading and grouping steps. The rows
// and the layout are held by reference and must outlive the planner.
class Planner {
public:
    Planner(const CellRows& rows, const ImportLayout& layout,
            const bluetooth::SlotBoundaries& boundaries, const MeasurementTable* table,
            qsizetype shownRows)
        : rows_(rows)
        , layout_(layout)
        , columns_(layout)
        , boundaries_(boundaries)
        , table_(table)
        , shownEnd_(layout.headerRows + shownRows) {}

    ImportPlan run(const ProgressHandler& progress) {
        // A layout with problems ends the run before a row is read. The rest relies on this: past
        // this point there is a day column of one kind, and either a person column or a chosen
        // person.
        plan_.layoutProblems = layoutProblems(layout_);
        if (!plan_.layoutProblems.isEmpty())
            return std::move(plan_);
        // A file in key order, rising (this program's own, most diaries) or falling (newest
        // first), is worked out as it is read, holding only the rows of one slot; a file out
        // of order is read again and sorted.
        if (!readAll(progress, true)) {
            // The first attempt has already added readings, refusals, counts and preview rows, and
            // these would appear twice. storedPerson_ and storedKeys_ go together, since a person
            // left standing over an emptied set would look like one with nothing stored. The texts
            // in persons_ and comments_ remain valid and are used again.
            plan_ = {};
            refusedRows_.clear();
            storedPerson_.clear();
            storedKeys_.clear();
            candidates_.clear();
            readAll(progress, false);
            makeReadings();
        }
        // Refusals come in the order groups were finished, not in file order. The stable sort
        // keeps several refusals of one line in the order they were found.
        std::stable_sort(plan_.refusals.begin(), plan_.refusals.end(),
                         [](const Refusal& a, const Refusal& b) { return a.line < b.line; });
        // Counts rows and not refusals: a diary row with both blocks refused counts once.
        plan_.refusedRows = refusedRows_.size();
        return std::move(plan_);
    }

private:
    // Reads every data row. `inOrder`: takes each slot's rows as soon as the next slot's
    // come, and gives up (false) at the first row against the order of the rows before.
    bool readAll(const ProgressHandler& progress, bool inOrder) {
        // These three are reset here because the second reading starts with no direction of its
        // own.
        inOrder_ = inOrder;
        outOfOrder_ = false;
        direction_ = 0;
        const qsizetype total = rows_.rowCount();
        const auto dataRows = std::size_t(std::max<qsizetype>(0, total - layout_.headerRows));
        if (!inOrder)
            candidates_.reserve(dataRows);
        plan_.readings.reserve(dataRows);
        for (qsizetype r = layout_.headerRows; r < total; ++r) {
            // The preview row has to exist before readRow, since a refusal writes into it at once.
            // One is added per row from the first data row on, which is what shownRow's index
            // relies on.
            if (r < shownEnd_)
                plan_.shown.push_back({r, {}, {}, false});
            readRow(r);
            // Checked before the progress call, so that a file about to be read again does not
            // report further rows of the first attempt.
            if (outOfOrder_)
                return false;
            if (progress && (r + 1) % kRowsPerProgress == 0 && !progress(r + 1, total))
                throw WorkCancelled();
        }
        plan_.dataRows = std::max<qsizetype>(0, total - layout_.headerRows);
        // The last slot has no following one to close it, so its rows are taken here.
        if (inOrder && !candidates_.empty()) {
            takeCandidates(0, candidates_.size());
            candidates_.clear();
        }
        // A falling file gave its readings newest first. Reversed, they stand in rising key order,
        // as they do after the sorted reading.
        if (direction_ < 0)
            std::reverse(plan_.readings.begin(), plan_.readings.end());
        return true;
    }

    // Orders readings by person, day and time of day.
    static int compareSlots(const Candidate& x, const Candidate& y) {
        // The sign alone carries meaning: below zero when x comes first, zero for the same slot.
        if (const int byName = x.person.compare(y.person); byName != 0)
            return byName;
        if (x.day != y.day)
            return x.day < y.day ? -1 : 1;
        return storedCode(x.timeOfDay) - storedCode(y.timeOfDay);
    }

    void addCandidate(Candidate&& candidate) {
        // A wide row may add two candidates before readAll looks at outOfOrder_, so the second
        // must be dropped here.
        if (outOfOrder_)
            return;
        // While reading in order, candidates_ holds rows of a single slot, so comparing with its
        // front is enough. The first change of slot fixes the direction and a later change the
        // other way gives up. In a newest-first wide diary, morning to evening within a row rises
        // and the next row's earlier day falls, so such a file is sorted whenever a row has both
        // blocks filled.
        if (inOrder_ && !candidates_.empty()) {
            const int order = compareSlots(candidates_.front(), candidate);
            if (order != 0) {
                const int direction = order < 0 ? 1 : -1;
                if (direction_ != 0 && direction != direction_) {
                    outOfOrder_ = true;
                    return;
                }
                direction_ = direction;
                // The finished slot is taken before the list is emptied, since the group points
                // into candidates_.
                takeCandidates(0, candidates_.size());
                candidates_.clear();
            }
        }
        candidates_.push_back(std::move(candidate));
    }

    // The preview row for a row of the file, or null when it lies beyond the rows shown. The
    // pointer leads into plan_.shown and is meant for use at once.
    PlannedRow* shownRow(qsizetype row) {
        if (row >= shownEnd_)
            return nullptr;
        return &plan_.shown[std::size_t(row - layout_.headerRows)];
    }

    // A diary's row shows its morning before its evening, whichever was worked out first.
    void addSlot(qsizetype row, const QString& text, TimeOfDay timeOfDay) {
        // An evening can come first: a refused evening is entered while its row is read, whereas
        // the morning of the same row waits in candidates_ until its slot is complete.
        PlannedRow* shown = shownRow(row);
        if (!shown)
            return;
        //: Between the morning and the evening a diary's row fills.
        const QString separator = ForeignTexts::tr("、");
        if (shown->slots.isEmpty())
            shown->slots = text;
        else if (timeOfDay == TimeOfDay::Morning)
            shown->slots = text + separator + shown->slots;
        else
            shown->slots += separator + text;
    }

    // Records why a row, or one half of it, is not imported. The slot is empty when the row failed
    // before its slot was known. stored and fromFile are given when the table holds a different
    // reading for the slot. Further problems of the same row go on new lines in the preview.
    void refuse(qsizetype row, const QString& slot, const QString& reason,
                TimeOfDay timeOfDay = TimeOfDay::Morning,
                std::optional<NullableMeasurement> stored = std::nullopt,
                std::optional<NullableMeasurement> fromFile = std::nullopt) {
        refusedRows_.insert(row);
        if (!slot.isEmpty())
            addSlot(row, slot, timeOfDay);
        if (PlannedRow* shown = shownRow(row)) {
            const QString text = slot.isEmpty() ? reason : slot + u' ' + reason;
            shown->problem = shown->problem.isEmpty() ? text : shown->problem + u'\n' + text;
        }
        plan_.refusals.push_back(
            {rows_.lineOf(row), slot, reason, std::move(stored), std::move(fromFile)});
    }

    // One text per person, shared by all their readings; rows of one person come together.
    QString intern(QStringView person) {
        if (person.isEmpty())
            return {};
        // Compares with the row before first, so a run of rows of one person makes no new string
        // and no lookup.
        if (person == lastPerson_)
            return lastPerson_;
        const QString text = person.toString();
        const auto it = persons_.constFind(text);
        lastPerson_ = it != persons_.cend() ? *it : *persons_.insert(text);
        return lastPerson_;
    }

    QString commentOf(const Cells& cells) {
        const std::vector<qsizetype>& columns = columns_[ColumnRole::Comment];
        QString joined;
        QStringView text;
        // With a single comment column the cell is looked up as a view, so a comment already known
        // costs no new string.
        if (columns.size() == 1)
            text = cells.at(columns.front());
        else {
            joined = joinedCells(cells, columns);
            text = joined;
        }
        if (text.isEmpty())
            return {};
        if (const auto it = comments_.constFind(text); it != comments_.cend())
            return *it;
        // joined is null when the text came straight from the one cell, which then has to be
        // copied.
        QString comment = joined.isNull() ? text.toString() : std::move(joined);
        // The key views the text the value holds, which stays where it is.
        if (comments_.size() < kCommentsShared)
            comments_.insert(QStringView(comment), comment);
        return comment;
    }

    void readRow(qsizetype r) {
        // cells_ is filled anew for each row, so whatever outlives the row, such as the person and
        // the comment, is held as a string of its own.
        rows_.cellsOf(r, cells_);
        const Cells& cells = cells_;
        // A row whose own name cell is empty is the chosen person's.
        const QStringView personCell = cellOf(cells, columns_[ColumnRole::Person]);
        const QString person =
            intern(personCell.isEmpty() ? QStringView(layout_.person) : personCell);
        if (person.isEmpty()) {
            refuse(r, {}, ForeignTexts::tr("名前がありません。"));
            return;
        }
        // A plain day column is preferred; the column with day and time is read when there is
        // none.
        const bool dayAndTime = columns_[ColumnRole::Day].empty();
        const QStringView dayCell =
            cellOf(cells, columns_[dayAndTime ? ColumnRole::DayAndTime : ColumnRole::Day]);
        const std::optional<QDate> day = parseDay(dayCell, layout_.dateOrder);
        if (!day) {
            refuse(r, {},
                   dayCell.isEmpty() ? ForeignTexts::tr("日付がありません。")
                                     : ForeignTexts::tr("日付「%1」が読めません。").arg(dayCell));
            return;
        }
        const QString comment = commentOf(cells);
        // The two blocks are judged apart, so a bad morning does not keep the evening out.
        if (layout_.isWide()) {
            readBlock(r, cells, person, *day, TimeOfDay::Morning, comment);
            readBlock(r, cells, person, *day, TimeOfDay::Evening, comment);
            return;
        }

        QString error;
        // An error found here is held back until the slot is known, so that the refusal can name
        // it. An unreadable time or half of the day is therefore reported before a bad measure.
        const auto measures = readMeasures(cellOf(cells, columns_[ColumnRole::Systolic]),
                                           cellOf(cells, columns_[ColumnRole::Diastolic]),
                                           cellOf(cells, columns_[ColumnRole::Pulse]), error);
        // The slot: a 朝/夜 (or 1/9) cell names it; else the time places it.
        std::optional<QTime> time;
        // A time column takes precedence over a time written behind the day. An empty time cell is
        // no error yet, as the row may still name its half of the day.
        if (!columns_[ColumnRole::Time].empty()) {
            const QStringView timeCell = cellOf(cells, columns_[ColumnRole::Time]);
            time = parseTime(timeCell);
            if (!time && !timeCell.isEmpty()) {
                refuse(r, {}, ForeignTexts::tr("時刻「%1」が読めません。").arg(timeCell));
                return;
            }
        } else if (dayAndTime)
            time = parseTimeAfterDay(dayCell);
        const QStringView halfCell = cellOf(cells, columns_[ColumnRole::TimeOfDay]);
        const std::optional<TimeOfDayCell> half = parseTimeOfDay(halfCell);
        if (!half && !halfCell.isEmpty()) {
            refuse(r, {}, ForeignTexts::tr("朝/夜「%1」がわかりません。").arg(halfCell));
            return;
        }
        Candidate candidate;
        candidate.row = r;
        // A cell that names the slot itself decides alone. Any time in the row is then left out of
        // the candidate, so two such rows of one slot are not averaged: the second is refused.
        if (half && !half->halfOfClock) {
            candidate.day = *day;
            candidate.timeOfDay = half->timeOfDay;
        } else if (time) {
            // An hour above 12, as in 21:30, is already on the 24-hour clock and stays as it is;
            // an hour up to 12 needs the half to be placed.
            if (half && time->hour() <= 12)
                time = onTwentyFourHourClock(*time, half->timeOfDay);
            // The slot may lie on another day than the row: a reading soon after midnight can
            // belong to the evening before. measuredOn keeps the row's own day, so that time and
            // day together still give the real moment.
            const bluetooth::Slot slot = bluetooth::slotOf(QDateTime(*day, *time), boundaries_);
            candidate.day = slot.day;
            candidate.timeOfDay = slot.timeOfDay;
            candidate.time = *time;
            candidate.measuredOn = *day;
        } else if (half) {
            candidate.day = *day;
            candidate.timeOfDay = half->timeOfDay;
        } else {
            refuse(r, {}, ForeignTexts::tr("朝か夜かがわかりません。"));
            return;
        }
        if (!measures) {
            refuse(r, slotText(candidate.day, candidate.timeOfDay), error, candidate.timeOfDay);
            return;
        }
        candidate.person = person;
        candidate.systolic = measures->systolic;
        candidate.diastolic = measures->diastolic;
        candidate.pulse = measures->pulse;
        candidate.comment = comment;
        addCandidate(std::move(candidate));
    }

    // One block of a wide diary's row; an empty block is no reading.
    void readBlock(qsizetype r, const Cells& cells, const QString& person, const QDate& day,
                   TimeOfDay timeOfDay, const QString& comment) {
        const bool morning = timeOfDay == TimeOfDay::Morning;
        const QStringView s = cellOf(
            cells, columns_[morning ? ColumnRole::MorningSystolic : ColumnRole::EveningSystolic]);
        const QStringView d = cellOf(
            cells, columns_[morning ? ColumnRole::MorningDiastolic : ColumnRole::EveningDiastolic]);
        const QStringView p =
            cellOf(cells, columns_[morning ? ColumnRole::MorningPulse : ColumnRole::EveningPulse]);
        // A block with just one of its cells filled goes on and is refused for the pressure it
        // lacks. No time is set below, so blocks of the same slot are never averaged.
        if (s.isEmpty() && d.isEmpty() && p.isEmpty())
            return;
        QString error;
        const auto measures = readMeasures(s, d, p, error);
        if (!measures) {
            refuse(r, slotText(day, timeOfDay), error, timeOfDay);
            return;
        }
        Candidate candidate;
        candidate.row = r;
        candidate.person = person;
        candidate.day = day;
        candidate.timeOfDay = timeOfDay;
        candidate.systolic = measures->systolic;
        candidate.diastolic = measures->diastolic;
        candidate.pulse = measures->pulse;
        candidate.comment = comment;
        addCandidate(std::move(candidate));
    }

    static NullableMeasurement readingOf(const Candidate& c) {
        return {c.person, c.day, c.timeOfDay, c.systolic, c.diastolic, c.pulse, c.comment};
    }

    // Several timed readings of one slot: one occasion, as a monitor's are made.
    NullableMeasurement occasionOf(const std::vector<const Candidate*>& group) {
        std::vector<bluetooth::PlacedReading> placed;
        QStringList comments;
        for (const Candidate* c : group) {
            bluetooth::PlacedReading p;
            p.received.measurement.systolic = c->systolic;
            p.received.measurement.diastolic = c->diastolic;
            p.received.measurement.pulseRate =
                c->pulse ? std::optional<double>(*c->pulse) : std::nullopt;
            p.time = QDateTime(c->measuredOn, c->time);
            p.slot = {c->day, c->timeOfDay};
            p.systolic = c->systolic;
            p.diastolic = c->diastolic;
            p.pulse = c->pulse;
            placed.push_back(std::move(p));
            // Each different comment is kept once, in file order, even where the times run
            // otherwise.
            if (!c->comment.isEmpty() && !comments.contains(c->comment))
                comments << c->comment;
        }
        // The readings of an occasion are wanted by time, while the group is in file order; equal
        // times keep that order.
        std::stable_sort(placed.begin(), placed.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        NullableMeasurement reading =
            nullableReading(bluetooth::occasionReading(group.front()->person, placed));
        // When neither of the two earliest readings has a pulse, the result gets none, whatever
        // the later ones hold.
        if (!placed[0].pulse && !placed[1].pulse)
            reading.pulse = std::nullopt;
        if (!comments.isEmpty())
            reading.comment += ForeignTexts::tr("、") + comments.join(ForeignTexts::tr("、"));
        return reading;
    }

    // The slots the table holds for the person, read once when the person's readings begin:
    // the readings are taken in key order, so each person comes once.
    std::optional<NullableMeasurement> stored(const NullableMeasurement& reading) {
        // Without a table no reading counts as stored, and none can conflict.
        if (!table_)
            return std::nullopt;
        if (storedPerson_ != reading.name) {
            storedPerson_ = reading.name;
            storedKeys_.clear();
            table_->forEachReadingNewestFirst(reading.name, [this](const Measurement& m) {
                // Makes one number of day and half of the day. The factor 16 keeps neighbouring
                // days apart as long as storedCode stays within 0 to 15.
                storedKeys_.insert(m.date.toJulianDay() * 16 + storedCode(m.timeOfDay));
            });
        }
        if (!storedKeys_.contains(reading.date.toJulianDay() * 16 + storedCode(reading.timeOfDay)))
            return std::nullopt;
        // The whole reading is fetched only for a slot known to be taken, which spares a query for
        // each new reading.
        return table_->storedReading(keyOf(reading));
    }

    void makeReadings() {
        const auto byKey = [](const Candidate& x, const Candidate& y) {
            if (const int order = compareSlots(x, y); order != 0)
                return order < 0;
            // The row settles ties, because std::sort does not keep equal elements in order. The
            // earliest row of a slot then leads its group, as it does when the file is read in
            // order.
            return x.row < y.row;
        };
        std::sort(candidates_.begin(), candidates_.end(), byKey);
        for (std::size_t at = 0; at < candidates_.size();) {
            std::size_t end = at + 1;
            // After sorting, the rows of a slot are neighbours, so the group runs up to the first
            // that differs.
            while (end < candidates_.size() && compareSlots(candidates_[at], candidates_[end]) == 0)
                ++end;
            takeCandidates(at, end);
            at = end;
        }
        candidates_.clear();
    }

    // The candidates [at, end) of one slot.
    void takeCandidates(std::size_t at, std::size_t end) {
        // group_ is a member so that its storage is used again for each slot. Its pointers hold
        // until candidates_ is next changed.
        group_.clear();
        for (std::size_t i = at; i < end; ++i)
            group_.push_back(&candidates_[i]);
        takeGroup(group_);
    }

    // Turns the rows of one slot into one result: a reading to add, one already stored, or a
    // refusal. Two or more rows that all have a time are joined into an occasion. If one lacks a
    // time the first row stands for the slot and the others are refused, even when the first then
    // turns out to be stored.
    void takeGroup(const std::vector<const Candidate*>& group) {
        const Candidate& first = *group.front();
        // Slot texts are made only for the rows shown and the refusals.
        const auto slot = [&first] {
            return slotText(first.day, first.timeOfDay);
        };
        const bool occasion =
            group.size() >= 2 && std::all_of(group.begin(), group.end(),
                                             [](const Candidate* c) { return c->time.isValid(); });
        const auto shownSlot = [&] {
            return occasion ? slot() + ForeignTexts::tr("(%1回の平均)").arg(group.size()) : slot();
        };
        NullableMeasurement reading;
        // The rows that stand behind the reading: the first one, or the whole group for an
        // occasion. Those get the slot in the preview, or the refusal when the table disagrees.
        std::span<const Candidate* const> taken(group.data(), 1);
        if (occasion) {
            reading = occasionOf(group);
            taken = group;
            plan_.joinedRows += qint64(group.size());
        } else {
            reading = readingOf(first);
            for (std::size_t i = 1; i < group.size(); ++i) {
                refuse(group[i]->row, slot(),
                       ForeignTexts::tr("同じ日の同じ時間帯のデータが %1 行目にもあります。")
                           .arg(rows_.lineOf(first.row)),
                       first.timeOfDay);
            }
        }
        if (const auto inTable = stored(reading)) {
            // All fields must agree, the comment included. The count goes by reading, so an
            // occasion made of three rows adds one.
            if (*inTable == reading) {
                ++plan_.alreadyStored;
                for (const Candidate* c : taken) {
                    if (PlannedRow* shown = shownRow(c->row)) {
                        addSlot(c->row, shownSlot(), first.timeOfDay);
                        shown->alreadyStored = true;
                    }
                }
                return;
            }
            // The table's reading is left as it is. Each row behind the new one is refused and
            // carries both versions, so that they can be set side by side.
            for (const Candidate* c : taken) {
                refuse(c->row, shownSlot(),
                       ForeignTexts::tr("この時間帯にはすでに別のデータがあります。"),
                       first.timeOfDay, *inTable, reading);
            }
            return;
        }
        for (const Candidate* c : taken) {
            // Tested before the call although addSlot tests it too, so that no slot text is made
            // for a row outside the preview.
            if (shownRow(c->row))
                addSlot(c->row, shownSlot(), first.timeOfDay);
        }
        plan_.readings.push_back(std::move(reading));
    }

    // A reference, as is the layout below; both must stay alive and unchanged during the run.
    const CellRows& rows_;
    const ImportLayout& layout_;
    const Columns columns_;
    const bluetooth::SlotBoundaries boundaries_;
    // May be null, when there is nothing to compare with.
    const MeasurementTable* table_;
    // The row index just past the preview, counted with the header rows: 1 header row and 50 rows
    // shown give 51.
    const qsizetype shownEnd_;
    ImportPlan plan_;
    std::vector<Candidate> candidates_;
    QSet<QString> persons_;
    QString lastPerson_;
    QHash<QStringView, QString> comments_;
    Cells cells_;
    std::vector<const Candidate*> group_;
    bool inOrder_ = false;
    bool outOfOrder_ = false;
    int direction_ = 0; // of the key from row to row: 1 rising, -1 falling, 0 not yet known
    // The person whose slots storedKeys_ holds; the two change together.
    QString storedPerson_;
    QSet<qint64> storedKeys_;
    QSet<qsizetype> refusedRows_;
};

} // namespace

ImportPlan planImport(const CellRows& rows, const ImportLayout& layout,
                      const bluetooth::SlotBoundaries& boundaries, const MeasurementTable* table,
                      const ProgressHandler& progress, qsizetype shownRows) {
    return Planner(rows, layout, boundaries, table, shownRows).run(progress);
}

QString refusalText(const Refusal& refusal) {
    // The slot is left out where the refusal has none, so that no double space appears.
    const QString where = ForeignTexts::tr("%1行目").arg(refusal.line);
    return refusal.slot.isEmpty() ? where + u' ' + refusal.reason
                                  : where + u' ' + refusal.slot + u' ' + refusal.reason;
}

QString plannedCountsText(const ImportPlan& plan) {
    const QLocale locale;
    // 件 counts readings and 行 counts rows: three rows averaged into one new reading show as 1件
    // here and as 3行 among the averaged rows. The refused rows are shown even at zero, the two
    // counts after them only when there are some.
    QString text =
        ForeignTexts::tr("取り込むデータ: %1件").arg(locale.toString(qint64(plan.readings.size())));
    text += ForeignTexts::tr("　取り込めない行: %1行").arg(locale.toString(plan.refusedRows));
    if (plan.alreadyStored > 0)
        text +=
            ForeignTexts::tr("　同じ値で登録済み: %1件").arg(locale.toString(plan.alreadyStored));
    if (plan.joinedRows > 0)
        text += ForeignTexts::tr("　平均した行: %1行").arg(locale.toString(plan.joinedRows));
    return text;
}

} // namespace tolvi::foreign
