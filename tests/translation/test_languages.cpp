// The program in Japanese, its own language, and in English: the windows' captions, captions
// that fit their controls, the texts of the parts without windows, and what the language must
// not change (the table, the exchange file, the date form).
#include "about/about_box.h"
#include "app/main_window.h"
#include "app/windows.h"
#include "backup_view/restore_dialog.h"
#include "children.h"
#include "data_folder.h"
#include "editing/entry_dialog.h"
#include "editing/reading_entry.h"
#include "editing/typed_text.h"
#include "exchange/cp932.h"
#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "files.h"
#include "modal_watcher.h"
#include "readings.h"
#include "store/measurement_table.h"
#include "store/store_error.h"
#include "store/table_files.h"
#include "store/time_of_day.h"
#include "translation/language.h"
#include "undo/step_texts.h"
#include "views/grid_layout.h"
#include "views/measurement_grid.h"
#include "views/pressure_chart.h"
#include "views/trend_chart.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using tolvi::Language;
using tolvi::MainWindow;
using tolvi::test::child;
using tolvi::test::DataFolder;

// Makes Language known to Qt's meta-type system, through which QTest's data columns and QFETCH
// pass their values. The macro specialises a template of Qt's, so it stands outside the anonymous
// namespace.
Q_DECLARE_METATYPE(tolvi::Language)

namespace {

// Two readings of one person on one day, told apart by code 1 or 9. The evening one ends in "|"
// with an empty comment, which keeps its seven fields.
const QString kYamadaMorning = u"山田|2024/03/05|1|120|80|70|朝食前"_s;
const QString kYamadaEvening = u"山田|2024/03/05|9|130|85|72|"_s;

// The program's windows over a data folder of their own, built in a language.
class Program {
public:
    // The translation has to be in place before the windows are built, so it is made in the
    // initialiser list and createWindows() comes last in the body. In between the table files are
    // created and filled, so the main window finds the readings when it starts.
    explicit Program(Language language, const QStringList& readings = {})
        : translations_(language) {
        tolvi::ensureTableFiles(folder_.path(), tolvi::kDefaultTableName);
        {
            // The inner block ends this table object's life before the windows are created, so
            // that they do not start beside a second object opened on the same files.
            tolvi::MeasurementTable table;
            openTable(table);
            tolvi::test::addReadings(table, readings);
        }
        windows_ = tolvi::createWindows(folder_.writeSettings());
    }

    MainWindow& main() const { return *windows_.mainWindow; }
    // A name other than the two dialogs' gives the main window, so data rows for a further window
    // need a branch here first.
    QWidget& window(const QString& which) const {
        if (which == u"entry dialog")
            return *windows_.entryDialog;
        if (which == u"About box")
            return *windows_.aboutBox;
        return *windows_.mainWindow;
    }
    QString folder() const { return folder_.path(); }

    // Leaves the table open for the caller, with the folder and the table name set before open().
    // The constructor fills the table through it, and the tests use it to look at the stored
    // readings apart from what the windows show.
    void openTable(tolvi::MeasurementTable& table) const {
        table.setDatabaseName(folder_.path());
        table.setTableName(tolvi::kDefaultTableName);
        table.open();
    }

private:
    // Members are destroyed in reverse order, so the windows go first, then the translation they
    // were built in, then the folder they work on. Keep the folder first and the windows last.
    DataFolder folder_;
    tolvi::ProgramTranslations translations_;
    tolvi::Windows windows_;
};

// The caption a control shows; "" names the window's own title, without the data folder the
// main window's title ends with.
QString captionOf(const QWidget& window, const QString& name) {
    // Cuts at the first "[": "Tolvi[/some/folder]" gives "Tolvi". A title without a bracket, as a
    // dialog has, comes back whole.
    if (name.isEmpty())
        return window.windowTitle().section(u'[', 0, 0);
    // Searched as a plain QObject because a QAction is not a widget. When nothing has the name the
    // pointer is null, the casts below give null as well, and control reaches the last line.
    const QObject* control = window.findChild<QObject*>(name);
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* action = qobject_cast<const QAction*>(control))
        return action->text();
    if (const auto* menu = qobject_cast<const QMenu*>(control))
        return menu->title();
    // Returning a text instead of failing here puts the missing name into the compared list, where
    // the failure message shows it at its place.
    return u"<no control named %1>"_s.arg(name);
}

