#include "main_window.h"

#include "about/about_box.h"
#include "application.h"
#include "backup/automatic_backups.h"
#include "commands/table_commands.h"
#include "editing/clock.h"
#include "editing/entry_dialog.h"
#include "main_window_plan.h"
#include "settings.h"
#include "store/table_files.h"
#include "ui/captions.h"
#include "ui/fitted_geometry.h"
#include "ui/message_box.h"
#include "ui/named.h"
#include "ui/pressed_state.h"
#include "ui/program_font.h"
#include "ui/screen_fit.h"
#include "ui/work_progress.h"
#include "views/measurement_grid.h"
#include "views/person_list.h"
#include "views/trend_chart.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace tolvi {
namespace {

// Up to this size a table is checked before the window shows (a few milliseconds).
qint64 tableCheckedBeforePaintUpTo = 2 * 1024 * 1024;
// A larger table's check starts after the first paint, or after this long at the latest.
constexpr int kCheckStartsAtTheLatestMs = 1000;
// Milliseconds between two reports to the progress dialog, which makes twenty a second.
constexpr int kCheckProgressEveryMs = 50;

// Places the button at a fixed spot without a layout. Each row of buttons goes to widenRowToFit()
// once all of its buttons exist, so the widths given here are only starting values.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width) {
    auto* button = named(new QToolButton(parent), name);
    button->setText(caption);
    button->setGeometry(left, top, width, 22);
    button->setAutoRaise(false);
    // Tool buttons never take the keyboard focus; it stays in the list or the grid.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A holder for a single child: with no margins and no spacing, the widget that the caller adds to
// the layout fills it to the edges.
QWidget* panel(QWidget* parent, const char* name) {
    auto* widget = named(new QWidget(parent), name);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return widget;
}

QAction* menuCommand(QMenu* menu, const char* name, const QString& caption) {
    return named(menu->addAction(caption), name);
}

} // namespace

MainWindow::MainWindow(QString settingsPath, QWidget* parent)
    : QMainWindow(parent)
    , settingsPath_(std::move(settingsPath)) {
    setWindowTitle(tr("カルナリオ(Tolvi)"));
    // Large text on a small screen: every window of the program stays within the screen.
    keepWindowsOnScreen(*QCoreApplication::instance());
    setFont(programFont(12));
    setGeometry(192, 119, 696, 480);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    buildToolBar();
    buildBands();
    layout->addWidget(toolBar_);
    layout->addWidget(bandSplitter_, 1);
    buildMenu();
    buildStatusBar();

    clockTimer_ = named(new QTimer(this), "clockTimer");
    clockTimer_->setInterval(1000);
    clockTimer_->start();

    exportDialog_ = named(new QFileDialog(this), "exportDialog");
    spreadsheetExportDialog_ = named(new QFileDialog(this), "spreadsheetExportDialog");
    importDialog_ = named(new QFileDialog(this), "importDialog");
    reportDialog_ = named(new QFileDialog(this), "reportDialog");
    backupDialog_ = named(new QFileDialog(this), "backupDialog");

    commands_ = std::make_unique<TableCommands>(table_, notifier_);
    connectHandlers();
    setDataCommandsEnabled(false);
    // The measure toggles start down, captions in their measure's colour.
    for (const Measure measure : kMeasures)
        showMeasure(measure, true);

    try {
        startUp();
    } catch (const std::exception& e) {
        showExceptionBox(QString::fromUtf8(e.what()));
    }
    setUpMeasurementWeek();
}

// Defined here because history_ and checkProgress_ own their objects through unique_ptr, whose
// deletion needs the complete types.
MainWindow::~MainWindow() = default;

// The dialogs are made elsewhere and stay the caller's; they have to outlive their use here.
// showAbout() does nothing while there is no About box.
void MainWindow::attachDialogs(EntryDialog* entryDialog, AboutBox* aboutBox) {
    entryDialog_ = entryDialog;
    aboutBox_ = aboutBox;
}

