#pragma once

#include <QString>

class QPrinter;

namespace tolvi::report {

struct DoctorReport;

// Writes the report as a one-page A4 portrait PDF. The file is replaced only once the
// whole page is written. Throws ReportError, naming the file, when it cannot be written.
void saveDoctorReportPdf(const DoctorReport& report, const QString& path);

// Prints the report as one A4 portrait page in a job of its own; the printer's page size
// and orientation are set back afterwards, also when printing fails. Throws ReportError.
void printDoctorReport(const DoctorReport& report, QPrinter& printer);

// printDoctorReport on the system's default printer; throws ReportError when there is none.
void printDoctorReportOnDefaultPrinter(const DoctorReport& report);

} // namespace tolvi::report