// The grid's captions, the chart's title and its legend.
QStringList viewTexts(const MainWindow& window) {
    // Gives seventeen texts: ten column captions from the grid's row 0, the chart's title, then
    // the six series names. gridAndChartTexts_data() lists its expected texts in the same order.
    QStringList texts;
    const auto* grid = child<tolvi::MeasurementGrid>(window, "grid");
    for (int column = 0; column < 10; ++column)
        texts << grid->cell(column, 0);
    const tolvi::PressureChart* chart = child<tolvi::TrendChart>(window, "chart")->pressureChart();
    texts << chart->title();
    for (int i = 0; i < 6; ++i)
        texts << chart->series(i)->name();
    return texts;
}

// Each name is matched by position with the captions of the two main window rows in
// captions_data(), so a name added here needs a caption at the same place in both. The empty first
// entry asks captionOf() for the window's title.
const QStringList kMainWindowControls = {
    u""_s,
    u"morningOnlyButton"_s,
    u"eveningOnlyButton"_s,
    u"bothTimesButton"_s,
    u"addPersonButton"_s,
    u"addReadingButton"_s,
    u"correctReadingButton"_s,
    u"deleteReadingButton"_s,
    u"systolicToggle"_s,
    u"diastolicToggle"_s,
    u"pulseToggle"_s,
    u"fileMenu"_s,
    u"importAction"_s,
    u"exportAction"_s,
    u"printChartAction"_s,
    u"saveReportAction"_s,
    u"printReportAction"_s,
    u"quitAction"_s,
    u"editMenu"_s,
    u"addPersonAction"_s,
    u"addReadingAction"_s,
    u"correctReadingAction"_s,
    u"deleteReadingAction"_s,
    u"viewMenu"_s,
    u"evaluationAction"_s,
    u"referenceLinesAction"_s,
    u"helpMenu"_s,
    u"aboutAction"_s,
};
// Eleven entries, matched by position with the two entry dialog rows of captions_data().
const QStringList kEntryDialogControls = {
    u""_s,
    u"nameLabel"_s,
    u"dateLabel"_s,
    u"morningButton"_s,
    u"eveningButton"_s,
    u"systolicLabel"_s,
    u"diastolicLabel"_s,
    u"pulseLabel"_s,
    u"commentLabel"_s,
    u"okButton"_s,
    u"cancelButton"_s,
};
// Six entries, matched by position with the two About box rows of captions_data().
const QStringList kAboutBoxControls = {
    u""_s, u"productName"_s, u"version"_s, u"notice"_s, u"homePageButton"_s, u"okButton"_s,
};

// The controls a user reads a caption on: buttons and labels with text, shown with the window.
QList<QWidget*> captionedControls(QWidget& window) {
    // isVisibleTo() asks whether a control would be seen if the window were shown, so the list
    // comes out the same whether or not the window is on the screen, and a control hidden on
    // purpose is left out.
    QList<QWidget*> controls;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const auto* button = qobject_cast<QAbstractButton*>(control);
        const auto* label = qobject_cast<QLabel*>(control);
        // A widget that is neither a button nor a label gets an empty text here, and so drops out
        // together with buttons and labels that carry no caption.
        const QString text = button ? button->text() : label ? label->text() : QString();
        if (!text.isEmpty() && control->isVisibleTo(&window))
            controls << control;
    }
    return controls;
}

// A button's or label's text as drawn, without the "&" that marks its mnemonic.
QString visibleText(const QWidget& control) {
    // The control must be a button or a label, as captionedControls() picks them: whatever is not
    // a button is used as a label below without a null check.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return QString(button->text()).remove(u'&');
    // A label with a buddy shows its mnemonic's "&" as an underline.
    const auto* label = qobject_cast<const QLabel*>(&control);
    // Without a buddy, a plain-text label draws "&" as a character of its own, so it has to stay
    // in the text and count towards the width.
    return label->buddy() ? QString(label->text()).remove(u'&') : label->text();
}

} // namespace