void MainWindow::buildToolBar() {
    toolBar_ = named(new QWidget(this), "toolBar");
    toolBar_->setFixedHeight(28);
    morningOnlyButton_ = toolButton(toolBar_, "morningOnlyButton", tr("朝のみ表示"), 4, 2, 70);
    eveningOnlyButton_ = toolButton(toolBar_, "eveningOnlyButton", tr("夜のみ表示"), 76, 2, 70);
    bothTimesButton_ = toolButton(toolBar_, "bothTimesButton", tr("朝、夜表示"), 148, 2, 70);
    timeOfDayFilter_ = named(new QButtonGroup(this), "timeOfDayFilter");
    timeOfDayFilter_->setExclusive(true);
    for (QToolButton* b : {morningOnlyButton_, eveningOnlyButton_, bothTimesButton_}) {
        b->setCheckable(true);
        timeOfDayFilter_->addButton(b);
    }
    bothTimesButton_->setChecked(true);
    for (QToolButton* b : {morningOnlyButton_, eveningOnlyButton_, bothTimesButton_})
        showPressedClearly(*b);
    addPersonButton_ = toolButton(toolBar_, "addPersonButton", tr("名前追加"), 240, 2, 80);
    addReadingButton_ = toolButton(toolBar_, "addReadingButton", tr("データ追加"), 330, 2, 80);
    correctReadingButton_ =
        toolButton(toolBar_, "correctReadingButton", tr("データ修正"), 410, 2, 80);
    deleteReadingButton_ =
        toolButton(toolBar_, "deleteReadingButton", tr("データ削除"), 490, 2, 80);
    widenRowToFit({morningOnlyButton_, eveningOnlyButton_, bothTimesButton_, addPersonButton_,
                   addReadingButton_, correctReadingButton_, deleteReadingButton_});
    keepControlsWhole(*toolBar_);
}

void MainWindow::buildBands() {
    bandSplitter_ = named(new QSplitter(Qt::Vertical, this), "bandSplitter");
    bandSplitter_->setHandleWidth(3);
    bandSplitter_->setChildrenCollapsible(false);

    upperBand_ = panel(bandSplitter_, "upperBand");
    listSplitter_ = named(new QSplitter(Qt::Horizontal, upperBand_), "listSplitter");
    listSplitter_->setHandleWidth(3);
    listSplitter_->setChildrenCollapsible(false);
    upperBand_->layout()->addWidget(listSplitter_);

    personPanel_ = panel(listSplitter_, "personPanel");
    personList_ = named(new PersonList(personPanel_), "personList");
    personList_->setFont(programFont(16));
    personList_->setUniformItemSizes(true);
    personPanel_->layout()->addWidget(personList_);

    gridPanel_ = panel(listSplitter_, "gridPanel");
    grid_ = named(new MeasurementGrid(gridPanel_), "grid");
    gridPanel_->layout()->addWidget(grid_);
    // The order of these two calls puts the list on the left and the grid at index 1, the index
    // that the stretch factor below names. Extra width therefore goes to the grid, and the list
    // keeps its own.
    listSplitter_->addWidget(personPanel_);
    listSplitter_->addWidget(gridPanel_);
    listSplitter_->setStretchFactor(1, 1);
    // 100 and 593 with the handle's 3 add up to the window's initial width of 696.
    listSplitter_->setSizes({100, 593});

    chartPanel_ = panel(bandSplitter_, "chartPanel");
    chart_ = named(new TrendChart(chartPanel_), "chart");
    chartPanel_->layout()->addWidget(chart_);
    // The toggles are children of the chart itself, so they lie over its top left corner and take
    // no room from it.
    systolicToggle_ = toolButton(chart_, "systolicToggle", tr("最高血圧"), 2, 0, 60);
    diastolicToggle_ = toolButton(chart_, "diastolicToggle", tr("最低血圧"), 66, 0, 60);
    pulseToggle_ = toolButton(chart_, "pulseToggle", tr("脈拍数"), 130, 0, 60);
    for (QToolButton* b : {systolicToggle_, diastolicToggle_, pulseToggle_}) {
        b->setCheckable(true);
        b->setChecked(true);
        b->setFont(programFont(12));
    }
    widenRowToFit({systolicToggle_, diastolicToggle_, pulseToggle_});

    bandSplitter_->addWidget(upperBand_);
    bandSplitter_->addWidget(chartPanel_);
    bandSplitter_->setStretchFactor(1, 1);
    bandSplitter_->setSizes({165, 260});
}

