/*
 * Checks how a data folder is given its table files from templates, how names are matched
 * regardless of letter case, and how new empty tables and templates are made. Most tests write
 * marker contents into a temporary folder, call one function and then compare bytes and directory
 * listings, which shows whether a file was copied, kept or never created. Where it matters that
 * the result is a real table, a MeasurementTable opens it.
 */
#include "store/measurement_table.h"
#include "store/sqlite_db.h"
#include "store/store_error.h"
#include "store/table_files.h"
#include "table_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvi;
using tolvi::test::addReading;
using tolvi::test::DataFolder;
using tolvi::test::fileBytes;
using tolvi::test::writeFile;

namespace {

// Differs from what a template holds and is no valid table, so a file that still equals it was
// neither replaced nor written to.
const QByteArray kMine = "working file of the user";

// Gives a bare file name; folder.file() turns it into a path.
QString working(const char* extension) {
    return kTableBaseName + QLatin1String(extension);
}

// Serves both families: the plain base gives the working files, the base with kTemplatePrefix in
// front gives the templates. The order counts, because templateFamilyReplacesOlderFiles takes
// entry 0 as the .FAM file.
QStringList familyOf(const QString& base) {
    QStringList names;
    for (const char* extension : {".FAM", ".PX", ".TV", ".DB"})
        names.append(base + QLatin1String(extension));
    return names;
}

} // namespace

// Holds no state; each test works in a temporary folder of its own.
class TestTableFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void provisioning_data() {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QStringList>("workingBefore");    // hold kMine before
        QTest::addColumn<QStringList>("templatesRenamed"); // lower-case template names
        QTest::addColumn<QStringList>("templatesRemoved");
        QTest::addColumn<QStringList>("copied");    // equal to their template afterwards
        QTest::addColumn<QStringList>("untouched"); // still kMine afterwards
        QTest::addColumn<QStringList>("absent");

