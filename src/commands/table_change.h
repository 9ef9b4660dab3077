#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

namespace tolvi {

// What a command, an undo, a redo, an import or a restore changed in the table file, as the
// views need to know it.
struct TableChange {
    // The persons whose records (readings, or records kept beside them) changed.
    QStringList persons;
    // The person to show afterwards; empty keeps the one shown, when they still have readings.
    QString shown;
    // The whole table file was replaced (a restore): every person may have changed.
    bool everything = false;
};

} // namespace tolvi

Q_DECLARE_METATYPE(tolvi::TableChange)