void MainWindow::buildMenu() {
    QMenuBar* bar = named(menuBar(), "menuBar");
    fileMenu_ = named(bar->addMenu(tr("ファイル(&F)")), "fileMenu");
    importAction_ = menuCommand(fileMenu_, "importAction", tr("インポート(&I)..."));
    importAction_->setShortcut(QKeySequence::Open);
    exportAction_ = menuCommand(fileMenu_, "exportAction", tr("エクスポート(&E)..."));
    exportAction_->setShortcut(QKeySequence::Save);
    spreadsheetExportAction_ = menuCommand(fileMenu_, "spreadsheetExportAction",
                                           tr("表計算ソフト用にエクスポート(&S)..."));
    monitorImportAction_ =
        menuCommand(fileMenu_, "monitorImportAction", tr("血圧計から取り込む(&B)..."));
    foreignImportAction_ =
        menuCommand(fileMenu_, "foreignImportAction", tr("ほかのソフトから取り込む(&O)..."));
    fhirExportAction_ = menuCommand(fileMenu_, "fhirExportAction", tr("FHIR形式で書き出す(&H)..."));
    fileMenu_->addSeparator();
    saveBackupAction_ = menuCommand(fileMenu_, "saveBackupAction", tr("バックアップを保存(&U)..."));
    restoreAction_ = menuCommand(fileMenu_, "restoreAction", tr("バックアップから復元(&T)..."));
    fileMenu_->addSeparator();
    printChartAction_ = menuCommand(fileMenu_, "printChartAction", tr("グラフを印刷(&G)"));
    printChartAction_->setShortcut(QKeySequence::Print);
    saveReportAction_ =
        menuCommand(fileMenu_, "saveReportAction", tr("医師用レポートを保存(&R)..."));
    printReportAction_ =
        menuCommand(fileMenu_, "printReportAction", tr("医師用レポートを印刷(&P)"));
    fileMenu_->addSeparator();
    quitAction_ = menuCommand(fileMenu_, "quitAction", tr("終了(&X)"));
    quitAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    editMenu_ = named(bar->addMenu(tr("編集(&E)")), "editMenu");
    undoAction_ = menuCommand(editMenu_, "undoAction", QString());
    undoAction_->setShortcut(QKeySequence::Undo);
    redoAction_ = menuCommand(editMenu_, "redoAction", QString());
    redoAction_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    editMenu_->addSeparator();
    addPersonAction_ = menuCommand(editMenu_, "addPersonAction", tr("新しい名前を追加(&N)..."));
    addPersonAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    renamePersonAction_ = menuCommand(editMenu_, "renamePersonAction", tr("名前の変更(&M)..."));
    deletePersonAction_ = menuCommand(editMenu_, "deletePersonAction", tr("名前の削除(&L)..."));
    measurementWeekAction_ = menuCommand(editMenu_, "measurementWeekAction", tr("測定週間(&W)..."));
    editMenu_->addSeparator();
    addReadingAction_ = menuCommand(editMenu_, "addReadingAction", tr("データ追加(&I)..."));
    addReadingAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    correctReadingAction_ = menuCommand(editMenu_, "correctReadingAction", tr("データ修正(&E)..."));
    deleteReadingAction_ = menuCommand(editMenu_, "deleteReadingAction", tr("データ削除(&D)..."));
    editMenu_->addSeparator();
    treatmentAction_ = menuCommand(editMenu_, "treatmentAction", tr("服薬と出来事(&T)..."));

    viewMenu_ = named(bar->addMenu(tr("表示(&V)")), "viewMenu");
    evaluationAction_ = menuCommand(viewMenu_, "evaluationAction", tr("家庭血圧の評価(&V)..."));
    evaluationAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    viewMenu_->addSeparator();
    // The time-of-day filter and the measure toggles, in step with their buttons.
    morningOnlyAction_ = menuCommand(viewMenu_, "morningOnlyAction", tr("朝のみ表示(&M)"));
    eveningOnlyAction_ = menuCommand(viewMenu_, "eveningOnlyAction", tr("夜のみ表示(&N)"));
    bothTimesAction_ = menuCommand(viewMenu_, "bothTimesAction", tr("朝、夜表示(&B)"));
    auto* filterGroup = new QActionGroup(this);
    for (QAction* filter : {morningOnlyAction_, eveningOnlyAction_, bothTimesAction_}) {
        filter->setCheckable(true);
        filterGroup->addAction(filter);
    }
    bothTimesAction_->setChecked(true);
    viewMenu_->addSeparator();
    systolicAction_ = menuCommand(viewMenu_, "systolicAction", tr("最高血圧のグラフ(&S)"));
    diastolicAction_ = menuCommand(viewMenu_, "diastolicAction", tr("最低血圧のグラフ(&D)"));
    pulseAction_ = menuCommand(viewMenu_, "pulseAction", tr("脈拍数のグラフ(&P)"));
    for (QAction* toggle : {systolicAction_, diastolicAction_, pulseAction_})
        toggle->setCheckable(true);
    viewMenu_->addSeparator();
    // Off until the settings file says otherwise, so the chart looks as it always has.
    referenceLinesAction_ =
        menuCommand(viewMenu_, "referenceLinesAction", tr("グラフに基準線を表示(&L)"));
    referenceLinesAction_->setCheckable(true);
    medicineBandsAction_ =
        menuCommand(viewMenu_, "medicineBandsAction", tr("グラフに服薬を表示(&K)"));
    medicineBandsAction_->setCheckable(true);

    helpMenu_ = named(bar->addMenu(tr("ヘルプ(&H)")), "helpMenu");
    aboutAction_ = menuCommand(helpMenu_, "aboutAction", tr("バージョン情報(&A)..."));

    // A command with a tool button is one action: the button shows it under its own short
    // caption (the action's icon text) and follows its enabled state.
    const auto showOnButton = [](QAction* action, QToolButton* button) {
        action->setIconText(button->text());
        button->setDefaultAction(action);
    };
    showOnButton(addPersonAction_, addPersonButton_);
    showOnButton(addReadingAction_, addReadingButton_);
    showOnButton(correctReadingAction_, correctReadingButton_);
    showOnButton(deleteReadingAction_, deleteReadingButton_);
}

