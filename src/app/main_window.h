#pragma once

#include "store/measurement_table.h"
#include "views/grid_row.h"
#include "views/person_list.h"

#include <QMainWindow>
#include <QString>

class QAction;
class QButtonGroup;
class QCloseEvent;
class QFileDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolButton;
class QWidget;

class EntryDialog;
class AboutBox;

namespace tolvi {
class MeasurementGrid;
class TrendChart;
} // namespace tolvi

// The main window: tool bar, person list, grid, chart and status clock over the
// measurement table. Its construction runs the whole start-up (FormCreate).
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

    // Shared state of views and commands.
    QString CurrentName;
    int AverageWindow = 5;

    tolvi::MeasurementTable Table1;

    // Controls, named as the program's layout names them.
    QWidget* Panel1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QButtonGroup* FilterGroup = nullptr;
    QToolButton* SpeedButton7 = nullptr;
    QToolButton* SpeedButton8 = nullptr;
    QToolButton* SpeedButton9 = nullptr;
    QToolButton* SpeedButton10 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QWidget* Panel3 = nullptr;
    QSplitter* Splitter2 = nullptr;
    QWidget* Panel4 = nullptr;
    tolvi::PersonList* ListBox1 = nullptr;
    QWidget* Panel5 = nullptr;
    tolvi::MeasurementGrid* StringGrid1 = nullptr;
    QWidget* Panel2 = nullptr;
    tolvi::TrendChart* Chart1 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* F1 = nullptr;
    QAction* I2 = nullptr;
    QAction* E3 = nullptr;
    QAction* G1 = nullptr;
    QAction* X1 = nullptr;
    QMenu* E1 = nullptr;
    QAction* N2 = nullptr;
    QAction* I1 = nullptr;
    QAction* E2 = nullptr;
    QAction* D1 = nullptr;
    QMenu* H1 = nullptr;
    QAction* N3 = nullptr;

    QTimer* Timer1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    QFileDialog* OpenDialog1 = nullptr;

    EntryDialog* entryDialog = nullptr;
    AboutBox* aboutBox = nullptr;

    QString settingsPath() const { return settingsPath_; }

    // Member operations (start-up and settings).
    void LoadSettings();
    void SaveSettings();
    void EnsureTableFiles();
    void SetDataCommandsEnabled(bool enabled);

    // Person list, grid, averages and chart.
    void RebuildNameList();
    void ReselectCurrentName(bool afterDelete);
    void SetupGridColumns();
    void RefreshGrid();
    void ComputeMovingAverage(int i, tolvi::Measure measure);
    void RebuildChart();

    // Editing.
    void StoreDialogValues();

    // Event handlers.
    void FormCreate();
    void FormClose();
    void Timer1Timer();
    void ListBox1Click();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void SpeedButton10Click();
    void StringGrid1DblClick();
    void I2Click();
    void E3Click();
    void G1Click();
    void X1Click();
    void N2Click();
    void I1Click();
    void E2Click();
    void D1Click();
    void N3Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolBar();
    void buildBands();
    void buildMenu();
    void buildStatusBar();
    void connectHandlers();

    QString settingsPath_;
    bool settingsLoaded_ = false;
};
