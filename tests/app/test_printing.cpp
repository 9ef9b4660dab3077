// The chart and the doctor's report printed through a real print system: the program's print
// commands send their jobs to a private CUPS scheduler's PDF queue, and what the queue printed
// is read back as text.
#include "../editing/editing_test_support.h"
#include "app/main_window.h"
#include "children.h"
#include "data_folder.h"
#include "editing/entry_dialog.h"
#include "files.h"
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
#include <QTest>
#include <memory>

using tolvi::MainWindow;
using tolvi::test::child;
using tolvi::test::ModalWatcher;
using namespace Qt::StringLiterals;

namespace {

const QDateTime kNow(QDate(2025, 4, 1), QTime(8, 0));

// 母's week: a morning and an evening each day; the means worked out by hand.
QStringList weekOfReadings() {
    const int morning[7] = {128, 137, 131, 142, 135, 129, 140}; // sum 942: 134.6
    const int evening[7] = {118, 125, 121, 130, 122, 119, 127}; // sum 862: 123.1
    QStringList readings;
    for (int i = 0; i < 7; ++i) {
        const QString day = QDate(2025, 3, 25 + i).toString(tolvi::kDateFormat);
        readings << u"母|%1|1|%2|84|62|"_s.arg(day).arg(morning[i])
                 << u"母|%1|9|%2|74|66|"_s.arg(day).arg(evening[i]);
    }
    return readings;
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        tolvi::substituteProgramFonts();
        // Before anything asks for printers: the print support keeps the server it first met.
        printSystem_ = std::make_unique<tolvi::test::PrintSystem>();
        if (!printSystem_->failure().isEmpty())
            QFAIL(qPrintable(printSystem_->failure()));
        QCOMPARE(QPrinterInfo::defaultPrinterName(), printSystem_->queueName());
    }

    void init() {
        tolvi::ensureTableFiles(folder_.path(), tolvi::kDefaultTableName);
        tolvi::MeasurementTable table;
        table.setDatabaseName(folder_.path());
        table.setTableName(tolvi::kDefaultTableName);
        table.open();
        if (table.recordCount() == 0)
            tolvi::test::addReadings(table, weekOfReadings());
    }

    // Ctrl+P prints the chart of the person shown, as one page.
    void chartIsPrintedWithItsKey() {
        const tolvi::test::ScopedClock clock{kNow};
        MainWindow window(folder_.writeSettings());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);

        const QString pdf = printSystem_->waitForPrintedPdf();
        QVERIFY2(!pdf.isEmpty(), qPrintable(printSystem_->log()));
        const QString info = tolvi::test::pdfInfo(pdf);
        QVERIFY2(info.contains(u"Pages:           1"_s), qPrintable(info));
        // Landscape on the queue's A4 sheet: the printer's page turned, not a page of its own.
        QVERIFY2(info.contains(u"Page size:       595 x 842"_s), qPrintable(info));
        const QString text = tolvi::test::pdfText(pdf);
        for (const QString& expected : {u"血圧グラフ"_s, u"最高血圧"_s, u"03/25"_s, u"03/31"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" in "_s + text));
    }

    // The medicine bands shown in the window are printed with the chart.
    void chartIsPrintedWithItsMedicineBands() {
        {
            tolvi::MeasurementTable table;
            table.setDatabaseName(folder_.path());
            table.setTableName(tolvi::kDefaultTableName);
            table.open();
            if (tolvi::medicationsOf(table, u"母"_s).empty())
                tolvi::insertMedication(table, {u"母"_s, u"アムロジピン"_s, u"5mg"_s,
                                                QDate(2025, 3, 28), std::nullopt});
        }
        const QString settings = folder_.writeSettings();
        tolvi::test::writeFile(settings, tolvi::test::fileBytes(settings) + "MedicineBands=1\n");
        const tolvi::test::ScopedClock clock{kNow};
        MainWindow window(settings);

        child<QAction>(window, "printChartAction")->trigger();

        const QString pdf = printSystem_->waitForPrintedPdf();
        QVERIFY2(!pdf.isEmpty(), qPrintable(printSystem_->log()));
        const QString text = tolvi::test::pdfText(pdf);
        QVERIFY2(text.contains(u"アムロジピン 5mg"_s), qPrintable(text));
    }

    // The report's figures as the queue printed them.
    void doctorsReportIsPrinted() {
        const tolvi::test::ScopedClock clock{kNow};
        ModalWatcher watcher;
        MainWindow window(folder_.writeSettings());

        child<QAction>(window, "printReportAction")->trigger();

        QVERIFY2(watcher.seen.isEmpty(), qPrintable(watcher.seen.value(0).text));
        const QString pdf = printSystem_->waitForPrintedPdf();
        QVERIFY2(!pdf.isEmpty(), qPrintable(printSystem_->log()));
        QVERIFY(tolvi::test::pdfInfo(pdf).contains(u"Page size:       595"_s));
        const QString text = tolvi::test::pdfText(pdf);
        for (const QString& expected : {u"母"_s, u"134.6"_s, u"123.1"_s, u"2025/03/25"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" in "_s + text));
    }

    void cleanupTestCase() { printSystem_.reset(); }

private:
    std::unique_ptr<tolvi::test::PrintSystem> printSystem_;
    tolvi::test::DataFolder folder_;
};

QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