void MainWindow::buildStatusBar() {
    statusBar_ = named(statusBar(), "statusBar");
    statusBar_->setFixedHeight(19);
    statusBar_->setSizeGripEnabled(false);
    statusLeft_ = named(new QLabel(statusBar_), "statusLeft");
    statusLeft_->setFixedWidth(200);
    clockLabel_ = named(new QLabel(statusBar_), "clockLabel");
    clockLabel_->setMinimumWidth(100);
    clockLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar_->addWidget(statusLeft_);
    statusBar_->addWidget(clockLabel_);
}

void MainWindow::connectHandlers() {
    // Every handler runs guarded: a failure it lets through reaches the exception box.
    const auto on = [this](auto* sender, auto signal, auto handler) {
        connect(sender, signal, this, [handler] { runHandler(handler); });
    };
    on(clockTimer_, &QTimer::timeout, [this] { showClock(); });
    on(morningOnlyButton_, &QToolButton::clicked,
       [this] { setTimeOfDayFilter(TimeOfDayFilter::MorningOnly); });
    on(eveningOnlyButton_, &QToolButton::clicked,
       [this] { setTimeOfDayFilter(TimeOfDayFilter::EveningOnly); });
    on(bothTimesButton_, &QToolButton::clicked,
       [this] { setTimeOfDayFilter(TimeOfDayFilter::Both); });
    on(systolicToggle_, &QToolButton::clicked,
       [this] { showMeasure(Measure::Systolic, systolicToggle_->isChecked()); });
    on(diastolicToggle_, &QToolButton::clicked,
       [this] { showMeasure(Measure::Diastolic, diastolicToggle_->isChecked()); });
    on(pulseToggle_, &QToolButton::clicked,
       [this] { showMeasure(Measure::Pulse, pulseToggle_->isChecked()); });
    on(morningOnlyAction_, &QAction::triggered,
       [this] { setTimeOfDayFilter(TimeOfDayFilter::MorningOnly); });
    on(eveningOnlyAction_, &QAction::triggered,
       [this] { setTimeOfDayFilter(TimeOfDayFilter::EveningOnly); });
    on(bothTimesAction_, &QAction::triggered,
       [this] { setTimeOfDayFilter(TimeOfDayFilter::Both); });
    on(systolicAction_, &QAction::triggered,
       [this] { showMeasure(Measure::Systolic, systolicAction_->isChecked()); });
    on(diastolicAction_, &QAction::triggered,
       [this] { showMeasure(Measure::Diastolic, diastolicAction_->isChecked()); });
    on(pulseAction_, &QAction::triggered,
       [this] { showMeasure(Measure::Pulse, pulseAction_->isChecked()); });
    on(grid_, &QAbstractItemView::doubleClicked, [this] { correctDoubleClickedReading(); });
    connect(grid_, &MeasurementGrid::rowKeyPressed, this,
            [this](int key) { runHandler([this, key] { onGridKey(key); }); });
    on(undoAction_, &QAction::triggered, [this] { undoStep(); });
    on(redoAction_, &QAction::triggered, [this] { redoStep(); });
    on(renamePersonAction_, &QAction::triggered, [this] { renamePerson(); });
    on(deletePersonAction_, &QAction::triggered, [this] { deletePerson(); });
    connect(&commands_->stack(), &QUndoStack::indexChanged, this,
            [this] { showHistoryCommands(); });
    // The window's own views follow every change first; windows beside it connect later.
    connect(&notifier_, &ChangeNotifier::tableChanged, this, [this](const TableChange& change) {
        runHandler([this, &change] { showChangedReadings(change); });
    });
    on(importAction_, &QAction::triggered, [this] { importReadings(); });
    on(exportAction_, &QAction::triggered, [this] { exportReadings(); });
    on(spreadsheetExportAction_, &QAction::triggered, [this] { exportForSpreadsheets(); });
    on(monitorImportAction_, &QAction::triggered, [this] { importFromMonitor(); });
    on(foreignImportAction_, &QAction::triggered, [this] { importFromOtherProgram(); });
    on(fhirExportAction_, &QAction::triggered, [this] { exportFhir(); });
    on(saveBackupAction_, &QAction::triggered, [this] { saveBackup(); });
    on(restoreAction_, &QAction::triggered, [this] { restoreFromBackup(); });
    on(printChartAction_, &QAction::triggered, [this] { printChart(); });
    on(saveReportAction_, &QAction::triggered, [this] { saveDoctorReport(); });
    on(printReportAction_, &QAction::triggered, [this] { printDoctorReport(); });
    on(evaluationAction_, &QAction::triggered, [this] { showEvaluation(); });
    on(treatmentAction_, &QAction::triggered, [this] { showTreatment(); });
    on(referenceLinesAction_, &QAction::triggered,
       [this] { showReferenceLines(referenceLinesAction_->isChecked()); });
    on(medicineBandsAction_, &QAction::triggered,
       [this] { showMedicineBands(medicineBandsAction_->isChecked()); });
    on(quitAction_, &QAction::triggered, [this] { quitProgram(); });
    on(measurementWeekAction_, &QAction::triggered, [this] { planMeasurementWeek(); });
    on(addPersonAction_, &QAction::triggered, [this] { addPerson(); });
    on(addReadingAction_, &QAction::triggered, [this] { addReading(); });
    on(correctReadingAction_, &QAction::triggered, [this] { correctReading(); });
    on(deleteReadingAction_, &QAction::triggered, [this] { deleteReading(); });
    on(aboutAction_, &QAction::triggered, [this] { showAbout(); });
    // Only a change the user makes chooses a person; code that selects blocks the signal.
    connect(personList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            runHandler([this] { choosePerson(); });
    });
}

