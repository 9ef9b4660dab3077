// tolvi --import and --export-fhir, run as a script runs them: the status, what they say,
// and what the table holds afterwards, as the sqlite3 shell reads it.
#include "data_folder.h"
#include "sqlite_shell.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using tolvi::test::DataFolder;

namespace {

// What a finished run left behind. runTolvi fills it by position in braces, so the order of the
// members matters.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Blocks until the program ends, for at most 60 seconds, and then takes the exit code and both
// streams. TOLVI_PROGRAM has to be a macro for a string literal, since QStringLiteral accepts
// nothing else. The streams are decoded in the locale's 8-bit encoding, so the Japanese messages
// compare equal where the program writes in that same encoding.
Run runTolvi(const QStringList& arguments) {
    QProcess program;
    program.start(QStringLiteral(TOLVI_PROGRAM), arguments);
    program.waitForFinished(60000);
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardOutput()),
            QString::fromLocal8Bit(program.readAllStandardError())};
}

QString table(const DataFolder& folder) {
    return folder.file(u"血圧表.DB"_qs);
}

// QVERIFY returns from the function it stands in, so this one must be void, and a failure here
// does not stop the calling test. The file is flushed and closed when `file` goes out of scope,
// before the other process opens it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestForeignCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void importRefusesWholeOrStoresWhole_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // on standard error when refused, else output
        QTest::addColumn<QString>("stored");
        // The 16 cannot be a month, which settles the order of the dates; 7:05 AM is stored as
        // time of day 1 and 9:40 PM as 9. There are no pulse or comment columns, hence the empty
        // fields at the end of the stored lines.
        const QByteArray tsv = "Date\tTime\tAM/PM\tSystolic\tDiastolic\n"
                               "12/16/2026\t7:05\tAM\t131\t85\n12/16/2026\t9:40\tPM\t125\t79\n";
        QTest::newRow("stored with the person given")
            << tsv << QStringList{u"--person"_qs, u"母"_qs} << 0
            << u"2件のデータを取り込みました。\n"_qs
            << u"母|2026-12-16|1|131|85||\n母|2026-12-16|9|125|79||\n"_qs;
        QTest::newRow("no person: ambiguous, nothing stored")
            << tsv << QStringList{} << 1 << u"誰のデータかを選んでください。"_qs << QString();
        QTest::newRow("a refused row stores nothing and is named")
            << QByteArray(tsv).replace("\t125\t", "\t325\t")
            << QStringList{u"--person"_qs, u"母"_qs} << 1
            << u"3行目 2026/12/16 夜 最高血圧 325 は 40〜300 の範囲の外です。"_qs << QString();
    }
    void importRefusesWholeOrStoresWhole() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, said);
        QFETCH(QString, stored);
        DataFolder folder;
        const QString path = folder.file(u"bp.tsv"_qs);
        writeFile(path, file);
        const Run run = runTolvi(QStringList{u"--import"_qs, path} + options +
                                 QStringList{folder.writeSettings()});
        QCOMPARE(run.status, status);
        // A part of the text is enough; both streams are printed on failure, since an unexpected
        // status puts the message on the other one.
        QVERIFY2((status == 0 ? run.out : run.err).contains(said), qPrintable(run.out + run.err));
        QCOMPARE(tolvi::test::shellDump(table(folder)), stored);
    }

    // Three readings of two people go in, one person's two come out as FHIR, and the second folder
    // must end with the same values, including a filled and an empty comment.
    void exportedFhirImportsIntoAnotherTable() {
        DataFolder from;
        const QString diary = from.file(u"diary.csv"_qs);
        writeFile(diary, u"名前,日付,朝/夜,最高,最低,脈拍,メモ\n母,2026/12/16,朝,131,85,70,起床後\n"
                         "母,2026/12/16,夜,125,79,66,\n父,2026/12/16,朝,140,90,72,\n"_qs.toUtf8());
        QCOMPARE(runTolvi({u"--import"_qs, diary, from.writeSettings()}).status, 0);
        const QString bundle = from.file(u"母.json"_qs);
        const Run exported =
            runTolvi({u"--export-fhir"_qs, bundle, u"--person"_qs, u"母"_qs, from.writeSettings()});
        QCOMPARE(exported.status, 0);
        QCOMPARE(exported.out, u"2件のデータを書き出しました。\n"_qs);
        DataFolder to;
        // No --person here, unlike the TSV above: the bundle has to bring the person along.
        QCOMPARE(runTolvi({u"--import"_qs, bundle, to.writeSettings()}).status, 0);
        QCOMPARE(tolvi::test::shellDump(table(to)),
                 u"母|2026-12-16|1|131|85|70|起床後\n母|2026-12-16|9|125|79|66|\n"_qs);
    }

    void helpNamesTheTwoRuns() {
        const Run help = runTolvi({u"--help"_qs});
        QVERIFY(help.out.contains(u"--import <file>"_qs));
        QVERIFY(help.out.contains(u"--export-fhir <file>"_qs));
        // --person alone names neither an import nor an export, so the run is refused.
        QCOMPARE(runTolvi({u"--person"_qs, u"母"_qs}).status, 1);
    }
};

QTEST_GUILESS_MAIN(TestForeignCommandLine)
#include "test_foreign_command_line.moc"
