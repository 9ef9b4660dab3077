#pragma once

#include <QCoreApplication>
#include <QString>

namespace tolvi {

// The translation context of every text the exchange shows to the user.
class ExchangeTexts {
    Q_DECLARE_TR_FUNCTIONS(Exchange)
};

// The count for choosing a plural form of a text: the count itself, held within int.
int pluralCount(qint64 count);

// Texts of the exchange file's failures; each names the file and the system's reason.
QString cannotOpenMessage(const QString& fileName, const QString& reason);
QString cannotReadMessage(const QString& fileName, const QString& reason);
QString cannotWriteMessage(const QString& fileName, const QString& reason);
// The file chosen is the table itself or a file SQLite keeps beside it.
QString tableFileChosenMessage(const QString& fileName);

} // namespace tolvi