void MainWindow::startUp() {
    setWindowState(windowState() | Qt::WindowMaximized);
    loadSettings();
    ensureTableFiles();
    // A large table's check starts once its readings have been painted, so the first look
    // at them never waits for it; the commands that write come on when the verdict arrives.
    // A small table's check costs less than waiting for it.
    table_.openWhileChecking([this] {
        QMetaObject::invokeMethod(
            this, [this] { runHandler([this] { takeCheckVerdict(); }); }, Qt::QueuedConnection);
    });
    if (QFileInfo(table_.filePath()).size() <= tableCheckedBeforePaintUpTo) {
        table_.waitForCheck();
    } else {
        grid_->viewport()->installEventFilter(this);
        // A window that is not shown, or not painted at once, does not hold the check back.
        QTimer::singleShot(kCheckStartsAtTheLatestMs, this, [this] { startTableCheck(); });
    }
    // A log moved aside, a damaged or read-only table: said once, then the readings show.
    const QStringList notices = table_.openNotices();
    for (const QString& notice : notices)
        showMessageBox(this, productName(), notice);
    noticesShown_ = notices.size();
    // The day's copy, or the offer of a good copy for a damaged table, once the window is
    // up: neither holds back the first look at the readings.
    if (!table_.isChecking())
        QTimer::singleShot(0, this, [this] { runHandler([this] { afterTableVerdict(); }); });
    setUpGridColumns();
    // The first look at the readings is shown as every change to the table is: the first
    // person chosen. An empty table leaves the views as they were set up.
    if (!table_.distinctNames().isEmpty())
        notifier_.notify({QStringList(), QString(), true});
}

