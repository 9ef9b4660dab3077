// The report of a person under treatment printed through a real print system: the print
// command's job goes to a private CUPS scheduler's PDF queue, and both of its pages are read
// back as text.
#include "../editing/editing_test_support.h"
#include "app/main_window.h"
#include "children.h"
#include "data_folder.h"
#include "modal_watcher.h"
#include "pdf_tools.h"
#include "print_system.h"
#include "readings.h"
#include "store/measurement_table.h"
#include "store/table_files.h"
#include "store/treatment.h"
#include "ui/program_font.h"

#include <QAction>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTest>
#include <memory>

using tolvi::test::child;
using namespace Qt::StringLiterals;

namespace {

const QDateTime kNow(QDate(2025, 4, 1), QTime(8, 0));

} // namespace

class TestReportPrinting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        tolvi::substituteProgramFonts();
        // Before anything asks for printers: the print support keeps the server it first met.
        printSystem_ = std::make_unique<tolvi::test::PrintSystem>();
        if (!printSystem_->failure().isEmpty())
            QFAIL(qPrintable(printSystem_->failure()));
    }

    // 母 started a medicine on 03/01: 150 every morning before, 130 from then on.
    void treatedPersonsReportIsPrintedOnTwoPages() {
        tolvi::test::DataFolder folder;
        tolvi::ensureTableFiles(folder.path(), tolvi::kDefaultTableName);
        {
            tolvi::MeasurementTable table;
            table.setDatabaseName(folder.path());
            table.setTableName(tolvi::kDefaultTableName);
            table.open();
            QStringList readings;
            for (QDate day(2025, 2, 1); day <= QDate(2025, 3, 31); day = day.addDays(1)) {
                const bool after = day >= QDate(2025, 3, 1);
                readings << u"母|%1|1|%2|%3|66|"_s.arg(day.toString(tolvi::kDateFormat))
                                .arg(after ? 130 : 150)
                                .arg(after ? 80 : 92)
                         << u"母|%1|9|%2|76|64|"_s.arg(day.toString(tolvi::kDateFormat))
                                .arg(after ? 122 : 140);
            }
            tolvi::test::addReadings(table, readings);
            tolvi::insertMedication(
                table, {u"母"_s, u"アムロジピン"_s, u"5mg 朝1回"_s, QDate(2025, 3, 1), {}});
        }
        const tolvi::test::ScopedClock clock{kNow};
        tolvi::test::ModalWatcher watcher;
        tolvi::MainWindow window(folder.writeSettings());

        child<QAction>(window, "printReportAction")->trigger();

        QVERIFY2(watcher.seen.isEmpty(), qPrintable(watcher.seen.value(0).text));
        const QString pdf = printSystem_->waitForPrintedPdf();
        QVERIFY2(!pdf.isEmpty(), qPrintable(printSystem_->log()));
        const QString info = tolvi::test::pdfInfo(pdf);
        QVERIFY2(info.contains(QRegularExpression(u"Pages:\\s+2\\n"_s)), qPrintable(info));
        const QString text = tolvi::test::pdfText(pdf).remove(QRegularExpression(u"\\s"_s));
        // Every day alike on each side: the difference is exact and its interval empty.
        for (const QString& expected :
             {u"治療中の降圧目標125/75mmHg未満(JSH2025):朝未達成、夜未達成"_s,
              u"治療中:アムロジピン5mg朝1回(2025/03/01から)"_s,
              u"朝最高血圧150.0(14日)130.0(14日)-20.0(-20.0〜-20.0)"_s,
              u"夜最高血圧140.0(14日)122.0(14日)-18.0(-18.0〜-18.0)"_s,
              u"2025/02150.092.028140.076.028"_s, u"2025/03130.080.031122.076.031"_s,
              u"直近14日の測定値"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" in "_s + text));
    }

    void cleanupTestCase() { printSystem_.reset(); }

private:
    std::unique_ptr<tolvi::test::PrintSystem> printSystem_;
};

QTEST_MAIN(TestReportPrinting)
#include "test_report_printing.moc"
