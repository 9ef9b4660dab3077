/*
 * Builds the main window in code, connects its signals to the handlers, opens the table at start
 * and saves the settings on closing. The constructor makes the widgets first, then connects them,
 * and last runs FormCreate, which reads the settings, prepares and opens the table and shows the
 * first person. From then on the handlers work on shared state: Table1, CurrentName and the
 * checked state of the buttons. settingsLoaded_ links start and end, since settings that were
 * never read must not be saved.
 */
#include "unit1.h"

#include "about/unit3.h"
#include "application.h"
#include "editing/unit2.h"
#include "settings.h"
#include "store/table_files.h"
#include "views/measurement_grid.h"
#include "views/message_box.h"
#include "views/person_list.h"
#include "views/trend_chart.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("カルナリオ(Tolvi)");
const QString kWindowFont = QStringLiteral("ＭＳ Ｐゴシック");

// The size is in pixels, not points, so the text keeps its proportion to the fixed pixel positions
// of the buttons whatever the screen's resolution setting.
QFont pixelFont(const QString& family, int pixels) {
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

// The button is placed by coordinates within `parent` and belongs to no layout, so it does not
// move when the window is resized.
QToolButton* toolButton(QWidget* parent, const QString& caption, int left, int top, int width) {
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setGeometry(left, top, width, 22);
    button->setAutoRaise(false);
    // Speed buttons never take the keyboard focus; it stays in the list or the grid.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The layout made here is what callers reach through layout() to add their one widget, which then
// fills the panel to its edges.
QWidget* panel(QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return widget;
}

} // namespace

// The order of the steps matters: connectHandlers and SetDataCommandsEnabled use the buttons,
// actions, list and timer through their pointers, so all of these must have been made before.
TForm1::TForm1(QString settingsPath, QWidget* parent)
    : QMainWindow(parent)
    , settingsPath_(std::move(settingsPath)) {
    setWindowTitle(kCaption);
    setFont(pixelFont(kWindowFont, 12));
    setGeometry(192, 119, 696, 480);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    buildToolBar();
    buildBands();
    layout->addWidget(Panel1);
    // The stretch factor gives the splitter all the height that the fixed tool bar leaves.
    layout->addWidget(Splitter1, 1);
    buildMenu();
    buildStatusBar();

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // The first tick comes a second later and needs a running event loop, so starting before the
    // handlers are connected loses nothing. The clock field is blank until then.
    Timer1->start();

    SaveDialog1 = new QFileDialog(this);
    OpenDialog1 = new QFileDialog(this);

    connectHandlers();
    // The commands stay off until FormCreate has found a person; they remain off if it fails or
    // the table is empty.
    SetDataCommandsEnabled(false);
    // The measure toggles start down, captions in their measure's colour.
    SpeedButton4Click();
    SpeedButton5Click();
    SpeedButton6Click();

    // A failure at start is shown and not passed on, since an exception leaving the constructor
    // would destroy the window. The user gets a window without readings instead.
    try {
        FormCreate();
    } catch (const std::exception& e) {
        tolvi::showExceptionBox(QString::fromUtf8(e.what()));
    }
}

TForm1::~TForm1() = default;

// Either pointer may be null: ListBox1Click and N3Click test theirs before use. The dialogs are
// not given a new parent here.
void TForm1::attachDialogs(TOKBottomDlg* entryDialog, TAboutBox* aboutBox) {
    OKBottomDlg = entryDialog;
    AboutBox = aboutBox;
}

void TForm1::buildToolBar() {
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(28);
    SpeedButton1 = toolButton(Panel1, QStringLiteral("朝のみ表示"), 4, 2, 70);
    SpeedButton2 = toolButton(Panel1, QStringLiteral("夜のみ表示"), 76, 2, 70);
    SpeedButton3 = toolButton(Panel1, QStringLiteral("朝、夜表示"), 148, 2, 70);
    FilterGroup = new QButtonGroup(this);
    // Pressing one button releases the others, so one of the three is down at any time.
    // RefreshGrid relies on this and tests only the first two.
    FilterGroup->setExclusive(true);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3}) {
        b->setCheckable(true);
        FilterGroup->addButton(b);
    }
    SpeedButton3->setChecked(true);
    SpeedButton7 = toolButton(Panel1, QStringLiteral("名前追加"), 240, 2, 80);
    SpeedButton8 = toolButton(Panel1, QStringLiteral("データ追加"), 330, 2, 80);
    SpeedButton9 = toolButton(Panel1, QStringLiteral("データ修正"), 410, 2, 80);
    SpeedButton10 = toolButton(Panel1, QStringLiteral("データ削除"), 490, 2, 80);
}