void MainWindow::loadSettings() {
    const TableSettings settings =
        readTableSettings(settingsPath_, QCoreApplication::applicationDirPath());
    table_.setDatabaseName(settings.databaseName);
    table_.setTableName(settings.tableName);
    showReferenceLines(readReferenceLinesShown(settingsPath_));
    medicineBandsAction_->setChecked(readMedicineBandsShown(settingsPath_));
    setUpBackups();
    settingsLoaded_ = true;
    setWindowTitle(windowTitle() + QLatin1Char('[') + table_.databaseName() + QLatin1Char(']'));
}

void MainWindow::saveSettings() {
    //: The settings file's path comes first, with no blank after it.
    const QString failure = tr("%1ファイルの書き込みに失敗しました。").arg(settingsPath_);
    // Settings that could not be read at start were never in force: writing them would
    // replace the user's file with the defaults.
    if (!settingsLoaded_) {
        showMessageBox(this, productName(), failure);
        return;
    }
    try {
        writeTableSettings(settingsPath_, {table_.databaseName(), table_.tableName()});
        writeReferenceLinesShown(settingsPath_, referenceLinesAction_->isChecked());
        writeMedicineBandsShown(settingsPath_, medicineBandsAction_->isChecked());
    } catch (const std::exception&) {
        showMessageBox(this, productName(), failure);
    }
}

void MainWindow::ensureTableFiles() {
    // The qualified name reaches the free function; without it the lookup would stop at this
    // member of the same name.
    tolvi::ensureTableFiles(table_.databaseName(), table_.tableName(),
                            templateFolders(QCoreApplication::applicationDirPath()));
}

