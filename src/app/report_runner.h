#pragma once

#include "command_line.h"

#include <QDate>
#include <QString>
#include <stdexcept>

namespace tolvi {

// The report asked for on the command line could not be written; the message says why.
class ReportRequestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the doctor's report that `request` asks for, from the table the settings file
// names, without a window: over --from and --to when given (--from alone runs to today;
// --to alone takes the default period as on that day), else over the person's measurement
// week once it has begun (as the window's report), else over the default period as of
// today. Opens the table as the program does (never creating one). Throws
// ReportRequestError (or the store's error) naming what is wrong: no table, no such person,
// a file that is the table's own, a file that cannot be written.
void writeRequestedReport(const ReportRequest& request, const QString& settingsPath,
                          const QDate& today);

} // namespace tolvi
