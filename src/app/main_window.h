#pragma once

#include "commands/change_notifier.h"
#include "store/measurement.h"
#include "store/measurement_table.h"
#include "views/grid_fill.h"
#include "views/grid_row.h"

#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QButtonGroup;
class QCloseEvent;
class QFileDialog;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolButton;
class QWidget;

namespace tolvi {

namespace report {
struct DoctorReport;
}

namespace evaluation {
struct Period;
}

class AboutBox;
struct Reminder;
class AutomaticBackups;
class Command;
class TableCommands;
class WorkProgress;
class EntryDialog;
class EvaluationWindow;
class MeasurementGrid;
class PersonList;
class TrendChart;
class TreatmentDialog;

// The main window: tool bar, person list, grid, chart and status clock over the
// measurement table. Its construction runs the whole start-up (startUp()).
//
// Every control is a private member whose objectName is the member's name without the
// trailing underscore ("addReadingButton"), so tests find it with findChild.
class MainWindow final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    // settingsPath: the settings file in force for this run, read at start and written
    // at close.
    explicit MainWindow(QString settingsPath, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The two dialogs are created after the main window and live as long as it does.
    void attachDialogs(EntryDialog* entryDialog, AboutBox* aboutBox);
    EntryDialog* entryDialog() const { return entryDialog_; }
    AboutBox* aboutBox() const { return aboutBox_; }

    MeasurementTable& table() { return table_; }
    const MeasurementTable& table() const { return table_; }
    // Every change to the table is made, undone and redone through these, and told through
    // the notifier, which the views follow.
    TableCommands& commands() { return *commands_; }
    ChangeNotifier& notifier() { return notifier_; }

    // The person whose readings are shown; empty when none.
    const QString& currentName() const { return currentName_; }
    void setCurrentName(const QString& name) { currentName_ = name; }
    // The number of readings in a moving average.
    int averageWindow() const { return averageWindow_; }

    // The measurement week (main_window_plan.cpp).
    // Opens the entry dialog preset to the person, the day and the slot, as a reminder's
    // action does, showing the window first when it is hidden in the tray.
    void enterPlannedReading(const QString& name, const QDate& day, TimeOfDay slot);
    // Starts in the tray (or, where the desktop has none, with no window): the window stays
    // hidden until the tray or a reminder opens it.
    void startInTray();
    // The period the evaluation and the report take for the person while they have a plan:
    // its days; none otherwise.
    std::optional<evaluation::Period> planPeriodOf(const QString& name) const;

    // Start-up and settings.
    void loadSettings();
    void saveSettings();
    void ensureTableFiles();
    void setDataCommandsEnabled(bool enabled);
    // Tables up to this size are checked before the window shows; larger ones once it has
    // been painted.
    static void setTableCheckedBeforePaintUpTo(qint64 bytes);

    // Person list, grid, averages and chart.
    void rebuildPersonList();
    void reselectCurrentPerson(bool afterDelete);
    void setUpGridColumns();
    void refreshGrid();
    void computeMovingAverage(int i, Measure measure);
    void rebuildChart();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildBands();
    void buildMenu();
    void buildStatusBar();
    void connectHandlers();

    void startUp();
    // Takes the verdict of the table's check once it is ready: the commands that write come
    // on, or a damaged table's notice appears and its readable records show.
    void takeCheckVerdict();
    // Starts the check of a large table (once): after the first paint of the readings, or at
    // the latest a moment after start-up. Past half a second its progress shows.
    void startTableCheck();
    void reportCheckProgress();
    void showClock();
    TimeOfDayFilter timeOfDayFilter() const;

    // Commands and the handlers the controls run.
    void choosePerson();
    void setTimeOfDayFilter(TimeOfDayFilter filter);
    void showMeasure(Measure measure, bool shown);
    void addPerson();
    void addReading();
    void correctReading();
    void correctDoubleClickedReading();
    void deleteReading();
    // Enter and Delete on a grid row: correct it, delete it.
    void onGridKey(int key);

    // The history of changes: undo, redo, and running a command as one step, each with a
    // progress dialog when it is large.
    void undoStep();
    void redoStep();
    void runStep(std::unique_ptr<Command> command);
    void showHistoryCommands();
    // Follows every change to the table: the list rebuilt, the current person (or the one
    // the change names) selected again when they still have readings, the grid refilled
    // with its averages, then the chart.
    void showChangedReadings(const TableChange& change);
    // The grid and the windows beside it after another person or filter was chosen.
    void showChosenReadings();

    // The person commands: rename (a rename onto an existing person merges them) and delete.
    void renamePerson();
    void deletePerson();

    void importReadings();
    void importFromMonitor();
    // Readings from another program's file through a preview; the readings as FHIR.
    void importFromOtherProgram();
    void exportFhir();
    void exportReadings();
    // The same readings as UTF-8 for spreadsheets; a dialog of its own keeps its last name.
    void exportForSpreadsheets();
    void printChart();
    void showAbout();

    // Backups of the table and the restore from one.
    void setUpBackups();
    // Once the table has its verdict: a sound table gets the day's copy beside the window, a
    // damaged one the offer of the newest good copy.
    void afterTableVerdict();
    void reportBackupFailure(const QString& failure);
    void saveBackup();
    void restoreFromBackup();
    void restoreTableFrom(const QString& copyPath);
    void offerNewestGoodCopy();
    void backUpAtClose();

    // The evaluation for the doctor: its window, the chart's reference lines and the report.
    void showEvaluation();
    // Keeps an open evaluation window on the current person and its readings.
    void showReferenceLines(bool shown);
    void saveDoctorReport();
    void printDoctorReport();
    // The current person's medicines and events, in a window beside this one.
    void showTreatment();
    // The medicine periods as bands on the chart, and the chart's medicines afresh.
    void showMedicineBands(bool shown);
    void updateMedicineBands();
    // The current person's report over the period and method the evaluation window shows
    // for them, else over the default period by the Japanese guideline.
    report::DoctorReport currentDoctorReport() const;

    // The measurement week: its dialog, its progress above the chart, its reminders and the
    // tray.
    void setUpMeasurementWeek();
    void planMeasurementWeek();
    void applyTrayChoices(bool closeToTray, bool startWithSession);
    static QStringList autostartArguments(const QString& settingsPath);
    void showPlanProgress();
    void closeAnsweredReminders();
    // The measurement week's counts when `period` is the person's planned one, else empty.
    QString planNoteOf(const QString& name, const evaluation::Period& period) const;
    void presetEvaluationPeriod(EvaluationWindow& window);
    void showTrayIcon();
    void sendReminder(const Reminder& reminder);
    void reminderActionChosen(uint id, const QString& key);
    void showFromTray();
    // True when closing only hides the window into the tray (the event is then ignored).
    bool keepRunningInTray(QCloseEvent* event);
    void quitProgram();
    struct PlanState;

    // Both add commands: runs the entry dialog and adds its reading. A failure is reported;
    // a day and time of day already taken opens the dialog again with what was typed.
    void addDialogReadings();

    QString settingsPath_;
    bool settingsLoaded_ = false;
    QString currentName_;
    int averageWindow_ = 5;
    // The open's notices already shown, and whether the data commands are wanted on once
    // writing is allowed.
    qsizetype noticesShown_ = 0;
    bool dataCommandsEnabled_ = false;
    std::unique_ptr<WorkProgress> checkProgress_;
    QTimer* checkProgressTimer_ = nullptr;
    bool reportingCheck_ = false;
    bool verdictWaiting_ = false;
    MeasurementTable table_;
    ChangeNotifier notifier_;
    std::unique_ptr<TableCommands> commands_;
    // After the table, so that a copy still being written ends before the table closes.
    std::unique_ptr<AutomaticBackups> backups_;
    // The measurement week's reminders and tray; after the table they read, so they end first.
    std::unique_ptr<PlanState> plan_;
    bool backupFailureShown_ = false;

    QWidget* toolBar_ = nullptr;
    QToolButton* morningOnlyButton_ = nullptr;
    QToolButton* eveningOnlyButton_ = nullptr;
    QToolButton* bothTimesButton_ = nullptr;
    QButtonGroup* timeOfDayFilter_ = nullptr;
    QToolButton* addPersonButton_ = nullptr;
    QToolButton* addReadingButton_ = nullptr;
    QToolButton* correctReadingButton_ = nullptr;
    QToolButton* deleteReadingButton_ = nullptr;

    QSplitter* bandSplitter_ = nullptr;
    QWidget* upperBand_ = nullptr;
    QSplitter* listSplitter_ = nullptr;
    QWidget* personPanel_ = nullptr;
    PersonList* personList_ = nullptr;
    QWidget* gridPanel_ = nullptr;
    MeasurementGrid* grid_ = nullptr;
    QWidget* chartPanel_ = nullptr;
    TrendChart* chart_ = nullptr;
    QToolButton* systolicToggle_ = nullptr;
    QToolButton* diastolicToggle_ = nullptr;
    QToolButton* pulseToggle_ = nullptr;

    QStatusBar* statusBar_ = nullptr;
    QLabel* statusLeft_ = nullptr;
    QLabel* clockLabel_ = nullptr;

    QMenu* fileMenu_ = nullptr;
    QAction* importAction_ = nullptr;
    QAction* exportAction_ = nullptr;
    QAction* monitorImportAction_ = nullptr;
    QAction* foreignImportAction_ = nullptr;
    QAction* fhirExportAction_ = nullptr;
    QAction* spreadsheetExportAction_ = nullptr;
    QAction* saveBackupAction_ = nullptr;
    QAction* restoreAction_ = nullptr;
    QAction* printChartAction_ = nullptr;
    QAction* saveReportAction_ = nullptr;
    QAction* printReportAction_ = nullptr;
    QAction* quitAction_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QAction* addPersonAction_ = nullptr;
    QAction* addReadingAction_ = nullptr;
    QAction* correctReadingAction_ = nullptr;
    QAction* deleteReadingAction_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QAction* renamePersonAction_ = nullptr;
    QAction* deletePersonAction_ = nullptr;
    QAction* measurementWeekAction_ = nullptr;
    QAction* treatmentAction_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QAction* morningOnlyAction_ = nullptr;
    QAction* eveningOnlyAction_ = nullptr;
    QAction* bothTimesAction_ = nullptr;
    QAction* systolicAction_ = nullptr;
    QAction* diastolicAction_ = nullptr;
    QAction* pulseAction_ = nullptr;
    QAction* evaluationAction_ = nullptr;
    QAction* referenceLinesAction_ = nullptr;
    QAction* medicineBandsAction_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QAction* aboutAction_ = nullptr;

    QTimer* clockTimer_ = nullptr;
    QFileDialog* exportDialog_ = nullptr;
    QFileDialog* spreadsheetExportDialog_ = nullptr;
    QFileDialog* importDialog_ = nullptr;
    QFileDialog* reportDialog_ = nullptr;
    QFileDialog* backupDialog_ = nullptr;
    // Made on first use; a child of this window.
    EvaluationWindow* evaluationWindow_ = nullptr;
    TreatmentDialog* treatmentDialog_ = nullptr;

    EntryDialog* entryDialog_ = nullptr;
    AboutBox* aboutBox_ = nullptr;
};

} // namespace tolvi