// The limit is shared by all windows and read in startUp(), inside the constructor, so it has to
// be set before a window is built. With 0, any table file that is not empty takes the path for
// large tables.
void MainWindow::setTableCheckedBeforePaintUpTo(qint64 bytes) {
    tableCheckedBeforePaintUpTo = bytes;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the event before the viewport does, so nothing has been painted at this
    // point. Removing the filter makes this a reaction to the first paint only.
    if (event->type() == QEvent::Paint && watched == grid_->viewport()) {
        grid_->viewport()->removeEventFilter(this);
        // After this paint and whatever else is waiting to be painted.
        QTimer::singleShot(0, this, [this] { startTableCheck(); });
    }
    // Passing the event on lets the paint go ahead; returning true would swallow it and leave the
    // grid unpainted.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::startTableCheck() {
    // Both the first paint and the timer lead here. Whichever comes second finds checkProgress_
    // already set, or the check already over, and returns.
    if (!table_.isChecking() || checkProgress_)
        return;
    // If the timer came first, the filter is still waiting for a paint. Removing one that is
    // already gone does nothing.
    grid_->viewport()->removeEventFilter(this);
    // The check runs on its own thread and cannot say how far it has come; this side keeps
    // telling the progress dialog that it is still at work, which shows it past half a second.
    checkProgress_ = std::make_unique<WorkProgress>(
        this, productName(), [](qint64, qint64) { return tr("テーブルを確かめています…"); }, false);
    checkProgressTimer_ = new QTimer(this);
    connect(checkProgressTimer_, &QTimer::timeout, this, [this] { reportCheckProgress(); });
    checkProgressTimer_->start(kCheckProgressEveryMs);
    table_.startCheck();
    reportCheckProgress();
}

void MainWindow::reportCheckProgress() {
    // The dialog lets events through while it is shown; a verdict arriving meanwhile is
    // taken once the report has returned.
    reportingCheck_ = true;
    // Zero of zero, as no amount is known; the dialog's text function ignores both numbers.
    checkProgress_->handler()(0, 0);
    reportingCheck_ = false;
    // The flag is cleared before the verdict is taken, so a waiting verdict is taken once. For
    // example, a verdict arriving inside the handler finds reportingCheck_ set and leaves only the
    // flag; the handler returns, and the verdict is taken here.
    if (std::exchange(verdictWaiting_, false))
        runHandler([this] { takeCheckVerdict(); });
}

void MainWindow::takeCheckVerdict() {
    if (reportingCheck_) {
        verdictWaiting_ = true;
        return;
    }
    if (!table_.isChecking())
        return;
    table_.waitForCheck();
    delete checkProgressTimer_;
    checkProgressTimer_ = nullptr;
    checkProgress_.reset();
    const QStringList notices = table_.openNotices();
    for (qsizetype i = noticesShown_; i < notices.size(); ++i)
        showMessageBox(this, productName(), notices[i]);
    noticesShown_ = notices.size();
    afterTableVerdict();
    if (table_.isReadOnly()) {
        // The damaged table was opened afresh for reading: show what it holds now.
        notifier_.notify({QStringList(), QString(), true});
    }
    setDataCommandsEnabled(dataCommandsEnabled_);
}

void MainWindow::setDataCommandsEnabled(bool enabled) {
    dataCommandsEnabled_ = enabled;
    // Nothing that writes comes on before the table has passed its check.
    const bool canWrite = !table_.isChecking();
    for (QAction* command : {addReadingAction_, correctReadingAction_, deleteReadingAction_})
        command->setEnabled(enabled && canWrite);
    for (QAction* command : {addPersonAction_, importAction_, monitorImportAction_,
                             foreignImportAction_, restoreAction_})
        command->setEnabled(canWrite);
    printChartAction_->setEnabled(enabled);
    // The evaluation and the report are of one person too.
    for (QAction* command : {saveReportAction_, printReportAction_, evaluationAction_})
        command->setEnabled(enabled);
    for (QAction* command : {renamePersonAction_, deletePersonAction_, measurementWeekAction_})
        command->setEnabled(enabled && canWrite);
    showHistoryCommands();
}

void MainWindow::showClock() {
    clockLabel_->setText(currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm")) +
                         QStringLiteral("   "));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (keepRunningInTray(event))
        return;
    // The window goes at once; the copy at close is written behind it.
    hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    runHandler([this] { backUpAtClose(); });
    runHandler([this] { saveSettings(); });
    event->accept();
}

void MainWindow::showAbout() {
    if (aboutBox_)
        aboutBox_->exec();
}

} // namespace tolvi
