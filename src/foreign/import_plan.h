#pragma once

#include "bluetooth/monitor_readings.h"
#include "import_layout.h"
#include "store/measurement.h"
#include "store/progress.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tolvi {
class MeasurementTable;
}

namespace tolvi::foreign {

class CellRows;

// The ranges of values a reading from another program may hold (those the evaluation of
// home readings trusts); a value outside them is refused, as is a systolic pressure that
// is not above the diastolic.
struct MeasureRange {
    int lowest;
    int highest;
};
inline constexpr MeasureRange kSystolicRange{40, 300};
inline constexpr MeasureRange kDiastolicRange{20, 200};
inline constexpr MeasureRange kPulseRange{20, 250};

// What became of a row, as the preview shows it beside the row.
struct PlannedRow {
    qsizetype row = 0; // index in the file's rows (header rows included)
    // The slots its readings go to (「2026/12/16 朝」, two for a diary's row), marked when
    // several readings make one occasion (「2回平均」).
    QString slots;
    // Why the row, or one of its readings, is not stored; empty when all of it is.
    QString problem;
    // Its reading is in the table already, with the same values: nothing to store.
    bool alreadyStored = false;
};

// A reading, or a row, that is not stored, and why. For a slot the table holds another
// reading in, both readings, to be shown side by side.
struct Refusal {
    qint64 line = 0; // the file's line, from 1
    QString slot;    // empty when the row gives no slot
    QString reason;
    std::optional<NullableMeasurement> stored;
    std::optional<NullableMeasurement> fromFile;
};

// Everything the import would do, worked out before anything is stored.
struct ImportPlan {
    // The readings to add, in key order, each slot once.
    std::vector<NullableMeasurement> readings;
    // The first rows, as the preview shows them.
    std::vector<PlannedRow> shown;
    // Every refusal, in the file's order.
    std::vector<Refusal> refusals;
    qint64 dataRows = 0;
    qint64 refusedRows = 0;
    // Readings that the table holds already with the same values (a file imported again).
    qint64 alreadyStored = 0;
    // Rows whose readings were made one occasion with others of the same slot.
    qint64 joinedRows = 0;
    // Why the layout makes no readings at all; when not empty, nothing else is worked out.
    QStringList layoutProblems;

    bool canImport() const { return layoutProblems.isEmpty() && !readings.empty(); }
};

// Works out the import of the rows with `layout`: each row's readings placed in their slot
// (a time by `boundaries`, by the same rule as a monitor's readings; several readings of
// one slot made one occasion the same way), checked against the ranges, against the other
// rows and against what `table` (when given) holds. `progress` hears the rows done and may
// cancel (WorkCancelled). `shownRows`: how many data rows `shown` describes.
ImportPlan planImport(const CellRows& rows, const ImportLayout& layout,
                      const bluetooth::SlotBoundaries& boundaries, const MeasurementTable* table,
                      const ProgressHandler& progress = {}, qsizetype shownRows = 200);

// The refusal as one line of text: 「12行目 2026/12/16 朝: 理由」.
QString refusalText(const Refusal& refusal);

// The closing message of an import: readings stored, rows refused, already stored.
QString plannedCountsText(const ImportPlan& plan);

} // namespace tolvi::foreign