// A slot ending in _data supplies the rows for the test of the same name. The tests hold their
// Program or ProgramTranslations as a local object, so a translation's life ends with its row and
// the next row can start in another language.
class TestLanguages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void captions_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("controls");
        QTest::addColumn<QStringList>("captions");
        // English first: the Japanese rows then show that the English was taken away again.
        QTest::newRow("main window, English")
            << Language::English << u"main window"_s << kMainWindowControls
            << QStringList{u"Tolvi"_s,
                           u"Morning only"_s,
                           u"Evening only"_s,
                           u"Both"_s,
                           u"Add name"_s,
                           u"Add reading"_s,
                           u"Edit reading"_s,
                           u"Delete reading"_s,
                           u"Systolic"_s,
                           u"Diastolic"_s,
                           u"Pulse"_s,
                           u"&File"_s,
                           u"&Import..."_s,
                           u"&Export..."_s,
                           u"&Print chart"_s,
                           u"Save &report for the doctor..."_s,
                           u"&Print report for the doctor"_s,
                           u"E&xit"_s,
                           u"&Edit"_s,
                           u"Add a &new name..."_s,
                           u"Add &reading..."_s,
                           u"&Edit reading..."_s,
                           u"&Delete reading..."_s,
                           u"&View"_s,
                           u"Home blood pressure e&valuation..."_s,
                           u"Reference &lines in the chart"_s,
                           u"&Help"_s,
                           u"&About Tolvi..."_s};
        QTest::newRow("main window, Japanese")
            << Language::Japanese << u"main window"_s << kMainWindowControls
            << QStringList{u"カルナリオ(Tolvi)"_s,
                           u"朝のみ表示"_s,
                           u"夜のみ表示"_s,
                           u"朝、夜表示"_s,
                           u"名前追加"_s,
                           u"データ追加"_s,
                           u"データ修正"_s,
                           u"データ削除"_s,
                           u"最高血圧"_s,
                           u"最低血圧"_s,
                           u"脈拍数"_s,
                           u"ファイル(&F)"_s,
                           u"インポート(&I)..."_s,
                           u"エクスポート(&E)..."_s,
                           u"グラフを印刷(&G)"_s,
                           u"医師用レポートを保存(&R)..."_s,
                           u"医師用レポートを印刷(&P)"_s,
                           u"終了(&X)"_s,
                           u"編集(&E)"_s,
                           u"新しい名前を追加(&N)..."_s,
                           u"データ追加(&I)..."_s,
                           u"データ修正(&E)..."_s,
                           u"データ削除(&D)..."_s,
                           u"表示(&V)"_s,
                           u"家庭血圧の評価(&V)..."_s,
                           u"グラフに基準線を表示(&L)"_s,
                           u"ヘルプ(&H)"_s,
                           u"バージョン情報(&A)..."_s};
        // The six labels use the letters N, D, S, I, P and C in both languages. "D&iastolic" is
        // marked at its second letter because D already belongs to the date.
        QTest::newRow("entry dialog, English")
            << Language::English << u"entry dialog"_s << kEntryDialogControls
            << QStringList{u"Reading"_s,  u"&Name"_s,     u"&Date"_s,      u"Morning"_s,
                           u"Evening"_s,  u"&Systolic"_s, u"D&iastolic"_s, u"&Pulse"_s,
                           u"&Comment"_s, u"Save"_s,      u"Cancel"_s};
        QTest::newRow("entry dialog, Japanese")
            << Language::Japanese << u"entry dialog"_s << kEntryDialogControls
            << QStringList{u"ダイアログ"_s,   u"氏名(&N)"_s,     u"年月日(&D)"_s,   u"朝"_s,
                           u"夜"_s,           u"最高血圧(&S)"_s, u"最低血圧(&I)"_s, u"脈拍数(&P)"_s,
                           u"コメント(&C)"_s, u"登録"_s,         u"中止"_s};
        // The product's name is itself translated, "Tolvi" here and "カルナリオ" in the Japanese row,
        // while the version line and the OK button read the same in both.
        QTest::newRow("About box, English")
            << Language::English << u"About box"_s << kAboutBoxControls
            << QStringList{u"About Tolvi"_s,        u"Tolvi"_s,
                           u"Version 1.1.10.1"_s,   u"Keeps home blood-pressure readings."_s,
                           u"Author's home page"_s, u"OK"_s};
        QTest::newRow("About box, Japanese")
            << Language::Japanese << u"About box"_s << kAboutBoxControls
            << QStringList{u"バージョン情報"_s,   u"カルナリオ"_s,
                           u"Version 1.1.10.1"_s, u"家庭の血圧を記録するプログラムです。"_s,
                           u"作者ホームページ"_s, u"OK"_s};
    }
    void captions() {
        QFETCH(Language, language);
        QFETCH(QString, window);
        QFETCH(QStringList, controls);
        QFETCH(QStringList, captions);
        const Program program(language);
        QStringList shown;
        // The texts are gathered into one list and compared once, so a failure tells the first
        // position that differs, and with it the control in the list of names.
        for (const QString& control : controls)
            shown << captionOf(program.window(window), control);
        QCOMPARE(shown, captions);
    }

    void gridAndChartTexts_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QStringList>("texts");
        // The grid uses short words ("Sys") where the chart's legend has the full ones
        // ("Systolic"), so the two need separate translations. The line break in the average
        // captions is part of the caption.
        QTest::newRow("English") << Language::English
                                 << QStringList{u"No."_s,
                                                u"Date"_s,
                                                u"Time"_s,
                                                u"Sys"_s,
                                                u"Dia"_s,
                                                u"Pulse"_s,
                                                u"Average\nSys"_s,
                                                u"Average\nDia"_s,
                                                u"Average\nPulse"_s,
                                                u"Comment"_s,
                                                u"Blood pressure chart"_s,
                                                u"Systolic"_s,
                                                u"Diastolic"_s,
                                                u"Pulse"_s,
                                                u"Systolic (average)"_s,
                                                u"Diastolic (average)"_s,
                                                u"Pulse (average)"_s};
        // As in English, the grid's "最高" is shorter than the legend's "最高血圧", and the average
        // captions are broken after their first word.
        QTest::newRow("Japanese") << Language::Japanese
                                  << QStringList{u"通番"_s,
                                                 u"年月日"_s,
                                                 u"朝/夜"_s,
                                                 u"最高"_s,
                                                 u"最低"_s,
                                                 u"脈拍"_s,
                                                 u"移動平均\n最高"_s,
                                                 u"移動平均\n最低"_s,
                                                 u"移動平均\n脈拍"_s,
                                                 u"コメント"_s,
                                                 u"血圧グラフ"_s,
                                                 u"最高血圧"_s,
                                                 u"最低血圧"_s,
                                                 u"脈拍数"_s,
                                                 u"最高血圧(移動平均)"_s,
                                                 u"最低血圧(移動平均)"_s,
                                                 u"脈拍数(移動平均)"_s};
    }
    void gridAndChartTexts() {
        QFETCH(Language, language);
        QFETCH(QStringList, texts);
        // One reading is stored, so the main window has a person and a row of data while the
        // captions are read.
        const Program program(language, {kYamadaMorning});
        QCOMPARE(viewTexts(program.main()), texts);
    }

    // Qt's own buttons speak the chosen language too.
    void qtButtons_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("English") << Language::English << u"Cancel"_s;
        // Qt's own word for Cancel differs from the "中止" on the entry dialog's button, so this row
        // cannot be satisfied by that caption.
        QTest::newRow("Japanese") << Language::Japanese << u"キャンセル"_s;
    }
    void qtButtons() {
        QFETCH(Language, language);
        QFETCH(QString, cancel);
        // No window of the program is built: the translation object alone has to bring the texts
        // of Qt's standard buttons. It must exist before the box, which sets its buttons' texts
        // when it creates them.
        const tolvi::ProgramTranslations translations(language);
        // The box is not shown, since its buttons exist as soon as it is constructed. The title is
        // passed in as it stands and plays no part in the comparison.
        QMessageBox box(QMessageBox::NoIcon, u"削除"_s, QString(),
                        QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), cancel);
    }

    // No caption is cut: every button and label is at least as wide as its text needs, and
    // every grid column as wide as its caption.
    void everyCaptionFits_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("window");
        // Two languages times three windows make six rows, named like "main window, English". The
        // window's name is also the value that Program::window() compares, so the spelling has to
        // match there.
        for (const auto& [language, name] :
             {std::pair{Language::English, "English"}, std::pair{Language::Japanese, "Japanese"}})
            for (const char* window : {"main window", "entry dialog", "About box"})
                QTest::addRow("%s, %s", window, name) << language << QString::fromLatin1(window);
    }
    void everyCaptionFits() {
        QFETCH(Language, language);
        QFETCH(QString, window);
        const Program program(language, {kYamadaMorning});
        QWidget& shown = program.window(window);
        const QList<QWidget*> controls = captionedControls(shown);
        // Keeps the loop below from passing on an empty or nearly empty list. The About box has
        // the shortest list of names, and still five controls with a caption: three labels and two
        // buttons.
        QVERIFY(controls.size() >= 4);
        for (const QWidget* control : controls) {
            // A button's frame needs two pixels on each side at least.
            const QString text = visibleText(*control);
            const int frame = qobject_cast<const QAbstractButton*>(control) ? 4 : 0;
            // Measured in the control's own font: a text 50 pixels wide needs 54 pixels on a
            // button and 50 on a label.
            const int needed = control->fontMetrics().horizontalAdvance(text) + frame;
            QVERIFY2(needed <= control->width(),
                     qPrintable(u"%1 \"%2\" needs %3 pixels, has %4"_s.arg(control->objectName())
                                    .arg(text)
                                    .arg(needed)
                                    .arg(control->width())));
        }
        // The grid belongs to the main window, so the rows for the two dialogs are finished here.
        if (window != u"main window")
            return;
        const auto* grid = child<tolvi::MeasurementGrid>(shown, "grid");
        for (int column = 0; column < 10; ++column) {
            // The average columns have their captions in a font of their own. Measured in the
            // grid's general font, they would be compared with a width that is not the one drawn.
            const QFont font = tolvi::hasAverageCaption(column)
                                   ? tolvi::averageCaptionFont(tolvi::gridFont())
                                   : tolvi::gridFont();
            // A caption of two lines needs the width of its longer line, not of both together:
            // "Average\nSys" is measured as "Average" and then as "Sys".
            for (const QString& line : grid->cell(column, 0).split(u'\n')) {
                const int needed = QFontMetrics(font).horizontalAdvance(line) + 4;
                QVERIFY2(needed <= grid->gridColumnWidth(column),
                         qPrintable(u"column %1 \"%2\" needs %3 pixels, has %4"_s.arg(column)
                                        .arg(line)
                                        .arg(needed)
                                        .arg(grid->gridColumnWidth(column))));
            }
        }
    }

    // In Japanese the controls stand where they always stood; in English a wider button
    // pushes the ones right of it along, keeping the gaps between them.
    void toolBarPlaces_data() {
        // These rows also serve entryLabelsStayBesideTheirBoxes(), so a language added here is
        // tested there too.
        QTest::addColumn<Language>("language");
        QTest::newRow("Japanese") << Language::Japanese;
        QTest::newRow("English") << Language::English;
    }
    void toolBarPlaces() {
        QFETCH(Language, language);
        const Program program(language);
        // Pixels of the Japanese layout. For Japanese they are compared as they stand; for English
        // only the gaps worked out from them count.
        struct Place {
            const char* name;
            int left;
            int width;
        };
        // Takes one row of buttons from left to right, since each button is compared with the one
        // named before it. A failed QCOMPARE returns from this lambda and not from the test, so
        // the second row is still checked after a failure in the first.
        const auto check = [&](std::initializer_list<Place> row) {
            // Points into the caller's list, which lives until the call ends. It is null for the
            // first button, whose place in English is therefore not compared.
            const Place* before = nullptr;
            for (const Place& place : row) {
                const QRect at = child<QToolButton>(program.main(), place.name)->geometry();
                if (language == Language::Japanese) {
                    QCOMPARE(at.left(), place.left);
                    QCOMPARE(at.width(), place.width);
                } else if (before) {
                    const QRect left = child<QToolButton>(program.main(), before->name)->geometry();
                    // The expected gap comes from the Japanese places: 4 + 70 = 74 and the next
                    // button at 76 give 2 pixels, and 148 + 70 = 218 and 240 give 22. left() +
                    // width() is used because QRect::right() is one less than that sum and would
                    // make each gap a pixel too large.
                    QCOMPARE(at.left() - (left.left() + left.width()),
                             place.left - (before->left + before->width));
                }
                before = &place;
            }
        };
        // The gaps in this row are 2, 2, 22, 10, 0 and 0 pixels, so the last three buttons touch
        // one another.
        check({{"morningOnlyButton", 4, 70},
               {"eveningOnlyButton", 76, 70},
               {"bothTimesButton", 148, 70},
               {"addPersonButton", 240, 80},
               {"addReadingButton", 330, 80},
               {"correctReadingButton", 410, 80},
               {"deleteReadingButton", 490, 80}});
        // The toggles form a row of their own with gaps of 4 pixels. Put into the list above, the
        // first of them would be measured against the delete button.
        check({{"systolicToggle", 2, 60}, {"diastolicToggle", 66, 60}, {"pulseToggle", 130, 60}});
    }

    // A longer label grows into the room before the box beside it, never over the box.
    void entryLabelsStayBesideTheirBoxes_data() { toolBarPlaces_data(); }
    void entryLabelsStayBesideTheirBoxes() {
        QFETCH(Language, language);
        const Program program(language);
        const QWidget& dialog = program.window(u"entry dialog"_s);
        for (const auto& [label, box] :
             {std::pair{"nameLabel", "nameEdit"}, std::pair{"dateLabel", "dateEdit"},
              std::pair{"systolicLabel", "systolicEdit"},
              std::pair{"diastolicLabel", "diastolicEdit"}, std::pair{"pulseLabel", "pulseEdit"}}) {
            // geometry() counts from the parent widget, so comparing the two rectangles makes
            // sense only while a label and its box have the same parent.
            const QRect caption = child<QLabel>(dialog, label)->geometry();
            // QRect::right() is the last pixel column inside the rectangle. A label ending at 79
            // beside a box starting at 80 passes, and one that shares a single column with the box
            // fails, with the label's name as the message.
            QVERIFY2(caption.right() < child<QWidget>(dialog, box)->geometry().left(), label);
        }
    }

    // The texts the parts without windows give, in English: what a user reads in message
    // boxes. Built here, after the English translation was installed.
    void englishMessages_data() {
        // This object ends with the function, and the rows keep finished strings. A call moved
        // into englishMessages() would run after the translation has gone.
        const tolvi::ProgramTranslations english(Language::English);
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("english");
        // The full words wherever there is room; the short ones only in the grid's column.
        QTest::newRow("time of day") << tolvi::timeOfDayText(tolvi::TimeOfDay::Morning) + u'/' +
                                            tolvi::timeOfDayText(tolvi::TimeOfDay::Evening)
                                     << u"Morning/Evening"_s;
        QTest::newRow("time of day in the grid's column")
            << tolvi::timeOfDayColumnText(tolvi::TimeOfDay::Morning) + u'/' +
                   tolvi::timeOfDayColumnText(tolvi::TimeOfDay::Evening)
            << u"AM/PM"_s;
        QTest::newRow("duplicate add")
            << tolvi::duplicateReadingMessage(QDate(2024, 3, 5), tolvi::TimeOfDay::Evening)
            << u"An evening reading of 2024/03/05 is already registered."_s;
        // The name stays as it was typed inside the English sentence, and the day keeps its
        // yyyy/MM/dd form.
        QTest::newRow("undo names the person")
            << tolvi::undoCommandText(tolvi::additionStepText(
                   {u"山田はな子"_s, QDate(2026, 12, 28), tolvi::TimeOfDay::Morning}))
            << u"&Undo adding 山田はな子's reading of 2026/12/28 Morning"_s;
        // The first counts are those of the table now, 1 reading of 1 person, and the last are
        // those of the copy, 230 readings of 3 persons. One sentence thus shows the singular
        // beside the plural. Only the first line of the question is compared.
        QTest::newRow("restore question, one reading")
            << tolvi::restoreQuestion({1, 1, {}}, QDateTime(QDate(2027, 1, 2), QTime(11, 44)),
                                      tolvi::CopyCounts{230, 3, {}})
                   .section(u'\n', 0, 0)
            << u"This replaces the 1 reading (persons: 1) now in the table with the 230 "
               "readings (persons: 3) of 2027/01/02 11:44."_s;
        // Of the three values only the systolic 600 is out of range, so the question names it and
        // leaves out 80 and 70.
        QTest::newRow("entry question") << tolvi::implausibleEntryQuestion(600, 80, 70)
                                        << u"Systolic 600 is out of range. Save it anyway?"_s;
        // The count gets the English thousands comma, 19916 becoming "19,916". With 0 refused
        // lines the message has no second line.
        QTest::newRow("a large count")
            << tolvi::importedMessage({19916, 0}) << u"19,916 readings imported."_s;
        QTest::newRow("export, one reading")
            << tolvi::exportedMessage(1) << u"1 reading written."_s;
        // One refused line adds a second line to the message, in the singular, beside the plural
        // of the three readings imported.
        QTest::newRow("import with refused lines")
            << tolvi::importedMessage({3, 1})
            << u"3 readings imported.\n1 line could not be added."_s;
        // One object serves two rows. Each message is made when its row is added, so the changes
        // further down do not reach the first one.
        tolvi::CsvRefusal refusal;
        refusal.reason = tolvi::CsvRefusal::BadCode;
        refusal.name = u"山田"_s;
        refusal.dateText = u"2024/03/05"_s;
        // 2 is neither of the two codes, so the message repeats it as it was read. The valid 9 of
        // the next row is written out as "Evening" instead.
        refusal.codeText = u"2"_s;
        refusal.lineNumber = 7;
        QTest::newRow("refused line")
            << tolvi::refusedLineMessage(refusal)
            << u"The following reading cannot be added.\nName: 山田\nDate: 2024/03/05\n"
               u"Morning/evening: 2\nLine: 7\nReason: The time of day must be 1 (morning) or 9 "
               u"(evening)"_s;
        refusal.codeText = u"9"_s;
        refusal.lineNumber = 73728;
        refusal.reason = tolvi::CsvRefusal::DuplicateKey;
        // Only the fourth and fifth lines of the message are compared, the time of day and the
        // line number, which gets a thousands comma as well.
        QTest::newRow("refused line, evening, far into the file")
            << tolvi::refusedLineMessage(refusal).section(u'\n', 3, 4)
            << u"Morning/evening: Evening\nLine: 73,728"_s;
        // The grid's short word becomes the full one in a message.
        QTest::newRow("a name holding a placeholder stays as typed")
            << tolvi::deletionPrompt(u"%2 %1"_s, u"2024/03/05"_s, u"AM"_s)
            << u"The reading of %2 %1\nof 2024/03/05 Morning will be deleted."_s;
        // The three numbers are filled in, so the empty name is the one thing left to report.
        QTest::newRow("entry check")
            << tolvi::firstEntryProblem({}, u"1"_s, u"1"_s, u"1"_s) << u"Please enter a name."_s;
        // The first argument is the text before the key was pressed and the second the text after
        // it, so the comma is the character under judgement.
        QTest::newRow("typing refusal")
            << tolvi::judgeTyping(u"山田", u"山田,"_s, tolvi::nameRules()).refusal
            << u"A name cannot hold a comma (,)."_s;
        // The data folder itself exists, but the folder "gone" inside it was not created, so
        // open() has nowhere to look and throws.
        const DataFolder empty(DataFolder::WithoutTemplates);
        tolvi::MeasurementTable table;
        table.setDatabaseName(empty.file(u"gone"_s));
        table.setTableName(tolvi::kDefaultTableName);
        // Stays empty if open() does not throw, and the row then fails against the expected
        // message.
        QString failure;
        try {
            table.open();
        } catch (const tolvi::StoreError& e) {
            failure = QString::fromUtf8(e.what());
        }
        // The message starts with the table's path, which is taken from the same object because
        // the temporary folder has another name in each run.
        QTest::newRow("store failure")
            << failure
            << table.filePath() + u": Cannot open the table. The folder does not exist."_s;
    }
    void englishMessages() {
        QFETCH(QString, text);
        QFETCH(QString, english);
        QCOMPARE(text, english);
    }

    // The grid's words for the time of day are read back as the reading's key: in English the
    // delete command still removes the reading the user chose, and its date keeps its form.
    void englishDeleteTakesTheChosenReading() {
        // Both readings share the person and the day, so the word in the time column is all that
        // tells them apart.
        const Program program(Language::English, {kYamadaMorning, kYamadaEvening});
        auto* grid = child<tolvi::MeasurementGrid>(program.main(), "grid");
        // Row 0 holds the captions, so row 2 is the second of the two readings, the morning one.
        // The check makes sure of this before the row is chosen for deletion.
        QCOMPARE(grid->cell(tolvi::gridcol::date, 2) + u' ' +
                     grid->cell(tolvi::gridcol::timeOfDay, 2),
                 u"2024/03/05 AM"_s);
        grid->setCurrentRow(2);
        // The answer is set before the command is triggered, because trigger() does not return
        // until the modal box has been closed.
        tolvi::test::ModalWatcher watcher;
        watcher.pressOk();
        child<QAction>(program.main(), "deleteReadingAction")->trigger();
        // Exactly one box may have appeared. The two checks below index its entry and need it to
        // be there.
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen[0].caption, u"Delete"_s);
        QCOMPARE(watcher.seen[0].text,
                 u"The reading of 山田\nof 2024/03/05 Morning will be deleted."_s);
        // A second table object reads the stored readings, so the check does not rest on what the
        // grid shows after the deletion.
        tolvi::MeasurementTable table;
        program.openTable(table);
        QStringList left;
        for (const tolvi::Measurement& m : table.readingsNewestFirst(u"山田"_s))
            left << m.date.toString(tolvi::kDateFormat) + u'|' +
                        QString::number(tolvi::storedCode(m.timeOfDay));
        // The evening reading, code 9, is left. Had "AM" been taken for the evening,
        // "2024/03/05|1" would stand here, and had it not been understood, both might.
        QCOMPARE(left, QStringList{u"2024/03/05|9"_s});
    }

    // The exchange file is the same in every language: its Japanese header, codes for the
    // time of day, days as yyyy/MM/dd, CP932.
    void englishExportWritesTheSameFile() {
        const Program program(Language::English, {kYamadaMorning, kYamadaEvening});
        tolvi::MeasurementTable table;
        program.openTable(table);
        const QString path = program.folder() + u"/export.csv"_s;
        // The returned number is the count of readings written, without the header line.
        QCOMPARE(tolvi::exportTable(table, path), 2);
        // Compared as bytes, so the encoding and the CRLF line ends count too. The header starts
        // with "#", the morning's code 1 comes before the evening's 9, and the empty comment
        // leaves a comma at the end of its line.
        const QByteArray expected =
            tolvi::Cp932Codec()
                .encode(u"#名前,年月日,朝/夜,最高血圧,最低血圧,脈拍数,コメント\r\n"
                        u"山田,2024/03/05,1,120,80,70,朝食前\r\n"
                        u"山田,2024/03/05,9,130,85,72,\r\n")
                .value();
        QCOMPARE(tolvi::test::fileBytes(path), expected);
    }
};

// Writes a main() with a QApplication, which the windows need. The .moc file included after it
// holds the meta-object code of a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(TestLanguages)
#include "test_languages.moc"
