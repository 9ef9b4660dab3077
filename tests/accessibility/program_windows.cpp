/*
 * Builds the program's windows over one temporary data folder filled with fixed readings, then
 * shows them together and lists what is on screen. The constructor works in a strict order: table
 * files, readings, main window, then the dialogs that take their persons, counts or lookups from
 * the main window's table. Fixed dates in December 2026 go into the readings, the evaluation and
 * the measurement week. showAll() makes everything visible, and windows() asks the application
 * rather than the members, so it also finds windows opened by an action.
 */
#include "program_windows.h"

#include "about/about_box.h"
#include "app/main_window.h"
#include "backup/backup_folder.h"
#include "backup_view/restore_dialog.h"
#include "bluetooth_view/monitor_import_dialog.h"
#include "editing/entry_dialog.h"
#include "evaluation_view/evaluation_window.h"
#include "foreign/foreign_source.h"
#include "foreign_view/fhir_export_dialog.h"
#include "foreign_view/foreign_import_dialog.h"
#include "plan/measurement_week.h"
#include "plan_view/measurement_week_dialog.h"
#include "readings.h"
#include "store/measurement_table.h"
#include "store/table_files.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QStringList>
#include <stdexcept>

namespace tolvi::test {
namespace {

// Three persons, a fortnight of mornings and evenings each, and one reading not measured.
QStringList family() {
    QStringList lines;
    const QStringList persons{QStringLiteral("山田はな子"), QStringLiteral("山田太郎"),
                              QStringLiteral("阿部")};
    for (int p = 0; p < persons.size(); ++p) {
        for (int day = 1; day <= 14; ++day) {
            const QString date = QDate(2026, 12, day).toString(QStringLiteral("yyyy/MM/dd"));
            // The two-argument arg() fills %1 and %2 in one pass, and each later arg() fills the
            // lowest placeholder left. For p = 1 and day = 3 this line carries 124, 81 and 70, and
            // the one below carries 133, 85 and 73.
            lines << QStringLiteral("%1|%2|1|%3|%4|%5|")
                         .arg(persons[p], date)
                         .arg(120 + day + p)
                         .arg(80 + p)
                         .arg(70);
            lines << QStringLiteral("%1|%2|9|%3|%4|%5|朝食前")
                         .arg(persons[p], date)
                         .arg(130 + day)
                         .arg(85)
                         .arg(72 + p);
        }
    }
    // Three persons, 14 days and two lines a day make 84 lines.
    return lines;
}

// A wide diary as a spreadsheet saves it: 朝 and 夜 over three columns each, then a memo.
constexpr char kWideDiary[] = "日付,朝,,,夜,,,メモ\n"
                              ",最高,最低,脈拍,最高,最低,脈拍,\n"
                              "2026/12/14,132,84,70,128,80,68,\n"
                              "2026/12/15,135,86,72,,,,夜は測り忘れ\n"
                              "2026/12/16,138,88,75,310,90,65,\"散歩, 入浴後\"\n";

QString writtenDiary(const QString& path) {
    QFile file(path);
    // The array's size counts its closing NUL, which write() leaves out, hence the minus one.
    // flush() brings a failed write to light here, so a cut-off diary throws instead of reaching
    // the import preview.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(kWideDiary) != qint64(sizeof kWideDiary) - 1 || !file.flush())
        throw std::runtime_error("cannot write " + path.toStdString());
    return path;
}

} // namespace

ProgramWindows::ProgramWindows() {
    ensureTableFiles(folder.path(), kDefaultTableName);
    {
        // This table lives only in the inner block, so it is gone before the main window is built
        // on the same folder.
        MeasurementTable table;
        table.setDatabaseName(folder.path());
        table.setTableName(kDefaultTableName);
        table.open();
        addReadings(table, family());
    }
    mainWindow = std::make_unique<MainWindow>(folder.writeSettings());
    entryDialog = std::make_unique<EntryDialog>();
    aboutBox = std::make_unique<AboutBox>();
    mainWindow->attachDialogs(entryDialog.get(), aboutBox.get());
    // The evaluation gets its current day from this function: the day after the last reading,
    // whatever day the program runs on.
    evaluationWindow =
        std::make_unique<EvaluationWindow>(nullptr, [] { return QDate(2026, 12, 15); });

    BackupFolder backups(folder.path() + QStringLiteral("/backups"), QStringLiteral("血圧表"));
    const MeasurementTable& table = mainWindow->table();
    restoreDialog = std::make_unique<RestoreDialog>(
        backups, CopyCounts{table.recordCount(), qint64(table.distinctNames().size()), {}});

    bluetooth::MonitorImportDialog::Setup setup;
    setup.persons = table.distinctNames();
    setup.rememberedPerson = [](const QString&, int) {
        return QString();
    };
    // Looks the table up through this object at each call, so the dialog may use the callback only
    // while the main window exists.
    setup.storedReading = [this](const ReadingKey& key) {
        return mainWindow->table().storedReading(key);
    };
    monitorImportDialog = std::make_unique<bluetooth::MonitorImportDialog>(setup);
    fhirExportDialog = std::make_unique<foreign::FhirExportDialog>(table.distinctNames(),
                                                                   QStringLiteral("山田はな子"));

    foreign::ForeignImportDialog::Setup importSetup;
    importSetup.persons = table.distinctNames();
    importSetup.person = QStringLiteral("山田はな子");
    // A plain pointer into the main window's table, which must therefore outlive the import
    // dialog.
    importSetup.table = &table;
    // The diary is written and its file closed before openForeignFile() gets the path, because
    // writtenDiary() returns only after its QFile is destroyed.
    foreignImportDialog = std::make_unique<foreign::ForeignImportDialog>(
        foreign::openForeignFile(writtenDiary(folder.file(QStringLiteral("日記.csv")))),
        std::move(importSetup));

    // With a week already set, so that its remove button shows too.
    measurementWeekDialog = std::make_unique<MeasurementWeekDialog>();
    const ReminderTimes times;
    measurementWeekDialog->setPlan(
        QStringLiteral("山田はな子"),
        planBeforeVisit(QStringLiteral("山田はな子"), QDate(2026, 12, 21), times),
        QDate(2026, 12, 15), times);
    measurementWeekDialog->setTrayChoices(true, false, false);
}

// Defined here, where the window classes are complete, as the unique_ptr members need. Members go
// in reverse order of declaration: the dialogs first, then the main window whose table they refer
// to, and the folder last.
ProgramWindows::~ProgramWindows() = default;

void ProgramWindows::showAll() {
    mainWindow->show();
    entryDialog->setWindowTitle(MainWindow::tr("データ追加"));
    entryDialog->show();
    evaluationWindow->showFor(mainWindow->table(), QStringLiteral("山田はな子"));
    restoreDialog->show();
    monitorImportDialog->show();
    aboutBox->show();
    fhirExportDialog->show();
    foreignImportDialog->show();
    measurementWeekDialog->show();
    // The medicines and events, opened from the edit menu as a user does.
    mainWindow->findChild<QAction*>(QStringLiteral("treatmentAction"))->trigger();
}

QList<QWidget*> ProgramWindows::windows() const {
    QList<QWidget*> shown;
    // Covers the whole application, so the window opened by the treatment action is found although
    // no member holds it.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = widget->windowType();
        // Compares the exact window type, so popups and tool tips are left out even while visible.
        if (widget->isVisible() && (type == Qt::Window || type == Qt::Dialog))
            shown << widget;
    }
    return shown;
}

} // namespace tolvi::test
