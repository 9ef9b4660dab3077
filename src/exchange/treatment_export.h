#pragma once

#include <QString>
#include <QStringList>

namespace tolvi {

class MeasurementTable;

// The files the spreadsheet export writes beside "<name>.csv" for the medicines and the
// events: "<name>_服薬.csv" and "<name>_出来事.csv" in the same folder.
QString medicationFilePath(const QString& exportPath);
QString eventFilePath(const QString& exportPath);

// Writes every person's medicines (氏名,薬,用量,開始日,終了日; 終了日 empty while taken) and
// events (氏名,年月日,内容) beside the spreadsheet export at `exportPath`, each in a file of
// its own as the export writes its own: UTF-8 with a byte-order mark, CR LF line ends, days
// as yyyy/MM/dd, RFC 4180 quoting where a text needs it. A kind the table holds none of is
// not written, nor anything beside a device or a pipe. Each file is replaced only once every
// byte of it is on the disk. Returns the paths written; throws ExchangeError naming the file
// and the reason.
QStringList exportTreatmentForSpreadsheets(const MeasurementTable& table,
                                           const QString& exportPath);

} // namespace tolvi