// Stacks two bands in Splitter1: the person list and the grid side by side above, the chart below.
// Each splitter needs both its children before its stretch factor and sizes are set, as these go
// by the child's position.
void TForm1::buildBands() {
    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);

    Panel3 = panel(Splitter1);
    Splitter2 = new QSplitter(Qt::Horizontal, Panel3);
    Splitter2->setHandleWidth(3);
    Splitter2->setChildrenCollapsible(false);
    Panel3->layout()->addWidget(Splitter2);

    Panel4 = panel(Splitter2);
    ListBox1 = new tolvi::PersonList(Panel4);
    ListBox1->setFont(pixelFont(kWindowFont, 16));
    ListBox1->setUniformItemSizes(true);
    Panel4->layout()->addWidget(ListBox1);

    Panel5 = panel(Splitter2);
    StringGrid1 = new tolvi::MeasurementGrid(Panel5);
    Panel5->layout()->addWidget(StringGrid1);
    // A splitter takes in a child widget as soon as it is created; adding it again only moves it
    // to the end. These two calls therefore fix the order, list first and grid second.
    Splitter2->addWidget(Panel4);
    Splitter2->addWidget(Panel5);
    // Index 1 is the grid, which takes the extra width when the window grows.
    Splitter2->setStretchFactor(1, 1);
    // 100 and 593 with the 3-pixel handle make up the window's initial width of 696.
    Splitter2->setSizes({100, 593});

    Panel2 = panel(Splitter1);
    Chart1 = new tolvi::TrendChart(Panel2);
    Panel2->layout()->addWidget(Chart1);
    const QFont toggleFont = pixelFont(kWindowFont, 12);
    // The three toggles are children of the chart itself and lie over its top edge, outside the
    // panel's layout.
    SpeedButton4 = toolButton(Chart1, QStringLiteral("最高血圧"), 2, 0, 60);
    SpeedButton5 = toolButton(Chart1, QStringLiteral("最低血圧"), 66, 0, 60);
    SpeedButton6 = toolButton(Chart1, QStringLiteral("脈拍数"), 130, 0, 60);
    for (QToolButton* b : {SpeedButton4, SpeedButton5, SpeedButton6}) {
        b->setCheckable(true);
        // setChecked does not emit clicked, so the constructor calls the three click handlers
        // itself to bring the chart in line with the buttons.
        b->setChecked(true);
        b->setFont(toggleFont);
    }

    Splitter1->addWidget(Panel3);
    Splitter1->addWidget(Panel2);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({165, 260});
}

// The actions are kept in members because connectHandlers connects them and SetDataCommandsEnabled
// switches some of them.
void TForm1::buildMenu() {
    MainMenu1 = menuBar();
    F1 = MainMenu1->addMenu(QStringLiteral("ファイル(&F)"));
    I2 = F1->addAction(QStringLiteral("インポート(&I)..."));
    E3 = F1->addAction(QStringLiteral("エクスポート(&E)..."));
    F1->addSeparator();
    G1 = F1->addAction(QStringLiteral("グラフを印刷(&G)"));
    F1->addSeparator();
    X1 = F1->addAction(QStringLiteral("終了(&X)"));

    E1 = MainMenu1->addMenu(QStringLiteral("編集(&E)"));
    N2 = E1->addAction(QStringLiteral("新しい名前を追加(&N)..."));
    E1->addSeparator();
    I1 = E1->addAction(QStringLiteral("データ追加(&I)..."));
    E2 = E1->addAction(QStringLiteral("データ修正(&E)..."));
    D1 = E1->addAction(QStringLiteral("データ削除(&D)..."));

    H1 = MainMenu1->addMenu(QStringLiteral("ヘルプ(&H)"));
    N3 = H1->addAction(QStringLiteral("バージョン情報(&A)..."));
}

void TForm1::buildStatusBar() {
    StatusBar1 = statusBar();
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setFixedWidth(200);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setMinimumWidth(100);
    StatusPanel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusBar1->addWidget(StatusPanel0);
    StatusBar1->addWidget(StatusPanel1);
}

void TForm1::connectHandlers() {
    // One helper serves signals with different arguments, such as clicked(bool), because the inner
    // lambda takes none and Qt drops the surplus. `handler` is captured by value as it must
    // outlive this function; passing `this` as context ends the connection with the window.
    const auto on = [this](auto* sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { tolvi::runHandler([&] { (this->*handler)(); }); });
    };
    on(Timer1, &QTimer::timeout, &TForm1::Timer1Timer);
    on(SpeedButton1, &QToolButton::clicked, &TForm1::SpeedButton1Click);
    on(SpeedButton2, &QToolButton::clicked, &TForm1::SpeedButton2Click);
    on(SpeedButton3, &QToolButton::clicked, &TForm1::SpeedButton3Click);
    on(SpeedButton4, &QToolButton::clicked, &TForm1::SpeedButton4Click);
    on(SpeedButton5, &QToolButton::clicked, &TForm1::SpeedButton5Click);
    on(SpeedButton6, &QToolButton::clicked, &TForm1::SpeedButton6Click);
    on(SpeedButton7, &QToolButton::clicked, &TForm1::SpeedButton7Click);
    on(SpeedButton8, &QToolButton::clicked, &TForm1::SpeedButton8Click);
    on(SpeedButton9, &QToolButton::clicked, &TForm1::SpeedButton9Click);
    on(SpeedButton10, &QToolButton::clicked, &TForm1::SpeedButton10Click);
    on(StringGrid1, &QAbstractItemView::doubleClicked, &TForm1::StringGrid1DblClick);
    on(I2, &QAction::triggered, &TForm1::I2Click);
    on(E3, &QAction::triggered, &TForm1::E3Click);
    on(G1, &QAction::triggered, &TForm1::G1Click);
    on(X1, &QAction::triggered, &TForm1::X1Click);
    on(N2, &QAction::triggered, &TForm1::N2Click);
    on(I1, &QAction::triggered, &TForm1::I1Click);
    on(E2, &QAction::triggered, &TForm1::E2Click);
    on(D1, &QAction::triggered, &TForm1::D1Click);
    on(N3, &QAction::triggered, &TForm1::N3Click);
    // Only a change the user makes counts as a click; code that selects blocks the signal.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list has no current row any more, which is not a choice of a
        // person.
        if (row >= 0)
            tolvi::runHandler([this] { ListBox1Click(); });
    });
}

