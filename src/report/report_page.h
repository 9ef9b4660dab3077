#pragma once

#include "report_table.h"

#include <QStringList>
#include <stdexcept>

class QPaintDevice;

namespace tolvi::report {

struct DoctorReport;

// The report could not be drawn, saved or printed; the message says why.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Draws the report as one A4 portrait page onto the whole of the device: the page's
// contents, 180 by 267 millimetres, are scaled evenly to the largest size that fits and
// centred across. Throws ReportError when the device cannot be painted on.
void drawDoctorReport(const DoctorReport& report, QPaintDevice& device);

// The table of the last days' readings as the page lists it: a value of 0 as "—", the
// evaluated days shaded.
ReportTable dayTable(const DoctorReport& report);

// The notes the page gives under the period: the period evaluated instead of an empty one,
// the last reading's day, readings dated after the day printed on.
QStringList reportNotes(const DoctorReport& report);

} // namespace tolvi::report
