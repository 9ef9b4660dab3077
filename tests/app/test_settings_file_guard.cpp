// A file named as the settings file that is none (the table, one of its files, a binary or
// a huge file) is refused at start and never written, also while a second copy of the
// program writes into the table; a settings file is never replaced over bytes another
// program wrote since it was read.
#include "app/ini_file.h"
#include "app/settings.h"
#include "app/settings_refusal.h"
#include "data_folder.h"
#include "files.h"
#include "modal_watcher.h"
#include "store/measurement_table.h"
#include "store/table_faults_support.h"
#include "store/table_files.h"
#include "store/table_process.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <sys/stat.h>

using namespace tolvi;
using namespace tolvi::test;

namespace {

// The refusal when the file is written through the program's own settings writes.
QString refusalOfWrite(const QString& path) {
    try {
        writeTableSettings(path, {QStringLiteral("/tmp"), kDefaultTableName});
        writeReferenceLinesShown(path, true);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

qint64 readingsIn(const QString& folder) {
    MeasurementTable table;
    table.setDatabaseName(folder);
    table.setTableName(kDefaultTableName);
    table.open();
    return table.recordCount();
}

} // namespace

class TestSettingsFileGuard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filesThatAreNoSettingsFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the table") << u"table"_qs << true;
        QTest::newRow("the table's log") << u"log"_qs << true;
        QTest::newRow("an empty companion of the table") << u"companion"_qs << true;
        QTest::newRow("a binary file") << u"binary"_qs << true;
        QTest::newRow("a 2 MB text file") << u"large"_qs << true;
        QTest::newRow("a folder") << u"folder"_qs << true;
        QTest::newRow("a pipe") << u"fifo"_qs << true;
        QTest::newRow("a device") << u"device"_qs << true;
        QTest::newRow("an INI file with a byte-order mark") << u"ini"_qs << false;
        QTest::newRow("a Shift_JIS INI file") << u"sjis"_qs << false;
        QTest::newRow("a missing file") << u"missing"_qs << false;
    }
    void filesThatAreNoSettingsFile() {
        QFETCH(QString, kind);
        QFETCH(bool, refused);
        DataFolder folder;
        fillTable(folder.path(), 0, 50);
        QString path = folder.file(u"settings.ini"_qs);
        if (kind == u"table") {
            path = tablePath(folder.path());
        } else if (kind == u"log") {
            path = tablePath(folder.path()) + u"-wal"_qs;
            writeFile(path, QByteArray::fromHex("377f0682002de218") + QByteArray(24, '\0'));
        } else if (kind == u"companion") {
            path = folder.file(u"血圧表.PX"_qs);
        } else if (kind == u"binary") {
            QByteArray bytes(200'000, '\0');
            for (char& b : bytes)
                b = char(QRandomGenerator::global()->bounded(256));
            writeFile(path, bytes);
        } else if (kind == u"large") {
            writeFile(path, "[Config]\nTableName=血圧表.db\n" + QByteArray(2 * 1024 * 1024, 'x'));
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == u"device") {
            path = u"/dev/null"_qs;
        } else if (kind == u"ini") {
            writeFile(path, "\xEF\xBB\xBF[Config]\r\nDatabaseName=/tmp/血圧\r\n");
        } else if (kind == u"sjis") {
            writeFile(path, "[Config]\nDatabaseName=C:\\\x8c\x8c\x88\xb3\n");
        }
        const QByteArray before = QFileInfo(path).isFile() ? fileBytes(path) : QByteArray();
        const QString reason = notSettingsFileReason(path);
        QCOMPARE(!reason.isEmpty(), refused);
        if (!refused || kind == u"device")
            return;
        QVERIFY(!refusalOfWrite(path).isEmpty());
        if (QFileInfo(path).isFile())
            QCOMPARE(fileBytes(path), before);
        const QString message = notSettingsFileMessage(path, reason);
        QVERIFY2(message.startsWith(u"設定ファイルではありません: "_qs + path),
                 qPrintable(message));
        QVERIFY(message.contains(reason));
    }

    // Given as the settings file while a second copy imports into it, or after a crash left
    // committed readings in its log: refused, never written, every reading kept.
    void tableAsSettingsFileBesideASecondCopy_data() {
        QTest::addColumn<bool>("afterACrash");
        QTest::newRow("while a second copy imports") << false;
        QTest::newRow("after a crash with readings in the log") << true;
    }
    void tableAsSettingsFileBesideASecondCopy() {
        QFETCH(bool, afterACrash);
        DataFolder folder;
        fillTable(folder.path(), 0, 100);
        if (afterACrash)
            fillTableThenCrash(folder.path(), 100, 3);
        const QString table = tablePath(folder.path());
        // A save over the table would put a new file in its place.
        const auto inode = [&table] {
            struct stat st {};
            ::stat(QFile::encodeName(table).constData(), &st);
            return st.st_ino;
        };
        const auto before = inode();
        {
            TableProcess second(folder.path());
            QVERIFY(!notSettingsFileReason(table).isEmpty());
            QVERIFY(!refusalOfWrite(table).isEmpty());
            QCOMPARE(second.run(u"import 取込 2010-01-01 30000"_qs), u"ok"_qs);
            QVERIFY(!refusalOfWrite(table).isEmpty());
            QCOMPARE(inode(), before);
            QCOMPARE(second.run(u"count"_qs),
                     QStringLiteral("ok %1").arg(100 + (afterACrash ? 3 : 0) + 30000));
            second.close();
        }
        QCOMPARE(readingsIn(folder.path()), 100 + (afterACrash ? 3 : 0) + 30000);
        QVERIFY(missingReadings(folder.path(), 0, afterACrash ? 103 : 100).isEmpty());
        QCOMPARE(inode(), before);
    }

    // A save never replaces bytes another program wrote after the file was read.
    void settingsChangedSinceReadAreNotOverwritten() {
        DataFolder folder;
        const QString path = folder.file(u"tolvi.ini"_qs);
        writeFile(path, "[Config]\nTableName=血圧表.db\n");
        IniFile ini(path);
        writeFile(path, "[Config]\nTableName=別の表.db\nBackups=0\n");
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 ini.writeString(kSettingsSection, u"DatabaseName"_qs, u"/x"_qs));
        QCOMPARE(fileBytes(path), QByteArray("[Config]\nTableName=別の表.db\nBackups=0\n"));
    }

    // The box at start: refusing ends the program, agreeing starts with the usual settings.
    void startAsksBeforeTheUsualSettings() {
        for (const bool agree : {false, true}) {
            ModalWatcher watcher;
            watcher.pressButton(agree ? u"いつもの設定で起動"_qs : u"終了"_qs);
            QCOMPARE(askToStartWithUsualSettings(u"/tmp/血圧表.DB"_qs, u"理由"_qs), agree);
        }
    }
};

QTEST_MAIN(TestSettingsFileGuard)
#include "test_settings_file_guard.moc"