// Each step needs the one before: the settings name the folder and table, the files must exist
// before the table is opened, and the names come from the open table. An exception in one skips
// the rest and reaches the constructor.
void TForm1::FormCreate() {
    setWindowState(windowState() | Qt::WindowMaximized);
    LoadSettings();
    EnsureTableFiles();
    Table1.open();
    // A log moved aside, a damaged or read-only table: said once, then the readings show.
    for (const QString& notice : Table1.openNotices())
        tolvi::showMessageBox(this, tolvi::kProductName, notice);
    SetupGridColumns();
    RebuildNameList();
    // With no person there is nothing to select, and the data commands stay disabled as the
    // constructor left them.
    if (ListBox1->count() == 0)
        return;
    {
        // Without the block, ListBox1Click would run here and the grid would be filled twice,
        // since the lines below do the same work.
        const QSignalBlocker blocker(ListBox1);
        ListBox1->setCurrentRow(0);
    }
    CurrentName = ListBox1->item(0)->text();
    RefreshGrid();
    SetDataCommandsEnabled(true);
}

void TForm1::LoadSettings() {
    const tolvi::TableSettings settings =
        tolvi::readTableSettings(settingsPath_, QCoreApplication::applicationDirPath());
    Table1.setDatabaseName(settings.databaseName);
    Table1.setTableName(settings.tableName);
    // Set only once the read has succeeded; if readTableSettings throws, SaveSettings will refuse
    // to write.
    settingsLoaded_ = true;
    // The folder is appended to the present title, so a second call would add a second pair of
    // brackets.
    setWindowTitle(windowTitle() + QLatin1Char('[') + Table1.databaseName() + QLatin1Char(']'));
}

void TForm1::SaveSettings() {
    const QString failure = settingsPath_ + QStringLiteral("ファイルの書き込みに失敗しました。");
    // Settings that could not be read at start were never in force: writing them would
    // replace the user's file with the defaults.
    if (!settingsLoaded_) {
        tolvi::showMessageBox(this, tolvi::kProductName, failure);
        return;
    }
    // The exception ends here in a message box, so a failed write does not stop the window from
    // closing.
    try {
        tolvi::writeTableSettings(settingsPath_, {Table1.databaseName(), Table1.tableName()});
    } catch (const std::exception&) {
        tolvi::showMessageBox(this, tolvi::kProductName, failure);
    }
}

void TForm1::EnsureTableFiles() {
    // Uses the folder and table name that LoadSettings has put into Table1, so it must run after
    // it.
    tolvi::ensureTableFiles(Table1.databaseName(), Table1.tableName(),
                            tolvi::templateFolders(QCoreApplication::applicationDirPath()));
}

// Switches the commands that need a current person, each in the menu and on the tool bar, and
// printing. N2 and SpeedButton7 are left out and stay usable with an empty table.
void TForm1::SetDataCommandsEnabled(bool enabled) {
    for (QAction* item : {I1, E2, D1})
        item->setEnabled(enabled);
    for (QToolButton* button : {SpeedButton8, SpeedButton9, SpeedButton10})
        button->setEnabled(enabled);
    G1->setEnabled(enabled);
}

void TForm1::Timer1Timer() {
    // The label is right-aligned, so the trailing spaces keep the time off its edge.
    StatusPanel1->setText(
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm")) +
        QStringLiteral("   "));
}

void TForm1::FormClose() {
    SaveSettings();
}

// Closing by the menu also arrives here, as X1Click calls close(), so the settings are saved
// either way. The event is accepted whether or not the save succeeded.
void TForm1::closeEvent(QCloseEvent* event) {
    tolvi::runHandler([this] { FormClose(); });
    event->accept();
}

void TForm1::X1Click() {
    close();
}

void TForm1::N3Click() {
    if (AboutBox)
        AboutBox->exec();
}
