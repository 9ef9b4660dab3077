// The doctor's report without a window: `tolvi --report NAME FILE.pdf` run as a program
// offscreen, its period and its refusals, and the same work called directly for the default
// period on a day of the test's choosing.
#include "app/report_runner.h"
#include "data_folder.h"
#include "pdf_tools.h"
#include "readings.h"
#include "store/measurement_plans.h"
#include "store/measurement_table.h"
#include "store/table_files.h"
#include "store/treatment.h"
#include "ui/program_font.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A data folder with a filled table and a settings file, built anew by each test (and each refusal
// row), so no PDF or plan carries over. It holds morning and evening readings for the whole of
// March 2025 for 母 and one medicine; the expected texts below are worked out from these values.
struct Family {
    Family() {
        tolvi::ensureTableFiles(folder.path(), tolvi::kDefaultTableName);
        settings = folder.writeSettings(tolvi::kDefaultTableName);
        tolvi::MeasurementTable table;
        table.setDatabaseName(folder.path());
        table.setTableName(tolvi::kDefaultTableName);
        table.open();
        QStringList readings;
        // Days are padded to two digits, so day 3 gives 2025/03/03. The morning's upper value
        // follows the day (day 25 gives 130, day 29 gives 134), which lets a mean reveal which
        // days were taken; the evenings are constant.
        for (int day = 1; day <= 31; ++day)
            readings
                << u"母|2025/03/%1|1|%2|84|70|"_s.arg(day, 2, 10, QChar(u'0')).arg(130 + day % 5)
                << u"母|2025/03/%1|9|122|76|66|"_s.arg(day, 2, 10, QChar(u'0'));
        tolvi::test::addReadings(table, readings);
        // Begins on 03/10 and has no end, so a period late in March finds it as a running
        // treatment and as an earlier change.
        tolvi::insertMedication(table,
                                {u"母"_s, u"アムロジピン"_s, u"5mg"_s, QDate(2025, 3, 10), {}});
        // Kept as a string because the table object ends with this constructor.
        tablePath = table.filePath();
    }

    // An exit code of -1 stands for a crash or a run that did not finish, so neither is mistaken
    // for the success (0) or refusal (1) the tests expect.
    struct Run {
        int exitCode;
        QString standardError;
    };
    Run run(const QStringList& arguments) const {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The command needs no display: without a platform named it takes the offscreen one.
        environment.remove(u"QT_QPA_PLATFORM"_s);
        // With the desktop's displays removed as well, a run cannot succeed merely because the
        // tester's session offers a screen.
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        // Fixes the language, since the tests compare Japanese messages.
        environment.insert(u"LANGUAGE"_s, u"ja"_s);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TOLVI_PROGRAM), arguments);
        // Also false when the program could not be started. On a timeout, leaving the function
        // destroys the QProcess, which kills the program.
        if (!program.waitForFinished(120'000))
            return {-1, u"did not finish"_s};
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                QString::fromLocal8Bit(program.readAllStandardError())};
    }

    tolvi::test::DataFolder folder;
    QString settings;
    QString tablePath;
};

} // namespace

class TestReportCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { tolvi::substituteProgramFonts(); }
    void writesThePageAndExits();
    void refusals_data();
    void refusals();
    void defaultPeriodAsOfToday();
    void measurementWeekGivesThePeriod();
};

void TestReportCommand::writesThePageAndExits() {
    Family family;
    const QString pdf = family.folder.file(u"母.pdf"_s);

    const Family::Run run = family.run({u"--report"_s, u"母"_s, pdf, family.settings, u"--from"_s,
                                        u"2025-03-25"_s, u"--to"_s, u"2025-03-31"_s});

    QCOMPARE(run.exitCode, 0);
    // Only the report's own messages are excluded; other output on standard error does not fail
    // the test.
    QVERIFY2(!run.standardError.contains(u"レポート"_s), qPrintable(run.standardError));
    // The line end in the pattern keeps 2 pages from matching 20 or more.
    QVERIFY2(tolvi::test::pdfInfo(pdf).contains(QRegularExpression(u"Pages:\\s+2\\n"_s)),
             qPrintable(tolvi::test::pdfInfo(pdf)));
    // Line breaks are dropped so that a phrase wrapped on the page is still found whole.
    const QString text = tolvi::test::pdfText(pdf).remove(u'\n');
    // 130 + day % 5 over 03/25 to 03/31: 130 131 132 133 134 130 131, mean 131.6.
    for (const QString& part :
         {u"氏名: 母"_s, u"評価期間: 2025/03/25〜2025/03/31(7日間)"_s, u"朝: 131.6/84.0 mmHg"_s,
          u"治療中: アムロジピン 5mg(2025/03/10から)"_s,
          u"服薬の変更の前後: 2025/03/10 アムロジピン 5mg 開始"_s})
        QVERIFY2(text.contains(part), qPrintable(part + u" missing from:\n"_s + text));
}

