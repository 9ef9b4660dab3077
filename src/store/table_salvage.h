#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace tolvi {

namespace sqlite {
class Database;
}

// What could be read of a damaged table, written into a sound table file of its own.
struct SalvagedTable {
    // Holds `file`; the file goes with it.
    std::unique_ptr<QTemporaryDir> folder;
    QString file;
    // Readings kept, and rows read that were not readings (left out).
    qint64 kept = 0;
    qint64 leftOut = 0;
};

// Reads every reading that can still be read from the damaged table open on `damaged`, page
// by page, into a new file with the same tables: every page of the readings' tree, and the
// pages of it that damage cut off from the tree; a page on the free list or of another table
// never counts. A row is kept only when it is a reading (a text name, a real yyyy-mm-dd day,
// an integer time-of-day code and integer or empty measures); every other row is counted as
// left out. Other tables are copied as far as they can be read. Nothing is written into the
// damaged file. Throws StoreError when not even the new file can be written.
SalvagedTable salvageTable(sqlite::Database& damaged);

} // namespace tolvi
