#pragma once

#include "report_table.h"

#include <QStringList>
#include <stdexcept>

class QPaintDevice;
class QPagedPaintDevice;

namespace tolvi::report {

struct DoctorReport;

// The report could not be drawn, saved or printed; the message says why.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The report's A4 portrait pages: the first with the summary, the verdicts, the comparison
// around the latest change of treatment, the figures and the chart of the period; the
// second with the readings of the last days, the long view of twelve months, the method and
// the note to the doctor. What does not fit (comments so long that the day table grows
// past its page) runs on to a further page, a table with its header repeated.
int doctorReportPageCount(const DoctorReport& report);

// Draws the report's pages onto the device, a new page for each: each page's contents, 180
// by 267 millimetres, are scaled evenly to the largest size that fits and centred across.
// Throws ReportError when the device cannot be painted on.
void drawDoctorReport(const DoctorReport& report, QPagedPaintDevice& device);
// Draws one page (from 0) onto the whole of the device.
void drawDoctorReportPage(const DoctorReport& report, QPaintDevice& device, int page);

// The table of the last days' readings as the page lists it: a value of 0 as "—", the
// evaluated days shaded, the comments marked 朝 and 夜 in full, the values of a reading left
// out as impossible struck through with a mark ("※1") that leftOutNotes explains.
ReportTable dayTable(const DoctorReport& report);
// One line per reading of the day table left out as impossible: its mark, day, time of day,
// values and why.
QStringList leftOutNotes(const DoctorReport& report);

// The notes the page gives under the period: the period evaluated instead of an empty one,
// the last reading's day, readings dated after the day printed on, changes of medicine
// within the period.
QStringList reportNotes(const DoctorReport& report);

} // namespace tolvi::report