        const QStringList all = familyOf(kTableBaseName);
        // Copying depends on the table alone: while it is there, missing companions are not filled
        // in.
        QTest::newRow("table present, companions missing")
            << kDefaultTableName << QStringList{working(".DB"), working(".PX")} << QStringList()
            << QStringList() << QStringList() << QStringList{working(".DB"), working(".PX")}
            << QStringList{working(".FAM"), working(".TV")};
        QTest::newRow("table missing") << kDefaultTableName << QStringList() << QStringList()
                                       << QStringList() << all << QStringList() << QStringList();
        // Once the table is missing, each file is decided by itself, so companions that exist keep
        // their contents and only the gaps are filled.
        QTest::newRow("table missing, existing companions kept")
            << kDefaultTableName << QStringList{working(".FAM"), working(".TV")} << QStringList()
            << QStringList() << QStringList{working(".PX"), working(".DB")}
            << QStringList{working(".FAM"), working(".TV")} << QStringList();
        // One missing template costs only its own file; the other three are still copied.
        QTest::newRow("a template missing is skipped")
            << kDefaultTableName << QStringList() << QStringList()
            << QStringList{QStringLiteral("0血圧表.PX")}
            << QStringList{working(".FAM"), working(".TV"), working(".DB")} << QStringList()
            << QStringList{working(".PX")};
        QTest::newRow("templates named in other letter case")
            << kDefaultTableName << QStringList()
            << QStringList{QStringLiteral("0血圧表.DB"), QStringLiteral("0血圧表.TV")}
            << QStringList() << all << QStringList() << QStringList();
        // A missing table of another name sets off the copying of the default family, but no file
        // of that other name appears. The default table already holds readings and must survive.
        QTest::newRow("other table name missing, the default table's readings kept")
            << QStringLiteral("家族.db") << QStringList{working(".DB")} << QStringList()
            << QStringList() << QStringList{working(".FAM"), working(".PX"), working(".TV")}
            << QStringList{working(".DB")} << QStringList{QStringLiteral("家族.db")};
        // The name differs from the file in case only, so the table counts as present: nothing is
        // copied and no second, lower-case file is made.
        QTest::newRow("lower-case table name finds the file")
            << QStringLiteral("血圧表.db") << QStringList{working(".DB")} << QStringList()
            << QStringList() << QStringList() << QStringList{working(".DB")}
            << QStringList{working(".FAM"), working(".PX"), working(".TV"),
                           QStringLiteral("血圧表.db")};
    }

    void provisioning() {
        QFETCH(QString, tableName);
        QFETCH(QStringList, workingBefore);
        QFETCH(QStringList, templatesRenamed);
        QFETCH(QStringList, templatesRemoved);
        QFETCH(QStringList, copied);
        QFETCH(QStringList, untouched);
        QFETCH(QStringList, absent);
        DataFolder folder;
        for (const QString& name : workingBefore)
            writeFile(folder.file(name), kMine);
        for (const QString& name : templatesRemoved)
            QVERIFY(QFile::remove(folder.file(name)));
        // Lower-casing changes only the extension here, since the Japanese characters have no
        // case: "0血圧表.DB" becomes "0血圧表.db".
        for (const QString& name : templatesRenamed)
            QVERIFY(QFile::rename(folder.file(name), folder.file(name.toLower())));

        ensureTableFiles(folder.path(), tableName);

        for (const QString& name : copied) {
            // The search ignores case because the row may have renamed the template. The result is
            // dereferenced directly, so a row may list a file as copied only if its template is
            // still in the folder.
            const QString source = *findFileIgnoringCase(folder.path(), kTemplatePrefix + name);
            QVERIFY2(QFileInfo::exists(folder.file(name)), qPrintable(name));
            QCOMPARE(fileBytes(folder.file(name)), fileBytes(source));
        }
        for (const QString& name : untouched)
            QCOMPARE(fileBytes(folder.file(name)), kMine);
        // Absence is judged from the listing, which compares names exactly. An existence check
        // could find "血圧表.DB" when asked for "血圧表.db" on a file system that ignores case.
        const QStringList entries = QDir(folder.path()).entryList(QDir::Files);
        for (const QString& name : absent)
            QVERIFY2(!entries.contains(name), qPrintable(name));
    }

    // An installed program keeps its templates apart from the readings: beside the program or
    // in its shared data folder. Folder names stand for subfolders of one temporary folder.
    void templatesFromOtherFolders_data() {
        QTest::addColumn<QStringList>("holders"); // folders that hold a template family
        QTest::addColumn<QStringList>("searched");
        QTest::addColumn<QString>("source"); // "" when nothing can be copied
        QTest::newRow("templates only in a later folder")
            << QStringList{QStringLiteral("share")}
            << QStringList{QStringLiteral("bin"), QStringLiteral("share")}
            << QStringLiteral("share");
        QTest::newRow("the first folder that holds them wins")
            << QStringList{QStringLiteral("bin"), QStringLiteral("share")}
            << QStringList{QStringLiteral("bin"), QStringLiteral("share")} << QStringLiteral("bin");
        // The data folder is not among the folders searched, yet its templates win, so it is
        // looked at by itself before the list.
        QTest::newRow("templates in the data folder win")
            << QStringList{QStringLiteral("data"), QStringLiteral("bin")}
            << QStringList{QStringLiteral("bin")} << QStringLiteral("data");
        // "gone" is never created by the test, so this row passes a path that does not exist.
        QTest::newRow("a missing folder is passed over")
            << QStringList{QStringLiteral("share")}
            << QStringList{QStringLiteral("gone"), QStringLiteral("share")}
            << QStringLiteral("share");
        QTest::newRow("no templates anywhere")
            << QStringList() << QStringList{QStringLiteral("bin"), QStringLiteral("gone")}
            << QString();
    }
    void templatesFromOtherFolders() {
        QFETCH(QStringList, holders);
        QFETCH(QStringList, searched);
        QFETCH(QString, source);
        QTemporaryDir root;
        for (const QString& name :
             {QStringLiteral("data"), QStringLiteral("bin"), QStringLiteral("share")})
            QVERIFY(QDir(root.path()).mkdir(name));
        for (const QString& holder : holders) {
            // Every template holds the name of its own folder, so the contents of a copy tell
            // where it came from.
            for (const QString& name : familyOf(kTemplatePrefix + kTableBaseName))
                writeFile(root.filePath(holder + QLatin1Char('/') + name), holder.toUtf8());
        }
        QStringList folders;
        for (const QString& name : searched)
            folders.append(root.filePath(name));

        ensureTableFiles(root.filePath(QStringLiteral("data")), kDefaultTableName, folders);

        // All four files must come from the same source; with no source none may appear, not even
        // an empty one.
        for (const QString& name : familyOf(kTableBaseName)) {
            const QString path = root.filePath(QStringLiteral("data/") + name);
            if (source.isEmpty())
                QVERIFY2(!QFileInfo::exists(path), qPrintable(name));
            else
                QCOMPARE(fileBytes(path), source.toUtf8());
        }
    }

    void otherTableNameStillFailsToOpenAfterProvisioning() {
        DataFolder folder;
        const QString tableName = QStringLiteral("家族.db");
        ensureTableFiles(folder.path(), tableName);
        // The default table now exists, so the failure to open below is about the name asked for:
        // open() must neither fall back to the default table nor create a new one.
        QVERIFY(QFileInfo::exists(folder.file(working(".DB"))));
        MeasurementTable table;
        table.setDatabaseName(folder.path());
        table.setTableName(tableName);
        QVERIFY_THROWS_EXCEPTION(StoreError, table.open());
    }

    void unreadableTableCountsAsMissing() {
        if (test::runningAsRoot())
            QSKIP("Running as root: permission bits do not stop root from reading a file.");
        DataFolder folder;
        const QString table = folder.file(working(".DB"));
        writeFile(table, kMine);
        // An empty permission set takes away every bit, so the file exists but its owner cannot
        // read it.
        QVERIFY(QFile::setPermissions(table, QFileDevice::Permissions()));
        ensureTableFiles(folder.path(), kDefaultTableName);
        // Reading is allowed again so that the bytes can be compared at the end.
        QFile::setPermissions(table, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The companions appear although a table file exists, which shows that an unreadable table
        // is treated like a missing one.
        for (const char* extension : {".FAM", ".PX", ".TV"})
            QVERIFY(QFileInfo::exists(folder.file(working(extension))));
        // The table that could not be read is not replaced by the empty template.
        QCOMPARE(fileBytes(table), kMine);
    }

    void findsFilesIgnoringCase_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("found"); // "" for none
        QTest::newRow("other case") << QStringList{QStringLiteral("血圧表.DB")}
                                    << QStringLiteral("血圧表.db") << QStringLiteral("血圧表.DB");
        // The three names differ in case only, so this row needs a file system that keeps them
        // apart.
        QTest::newRow("exact match wins")
            << QStringList{QStringLiteral("a.DB"), QStringLiteral("A.db"), QStringLiteral("a.db")}
            << QStringLiteral("a.db") << QStringLiteral("a.db");
        QTest::newRow("none") << QStringList{QStringLiteral("血圧表.DB")}
                              << QStringLiteral("血圧.db") << QString();
        QTest::newRow("empty name") << QStringList{QStringLiteral("x")} << QString() << QString();
        // Full-width and ASCII letters are different characters; only case is ignored, not width.
        QTest::newRow("width differs")
            << QStringList{QStringLiteral("ＡＢ.db")} << QStringLiteral("AB.db") << QString();
    }

    void findsFilesIgnoringCase() {
        QFETCH(QStringList, entries);
        QFETCH(QString, name);
        QFETCH(QString, found);
        DataFolder folder(DataFolder::WithoutTemplates);
        for (const QString& entry : entries)
            writeFile(folder.file(entry), {});
        const auto result = tolvi::findFileIgnoringCase(folder.path(), name);
        // A hit is returned as a full path. An empty expectation is compared as an empty string,
        // because folder.file() would turn it into a path.
        QCOMPARE(result.value_or(QString()), found.isEmpty() ? QString() : folder.file(found));
    }

    void createEmptyTableMakesAnOpenableTableOnce() {
        DataFolder folder(DataFolder::WithoutTemplates);
        const QString path = folder.file(QStringLiteral("新しい.db"));
        createEmptyTable(path);
        MeasurementTable table;
        table.setDatabaseName(folder.path());
        table.setTableName(QStringLiteral("新しい.db"));
        table.open();
        QCOMPARE(table.recordCount(), 0);
        // Storing a reading shows that the new file is a working table, and gives the second
        // createEmptyTable() something it could destroy.
        addReading(table, QStringLiteral("山田"), QDate(2024, 1, 1), timeOfDayOfStoredCode(1));
        table.close();
        const QByteArray bytes = fileBytes(path);
        // Creating over an existing table must throw and leave its bytes alone, so the reading
        // stored above is kept.
        QVERIFY_THROWS_EXCEPTION(StoreError, createEmptyTable(path));
        QCOMPARE(fileBytes(path), bytes);
        // Just the table remains: closing removed its log and index, and the failed creation left
        // no partial file.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 QStringList{QStringLiteral("新しい.db")});
    }

    // The table's log and index are the open table's too: no code may open a descriptor of
    // its own on them while it is open.
    void logAndIndexCountAsOpenWithTheirTable() {
        // On POSIX systems, closing any descriptor of a file drops the locks the whole process
        // holds on it, SQLite's included. That is why the side files have to be recognised as open
        // too.
        DataFolder folder(DataFolder::WithoutTemplates);
        const QString path = folder.file(QStringLiteral("新しい.db"));
        createEmptyTable(path);
        MeasurementTable table;
        table.setDatabaseName(folder.path());
        table.setTableName(QStringLiteral("新しい.db"));
        table.open();
        // The empty suffix stands for the table file itself.
        for (const char* suffix : {"", "-wal", "-shm"})
            QVERIFY2(sqlite::isOpenInThisProcess(path + QLatin1String(suffix)), suffix);
        table.close();
        // The mark must go with the close, or the files would count as open for the rest of the
        // process.
        for (const char* suffix : {"", "-wal", "-shm"})
            QVERIFY2(!sqlite::isOpenInThisProcess(path + QLatin1String(suffix)), suffix);
    }

    void templateFamilyReplacesOlderFiles() {
        DataFolder folder(DataFolder::WithoutTemplates);
        const QStringList family = familyOf(kTemplatePrefix + kTableBaseName);
        // Old contents in all four places make sure that existing files are replaced and not
        // skipped.
        for (const QString& name : family)
            writeFile(folder.file(name), "old");
        writeTemplateFamily(folder.path());
        QStringList expected = family;
        expected.sort();
        // The exact list also shows that building the table template left no log, index or
        // temporary file behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expected);
        // The .FAM template is an empty file, so a size of 0 proves that the "old" bytes are gone.
        QCOMPARE(QFileInfo(folder.file(family[0])).size(), 0);

        MeasurementTable table;
        table.setDatabaseName(folder.path());
        // Opens the template itself, under a lower-case extension, to show that it is a valid
        // table with no readings.
        table.setTableName(QStringLiteral("0血圧表.db"));
        table.open();
        QCOMPARE(table.recordCount(), 0);
    }
};

// Needs no graphical session; the moc file has to come after the class it describes.
QTEST_GUILESS_MAIN(TestTableFiles)
#include "test_table_files.moc"