void TestReportCommand::refusals_data() {
    // TABLE and MISSING are placeholders too: the paths exist only once refusals() has built its
    // Family.
    QTest::addColumn<QStringList>(
        "arguments"); // FILE stands for the PDF, SETTINGS for the settings file
    QTest::addColumn<QString>("message");
    QTest::newRow("a person not in the table")
        << QStringList{u"--report"_s, u"祖父"_s, u"FILE"_s, u"SETTINGS"_s}
        << u"「祖父」の記録はテーブルにありません。"_s;
    QTest::newRow("no file named") << QStringList{u"--report"_s, u"母"_s}
                                   << u"--report needs a person's name and the PDF file"_s;
    QTest::newRow("a day that is none") << QStringList{u"--report"_s, u"母"_s,     u"FILE"_s,
                                                       u"SETTINGS"_s, u"--from"_s, u"2025-02-30"_s}
                                        << u"--from 2025-02-30 is not a day"_s;
    QTest::newRow("the period backwards")
        << QStringList{u"--report"_s, u"母"_s,         u"FILE"_s, u"SETTINGS"_s,
                       u"--from"_s,   u"2025-03-10"_s, u"--to"_s, u"2025-03-01"_s}
        << u"--from 2025-03-10 lies after --to 2025-03-01."_s;
    // Writing the PDF here would replace the readings themselves.
    QTest::newRow("the table's own file")
        << QStringList{u"--report"_s, u"母"_s, u"TABLE"_s, u"SETTINGS"_s}
        << u"記録を保存しているテーブルのファイル"_s;
    QTest::newRow("a folder that is not there")
        << QStringList{u"--report"_s, u"母"_s, u"MISSING"_s, u"SETTINGS"_s}
        << u"医師用レポートを保存できません"_s;
    // Were the program to start normally instead of refusing, run() would wait out its two minutes
    // and report -1.
    QTest::newRow("a period without --report")
        << QStringList{u"--from"_s, u"2025-03-01"_s}
        << u"--from and --to choose the period of --report."_s;
}

void TestReportCommand::refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    Family family;
    const QString pdf = family.folder.file(u"母.pdf"_s);
    for (QString& argument : arguments) {
        if (argument == u"FILE")
            argument = pdf;
        else if (argument == u"SETTINGS")
            argument = family.settings;
        else if (argument == u"TABLE")
            argument = family.tablePath;
        else if (argument == u"MISSING")
            argument = family.folder.file(u"無い/母.pdf"_s);
    }

    const Family::Run run = family.run(arguments);

    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.standardError.contains(message), qPrintable(run.standardError));
    // Tells something only for the rows that pass FILE; the others never name this path.
    QVERIFY(!QFileInfo::exists(pdf));
}

// Without --from and --to, the default period as of today: the mornings' and the evenings'
// own seven days.
void TestReportCommand::defaultPeriodAsOfToday() {
    Family family;
    const QString pdf = family.folder.file(u"今日.pdf"_s);
    tolvi::ReportRequest request{u"母"_s, pdf, std::nullopt, std::nullopt};

    // The readings end on 03/31, two days before the day passed in, so the seven days count back
    // from the last reading: 03/25 to 03/31, not 03/27 to 04/02.
    tolvi::writeRequestedReport(request, family.settings, QDate(2025, 4, 2));

    const QString text = tolvi::test::pdfText(pdf).remove(u'\n');
    QVERIFY2(text.contains(u"評価期間: 2025/03/25〜2025/03/31(7日間)"_s), qPrintable(text));
    QVERIFY(text.contains(u"作成日: 2025/04/02"_s));

    // --to alone: the default period as on that day.
    request.to = QDate(2025, 3, 20);
    // Overwrites the same PDF. Readings after 03/20 no longer count, which gives 03/14 to 03/20.
    tolvi::writeRequestedReport(request, family.settings, QDate(2025, 4, 2));
    QVERIFY(
        tolvi::test::pdfText(pdf).remove(u'\n').contains(u"評価期間: 2025/03/14〜2025/03/20"_s));
}

// A week of the person's, once begun, is the report's period when none is asked for, as in
// the window; a period asked for wins over it.
void TestReportCommand::measurementWeekGivesThePeriod() {
    Family family;
    {
        tolvi::MeasurementTable table;
        table.setDatabaseName(family.folder.path());
        table.setTableName(tolvi::kDefaultTableName);
        table.open();
        // The two empty values leave the plan without reminder times. The block closes this table
        // before the report is written.
        tolvi::writeMeasurementPlan(
            table, {u"母"_s, QDate(2025, 3, 10), QDate(2025, 3, 16), QDate(2025, 3, 17), {}, {}});
    }
    const QString pdf = family.folder.file(u"週間.pdf"_s);
    tolvi::ReportRequest request{u"母"_s, pdf, std::nullopt, std::nullopt};
    tolvi::writeRequestedReport(request, family.settings, QDate(2025, 4, 2));
    QString text = tolvi::test::pdfText(pdf).remove(u'\n');
    // Without the plan, the same day gives 03/25 to 03/31, as in defaultPeriodAsOfToday(); a week
    // that is long over still wins.
    QVERIFY2(text.contains(u"評価期間: 2025/03/10〜2025/03/16(7日間)"_s), qPrintable(text));
    QVERIFY2(text.contains(u"測定週間: 朝 7/7・夜 7/7"_s), qPrintable(text));

    // With only a start given, the period runs to the day passed in, 04/02, even though the
    // readings stop on 03/31.
    request.from = QDate(2025, 3, 20);
    tolvi::writeRequestedReport(request, family.settings, QDate(2025, 4, 2));
    text = tolvi::test::pdfText(pdf).remove(u'\n');
    QVERIFY2(text.contains(u"評価期間: 2025/03/20〜2025/04/02"_s), qPrintable(text));
    QVERIFY(!text.contains(u"測定週間"_s));
}

// The direct calls draw the PDF in this process, so it needs the GUI application object this macro
// creates.
QTEST_MAIN(TestReportCommand)
#include "test_report_command.moc"
