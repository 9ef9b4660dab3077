// A damaged table shows, exports and copies every sound reading it still holds, and never a
// row that is not a reading: damage written into pages of each kind of a small and a large
// table, compared with the readings the table was filled with.
#include "exchange/csv_export.h"
#include "sqlite_shell.h"
#include "store/measurement_table.h"
#include "store/table_files.h"
#include "table_fixture.h"

#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace tolvi;
using namespace tolvi::test;

namespace {

// Reading i as the sqlite3 shell prints it. Every 40th has a comment long enough to need
// overflow pages.
QString readingLine(int i) {
    const QString comment = i % 40 == 0 ? QStringLiteral("長い記録%1 ").arg(i).repeated(300)
                                        : QStringLiteral("記録%1").arg(i);
    return QStringLiteral("名前%1|%2|%3|%4|%5|%6|%7")
        .arg(i % 5)
        .arg(QDate(2000, 1, 1).addDays(i / 2).toString(Qt::ISODate))
        .arg(i % 2 + 1)
        .arg(100 + i % 60)
        .arg(60 + i % 30)
        .arg(50 + i % 40)
        .arg(comment);
}

// Fills the table in `folder` and gives its path.
QString fill(const QString& folder, int count) {
    ensureTableFiles(folder, kDefaultTableName);
    MeasurementTable table;
    table.setDatabaseName(folder);
    table.setTableName(kDefaultTableName);
    table.open();
    TableTransaction transaction(table);
    for (int i = 0; i < count; ++i) {
        const QStringList f = readingLine(i).split(u'|');
        table.insert({f[0], QDate::fromString(f[1], Qt::ISODate),
                      timeOfDayOfStoredCode(f[2].toInt()), f[3].toInt(), f[4].toInt(), f[5].toInt(),
                      f[6]});
    }
    transaction.commit();
    return table.filePath();
}

// The number of a page of the readings' tree of the given kind ("leaf", "internal",
// "overflow"), from the middle of the file; 0 when there is none.
int pageOfKind(const QString& path, const QString& kind) {
    const QStringList pages =
        sqliteShell(path, QStringLiteral("SELECT pageno FROM dbstat WHERE name = '血圧表' AND "
                                         "pagetype = '%1' AND path <> '/' ORDER BY pageno;")
                              .arg(kind))
            .split(u'\n', Qt::SkipEmptyParts);
    return pages.isEmpty() ? 0 : pages[pages.size() / 2].toInt();
}

// Overwrites `size` bytes at `offset` of the page with bytes no page holds (always the same).
void damage(const QString& path, int page, int offset, int size) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QRandomGenerator random(31);
    QByteArray bytes(size, '\0');
    for (char& b : bytes)
        b = char(random.bounded(256));
    QVERIFY(file.seek(qint64(page - 1) * 4096 + offset));
    QCOMPARE(file.write(bytes), qint64(size));
}

bool isReadingLine(const QString& line) {
    static const QRegularExpression form(
        QStringLiteral("^[^|]*\\|\\d{4}-\\d\\d-\\d\\d\\|-?\\d+(\\|-?\\d*){3}\\|"));
    return form.match(line).hasMatch() &&
           QDate::fromString(line.section(u'|', 1, 1), Qt::ISODate).isValid();
}

// The lines of an export file without its header, each as the shell prints a row.
QStringList exportedRows(const QString& path, bool spreadsheet) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    QStringList rows;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // Enough to compare keys and measures: the comment is left out.
        QStringList f = (spreadsheet ? QString::fromUtf8(line) : QString::fromLatin1(line))
                            .split(u',')
                            .first(6);
        f[0] = f[0].right(1); // the person's number: the same bytes in either encoding
        f[1].replace(u'/', u'-');
        rows.append(f.join(u'|'));
    }
    return rows;
}

QString withoutComment(const QString& row) {
    return row.section(u'|', 0, 5);
}

// A shown row as exportedRows() gives it.
QString asExported(const QString& row) {
    return withoutComment(row).mid(2);
}

} // namespace

class TestDamagedTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void soundReadingsAreKept_data() {
        QTest::addColumn<int>("readings");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("offset");
        // Readings that may be lost or changed: those the damaged bytes lie on.
        QTest::addColumn<int>("mayLose");
        QTest::newRow("small table, bytes of a leaf") << 400 << u"leaf"_qs << 2000 << 6;
        QTest::newRow("small table, a page's header") << 400 << u"leaf"_qs << 0 << 130;
        QTest::newRow("small table, a comment's overflow page") << 400 << u"overflow"_qs << 0 << 1;
        QTest::newRow("large table, bytes of a leaf") << 20000 << u"leaf"_qs << 1000 << 6;
        QTest::newRow("large table, bytes of an interior page")
            << 20000 << u"internal"_qs << 1500 << 6;
        QTest::newRow("large table, a page's header") << 20000 << u"leaf"_qs << 0 << 130;
        QTest::newRow("large table, a comment's overflow page")
            << 20000 << u"overflow"_qs << 0 << 1;
    }
    void soundReadingsAreKept() {
        QFETCH(int, readings);
        QFETCH(QString, kind);
        QFETCH(int, offset);
        QFETCH(int, mayLose);
        DataFolder folder;
        const QString path = fill(folder.path(), readings);
        const int page = pageOfKind(path, kind);
        QVERIFY(page > 0);
        damage(path, page, offset, 100);

        QSet<QString> filledWith;
        for (int i = 0; i < readings; ++i)
            filledWith.insert(readingLine(i));

        MeasurementTable table;
        table.setDatabaseName(folder.path());
        table.setTableName(kDefaultTableName);
        table.open();
        QVERIFY(table.isDamaged());

        // What the table shows: readings only, all but the few the damage lies on as filled.
        QStringList shown;
        table.forEachRecord([&](const MeasurementTable::StoredRecord& r) {
            shown.append(QStringList{QString::fromUtf8(r.name), QString::fromUtf8(r.day),
                                     QString::number(r.code.value_or(-999)),
                                     r.systolic ? QString::number(*r.systolic) : QString(),
                                     r.diastolic ? QString::number(*r.diastolic) : QString(),
                                     r.pulse ? QString::number(*r.pulse) : QString(),
                                     QString::fromUtf8(r.comment)}
                             .join(u'|'));
            return true;
        });
        int unlike = 0;
        for (const QString& row : shown) {
            QVERIFY2(isReadingLine(row), qPrintable(row.left(80)));
            unlike += filledWith.contains(row) ? 0 : 1;
        }
        const qsizetype lost = readings - (shown.size() - unlike);
        QVERIFY2(lost <= mayLose, qPrintable(QStringLiteral("%1 lost or changed").arg(lost)));
        QCOMPARE(table.recordCount(), qint64(shown.size()));
        qInfo("%lld shown, %lld lost or changed: %s", qint64(shown.size()), qint64(lost),
              qPrintable(table.openNotices().join(u'\n').section(u':', -1)));
        QVERIFY2(table.openNotices().join(u'\n').contains(
                     QStringLiteral("読める%1件").arg(QLocale().toString(shown.size()))),
                 qPrintable(table.openNotices().join(u'\n')));

        // The grid's and the chart's reads see the same readings, and no other person.
        qsizetype inGrid = 0;
        for (const QString& name : table.distinctNames()) {
            QVERIFY2(QRegularExpression(QStringLiteral("^名前[0-4]$")).match(name).hasMatch(),
                     qPrintable(name));
            inGrid += qsizetype(table.readingsNewestFirst(name).size());
        }
        QCOMPARE(inGrid, shown.size());

        // Both exports write every reading they can and name the rest.
        QStringList shownKeys;
        for (const QString& row : shown)
            shownKeys.append(asExported(row));
        for (const bool spreadsheet : {false, true}) {
            const QString file = folder.file(spreadsheet ? u"s.csv"_qs : u"e.csv"_qs);
            QStringList unwritten;
            const qint64 written = spreadsheet
                                       ? exportTableForSpreadsheets(table, file, {}, &unwritten)
                                       : exportTable(table, file, {}, &unwritten);
            QCOMPARE(written + unwritten.size(), shown.size());
            QVERIFY(unwritten.size() <= 1);
            const QStringList rows = exportedRows(file, spreadsheet);
            QCOMPARE(rows.size(), written);
            for (const QString& row : rows)
                QVERIFY2(shownKeys.contains(row), qPrintable(row));
        }

        // A copy holds exactly what is shown, as the sqlite3 shell reads it.
        const QString copy = folder.file(u"copy.DB"_qs);
        table.copyTo(copy);
        QStringList copied = shellDump(copy).split(u'\n', Qt::SkipEmptyParts);
        QStringList expected = shown;
        QCOMPARE(copied.size(), expected.size());
        for (qsizetype i = 0; i < copied.size(); i += 97)
            QCOMPARE(withoutComment(copied[i]), withoutComment(expected[i]));
    }
};

QTEST_GUILESS_MAIN(TestDamagedTable)
#include "test_damaged_table.moc"
