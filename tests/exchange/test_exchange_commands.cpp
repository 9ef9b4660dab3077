// The export and import commands of the main window: dialogs, messages and the person
// list and views afterwards.
#include "app/main_window.h"
#include "children.h"
#include "data_folder.h"
#include "exchange/csv_format.h"
#include "exchange_fixture.h"
#include "file_dialog_answers.h"
#include "modal_watcher.h"
#include "store/treatment.h"
#include "ui/work_progress.h"
#include "views/measurement_grid.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/resource.h>

using tolvi::MainWindow;
using tolvi::test::cancelDialog;
using tolvi::test::child;
using tolvi::test::chooseFile;
using tolvi::test::DataFolder;
using tolvi::test::ModalWatcher;

namespace {

// Acts just on a message box that has a Yes button, such as the overwrite question of a file
// dialog. Another widget meeting this answer is left as it is, so it has to be queued at the place
// in the order where that question comes.
ModalWatcher::Answer pressYes() {
    return [](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->button(QMessageBox::Yes))
            box->button(QMessageBox::Yes)->click();
    };
}

// "caption: text" of the message boxes met, file dialogs as "(file dialog)".
QStringList modalsSeen(const ModalWatcher& watcher) {
    // The result keeps the order in which the dialogs appeared, so comparing it with a list checks
    // the sequence as well as the texts. A file dialog is entered without its caption.
    QStringList seen;
    for (const ModalWatcher::Seen& s : watcher.seen) {
        // A class that is neither a file dialog nor a message box keeps its name, so an unexpected
        // dialog makes a comparison fail with a telling text. The cancelled import below looks for
        // "(other) QProgressDialog" in this form.
        if (s.className == u"QFileDialog")
            seen.append(u"(file dialog)"_qs);
        else if (s.className != u"QMessageBox")
            seen.append(u"(other) "_qs + s.className + s.caption);
        else
            seen.append(s.caption + u": "_qs + s.text);
    }
    return seen;
}

QStringList listItems(const QListWidget& list) {
    // Names are taken row by row, so the comparisons also check the order in which the list shows
    // the persons.
    QStringList items;
    for (int row = 0; row < list.count(); ++row)
        items.append(list.item(row)->text());
    return items;
}

const QString kFixtureName = u"export.csv"_qs;

// Answers a refusal box with its second button.
ModalWatcher::Answer showNoMoreErrors() {
    return [](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // A widget that is no message box gives an empty list, which skips the loop and falls
        // through to close().
        const QList<QAbstractButton*> buttons = box ? box->buttons() : QList<QAbstractButton*>{};
        for (QAbstractButton* b : buttons) {
            if (b->text() == u"以降のエラーを表示しない") {
                b->click();
                return;
            }
        }
        // Without the button the widget is closed all the same. A modal dialog left open would
        // keep the command that opened it from returning.
        w->close();
    };
}

// Presses OK on a message box after running `action`.
ModalWatcher::Answer pressOkAfter(std::function<void()> action) {
    // The action runs while the box is still open, so it sees the program in the middle of its
    // command: for an import, after the refused line and before the next one is handed over.
    return [action](QWidget* w) {
        action();
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->button(QMessageBox::Ok))
            box->button(QMessageBox::Ok)->click();
    };
}

// Presses the Cancel button of the progress dialog of a long command, noting whether the
// window's commands could be used meanwhile.
ModalWatcher::Answer cancelTheWork(QMainWindow& window, bool* commandsWereEnabled) {
    // The window and the flag are kept by reference and by pointer, so both must live until the
    // command has run. The flag becomes true if either the menu or the tool bar is usable; false
    // therefore means that both were disabled.
    return [&window, commandsWereEnabled](QWidget* w) {
        *commandsWereEnabled =
            window.menuWidget()->isEnabled() || child<QWidget>(window, "toolBar")->isEnabled();
        auto* progress = qobject_cast<QProgressDialog*>(w);
        QPushButton* cancel = progress ? progress->findChild<QPushButton*>() : nullptr;
        // A dialog without a push button is closed instead, so that the test goes on to its checks
        // and does not hang.
        if (cancel)
            QTest::mouseClick(cancel, Qt::LeftButton);
        else
            w->close();
    };
}

// Numbers written as the program writes them in Japanese, for as long as the object lives.
struct JapaneseNumbers {
    JapaneseNumbers() { QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan)); }
    ~JapaneseNumbers() { QLocale::setDefault(previous); }
    // Initialised before the constructor's body runs, and a QLocale made without arguments is a
    // copy of the default at that moment. It therefore holds the locale from before setDefault(),
    // which the destructor puts back even when a failed check leaves the test early.
    const QLocale previous;
};

// Long work shows its progress at once in these tests, not after half a second, and meets
// the test's answer at every step however fast the machine runs it.
struct ProgressAtOnce {
    // Must be constructed before the command starts its long work, and has to live until that work
    // is over.
    ProgressAtOnce() {
        tolvi::WorkProgress::setShowDelay(0);
        tolvi::WorkProgress::setUpdateInterval(0);
    }
    ~ProgressAtOnce() {
        tolvi::WorkProgress::setShowDelay(kDelay);
        tolvi::WorkProgress::setUpdateInterval(kInterval);
    }
    // Both constants get their values before the constructor's body sets the zeros, so they hold
    // the former settings for the destructor. Setting the zeros in an initialiser ahead of them
    // would lose those settings.
    const int kDelay = tolvi::WorkProgress::showDelay();
    const int kInterval = tolvi::WorkProgress::updateInterval();
};

// The refusal box of a line "name|date|code": the code shown as the grid's header words it.
QString refusalText(const QString& pieces, int line, const QString& reason) {
    const QStringList p = pieces.split(u'|');
    // Code 1 becomes 朝 and 9 becomes 夜; another code is shown as it stands in the file, as with a
    // refused 5.
    const QString timeOfDay = p[2] == u"1"_qs ? u"朝"_qs : p[2] == u"9"_qs ? u"夜"_qs : p[2];
    return u"エラー: 以下のデータを追加できません。\n名前:%1\n年月日:%2\n朝/夜:%3\n行番号:%4\n理由:%5"_qs
        .arg(p[0], p[1], timeOfDay)
        .arg(line)
        .arg(reason);
}

} // namespace

// Each test that needs a main window makes its own data folder and window, so no test depends on
// the readings or the remembered file names of another. The folder is declared before the window
// and is thus destroyed after it. Answers are queued before trigger(), which returns once the
// command and its dialogs are finished; the checks can follow directly. The slot ending in _data
// supplies the rows for the test of the same name.
class TestExchangeCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exportWritesTheFileAndReportsTheCount();
    void exportAsksBeforeReplacingAFile();
    void exportFailureIsReportedAsAnError();
    void cancelledExportDoesNothing();
    void spreadsheetExportStandsBesideTheExport();
    void medicinesAndEventsGoBesideTheSpreadsheetExport();
    void importOfAUtf8FileSaysSo();
    void importOfABinaryFileStoresNothing();
    void importStoresReportsAndKeepsThePersonSelected();
    void importWithNobodySelectedSelectsNobody();
    void importOfAMissingFileIsAnError();
    void cancelledImportStillRefreshesTheList();
    void refusalBoxesCanBeSkippedAndAreCounted();
    void anOpenRefusalBoxLeavesTheTableToOthers();
    void tableFailureStopsTheImportAndKeepsWhatWasStored();
    void cancellingALongImportKeepsWhatWasStored_data();
    void cancellingALongImportKeepsWhatWasStored();
    void cancellingALongExportKeepsTheOldFile();
    void progressKeepsItsWidthAsTheCountsGrow();
};

void TestExchangeCommands::exportWritesTheFileAndReportsTheCount() {
    DataFolder folder;
    MainWindow mainWindow(folder.writeSettings());
    // B is added first and has the earlier date, yet the file is expected to begin with A: the
    // export goes by name before date. The values of B try a negative number, zero and the largest
    // 32-bit integer.
    tolvi::test::addReadings(mainWindow.table(), {
                                                     u"B|2007/12/31|1|-5|0|2147483647|年末～"_qs,
                                                     u"A|2008/01/30|1|130|80|72|"_qs,
                                                 });
    ModalWatcher watcher;
    // The name is given without a suffix; the dialog's default suffix makes it out.csv, the file
    // read below.
    watcher.queue(chooseFile(folder.file(u"out"_qs)));
    watcher.pressOk();
    child<QAction>(mainWindow, "exportAction")->trigger();

    QCOMPARE(modalsSeen(watcher),
             QStringList({u"(file dialog)"_qs, u"エクスポート: 2件のデータを書き込みました。"_qs}));
    const QString written = folder.file(u"out.csv"_qs);
    // The exchange file is not UTF-8: the comment 年末～ is expected as six bytes, two for each
    // character, where UTF-8 would need nine. An empty comment still leaves its comma at the end
    // of the line.
    QCOMPARE(tolvi::test::fileBytes(written),
             tolvi::CsvFormat::headerLine() + "A,2008/01/30,1,130,80,72,\r\nB,2007/12/31,1,-5,0," +
                 "2147483647," + QByteArray::fromHex("944e96968160") + "\r\n");

    QFileDialog& dialog = *child<QFileDialog>(mainWindow, "exportDialog");
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog.defaultSuffix(), u"csv"_qs);
    QCOMPARE(dialog.nameFilters(),
             QStringList({u"csvファイル (*.csv)"_qs, u"全てのファイル (*)"_qs}));
    // With this option unset, the dialog itself asks before an existing file is replaced; the
    // answers queued below count on that question.
    QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));

    // The next export offers the name chosen the time before.
    QString offered;
    watcher.seen.clear();
    // The file exists from the first export, so this round needs a Yes between the file dialog and
    // the closing message.
    watcher.queue(chooseFile(written, &offered));
    watcher.queue(pressYes());
    watcher.pressOk();
    child<QAction>(mainWindow, "exportAction")->trigger();
    QCOMPARE(offered, written);
    QCOMPARE(modalsSeen(watcher).last(), u"エクスポート: 2件のデータを書き込みました。"_qs);
}

void TestExchangeCommands::exportAsksBeforeReplacingAFile() {
    DataFolder folder;
    MainWindow mainWindow(folder.writeSettings());
    const QString path = folder.file(u"old.csv"_qs);
    tolvi::test::writeFile(path, "keep me");

    ModalWatcher watcher;
    watcher.queue(chooseFile(path));
    // No leads back to the file dialog, which is still open and is then cancelled. That makes
    // three dialogs seen: file dialog, question, file dialog.
    watcher.pressButton(u"&No"_qs);
    watcher.queue(cancelDialog());
    child<QAction>(mainWindow, "exportAction")->trigger();
    QCOMPARE(watcher.seen.size(), 3);
    QCOMPARE(watcher.seen[1].className, u"QMessageBox"_qs);
    QVERIFY2(watcher.seen[1].text.contains(u"old.csv"_qs), qPrintable(watcher.seen[1].text));
    QCOMPARE(tolvi::test::fileBytes(path), QByteArray("keep me"));

    watcher.seen.clear();
    watcher.queue(chooseFile(path));
    watcher.queue(pressYes());
    watcher.pressOk();
    child<QAction>(mainWindow, "exportAction")->trigger();
    QCOMPARE(modalsSeen(watcher).last(), u"エクスポート: 0件のデータを書き込みました。"_qs);
    // An empty table still gives a file, with the header line alone, and the message reports 0
    // readings.
    QCOMPARE(tolvi::test::fileBytes(path), tolvi::CsvFormat::headerLine());
}

void TestExchangeCommands::exportFailureIsReportedAsAnError() {
    DataFolder folder;
    MainWindow mainWindow(folder.writeSettings());
    // The folder in this path does not exist, so the file cannot be created. The error box must
    // name the full path, and no message with a count may follow it.
    const QString path = folder.file(u"missing folder/out.csv"_qs);
    ModalWatcher watcher;
    watcher.queue(chooseFile(path));
    watcher.pressOk();
    child<QAction>(mainWindow, "exportAction")->trigger();
    QCOMPARE(watcher.seen.size(), 2);
    QCOMPARE(watcher.seen[1].caption, u"エラー"_qs);
    QVERIFY2(watcher.seen[1].text.contains(path), qPrintable(watcher.seen[1].text));
}

void TestExchangeCommands::cancelledExportDoesNothing() {
    DataFolder folder;
    MainWindow mainWindow(folder.writeSettings());
    ModalWatcher watcher;
    watcher.queue(cancelDialog());
    child<QAction>(mainWindow, "exportAction")->trigger();
    // The file dialog is the sole entry: a cancelled command ends without a message.
    QCOMPARE(modalsSeen(watcher), QStringList{u"(file dialog)"_qs});
}

void TestExchangeCommands::spreadsheetExportStandsBesideTheExport() {
    DataFolder folder;
    MainWindow mainWindow(folder.writeSettings());
    tolvi::test::addReadings(mainWindow.table(), {u"A|2008/01/30|1|130|80|72|a,\"b\""_qs});
    const QList<QAction*> fileCommands = child<QMenu>(mainWindow, "fileMenu")->actions();
    const auto* spreadsheetExport = child<QAction>(mainWindow, "spreadsheetExportAction");
    QCOMPARE(spreadsheetExport->text(), u"表計算ソフト用にエクスポート(&S)..."_qs);
    // The spreadsheet export must come directly after the ordinary export in the File menu.
    QCOMPARE(fileCommands.indexOf(spreadsheetExport),
             fileCommands.indexOf(child<QAction>(mainWindow, "exportAction")) + 1);

    ModalWatcher watcher;
    watcher.queue(chooseFile(folder.file(u"sheet"_qs)));
    watcher.pressOk();
    child<QAction>(mainWindow, "spreadsheetExportAction")->trigger();
    QCOMPARE(modalsSeen(watcher),
             QStringList({u"(file dialog)"_qs, u"エクスポート: 1件のデータを書き込みました。"_qs}));
    const QString written = folder.file(u"sheet.csv"_qs);
    // This file begins with the UTF-8 byte order mark, unlike the exchange file. The comment a,"b"
    // contains a comma and quotes, so it is enclosed in quotes and its own are doubled: "a,""b""".
    QCOMPARE(tolvi::test::fileBytes(written), "\xEF\xBB\xBF" + tolvi::CsvFormat::utf8HeaderLine() +
                                                  "A,2008/01/30,1,130,80,72,\"a,\"\"b\"\"\"\r\n");
    QFileDialog& dialog = *child<QFileDialog>(mainWindow, "spreadsheetExportDialog");
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog.defaultSuffix(), u"csv"_qs);
    QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));

    // It remembers its own last name, apart from the other export's, and asks before
    // replacing the file.
    QString offered;
    watcher.seen.clear();
    watcher.queue(chooseFile(written, &offered));
    watcher.queue(pressYes());
    watcher.pressOk();
    child<QAction>(mainWindow, "spreadsheetExportAction")->trigger();
    QCOMPARE(offered, written);
    const QStringList seen = modalsSeen(watcher);
    QVERIFY2(seen.size() >= 3 && seen[1].contains(u"sheet.csv"_qs), qPrintable(seen.join(u'\n')));
    QCOMPARE(seen.last(), u"エクスポート: 1件のデータを書き込みました。"_qs);
    // value(0) gives an empty text when the other dialog has no file selected, so the comparison
    // also holds if that export was never used.
    QVERIFY(child<QFileDialog>(mainWindow, "exportDialog")->selectedFiles().value(0) != written);
}

// The spreadsheet export writes the medicines and the events into files of their own beside
// the readings' file, which stays as it is; Python's csv module reads each as a table. The
// exchange file gets nothing beside it.
void TestExchangeCommands::medicinesAndEventsGoBesideTheSpreadsheetExport() {
    DataFolder folder;
    MainWindow mainWindow(folder.writeSettings());
    tolvi::test::addReadings(mainWindow.table(), {u"A|2008/01/30|1|130|80|72|"_qs});
    tolvi::insertMedication(mainWindow.table(), {u"A"_qs, u"アムロジピン"_qs, u"5mg, 朝1回"_qs,
                                                 QDate(2008, 1, 1), QDate(2008, 1, 29)});
    // No end date means that the medicine is still being taken; its last column is expected empty,
    // as in "10mg|2008/01/30|".
    tolvi::insertMedication(mainWindow.table(), {u"A"_qs, u"アムロジピン"_qs, u"10mg"_qs,
                                                 QDate(2008, 1, 30), std::nullopt});
    tolvi::insertEvent(mainWindow.table(), {u"A"_qs, QDate(2008, 1, 30), u"受診 \"内科\""_qs});

    ModalWatcher watcher;
    watcher.queue(chooseFile(folder.file(u"sheet"_qs)));
    watcher.pressOk();
    child<QAction>(mainWindow, "spreadsheetExportAction")->trigger();
    // value(1) yields an empty text if no second dialog came, so the comparison fails with a
    // message where an index out of range would stop the program.
    QCOMPARE(modalsSeen(watcher).value(1),
             u"エクスポート: 1件のデータを書き込みました。\nsheet_服薬.csv も書き込みました。"
             u"\nsheet_出来事.csv も書き込みました。"_qs);
    QCOMPARE(tolvi::test::fileBytes(folder.file(u"sheet.csv"_qs)),
             "\xEF\xBB\xBF" + tolvi::CsvFormat::utf8HeaderLine() + "A,2008/01/30,1,130,80,72,\r\n");

    // Python undoes the quoting, so what is compared are the cells: the dose "5mg, 朝1回" must
    // arrive as one cell despite its comma. The utf-8-sig codec drops the byte order mark, and
    // newline='' leaves the line ends to the csv module. If python3 is missing or fails to start,
    // the output is empty and the comparison fails.
    const auto readByPython = [](const QString& path) {
        QProcess reader;
        reader.start(QStandardPaths::findExecutable(u"python3"_qs),
                     {u"-c"_qs,
                      u"import csv, sys\n"
                      u"with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                      u"    for row in csv.reader(f): print('|'.join(row))"_qs,
                      path});
        reader.waitForFinished(60'000);
        return QString::fromUtf8(reader.readAllStandardOutput());
    };
    QCOMPARE(readByPython(folder.file(u"sheet_服薬.csv"_qs)),
             u"氏名|薬|用量|開始日|終了日\n"
             u"A|アムロジピン|5mg, 朝1回|2008/01/01|2008/01/29\n"
             u"A|アムロジピン|10mg|2008/01/30|\n"_qs);
    QCOMPARE(readByPython(folder.file(u"sheet_出来事.csv"_qs)),
             u"氏名|年月日|内容\nA|2008/01/30|受診 \"内科\"\n"_qs);

    watcher.seen.clear();
    watcher.queue(chooseFile(folder.file(u"exchange.csv"_qs)));
    watcher.pressOk();
    child<QAction>(mainWindow, "exportAction")->trigger();
    QCOMPARE(modalsSeen(watcher).value(1), u"エクスポート: 1件のデータを書き込みました。"_qs);
    QVERIFY(!QFileInfo::exists(folder.file(u"exchange_服薬.csv"_qs)));
}

void TestExchangeCommands::importOfAUtf8FileSaysSo() {
    DataFolder folder;
    MainWindow mainWindow(folder.writeSettings());
    const QString path = folder.file(u"utf8.csv"_qs);
    tolvi::test::writeFile(
        path, u"山本健太,2026/09/01,1,130,80,,\r\n山本健太,2026/09/01,9,x,80,70,\r\n"_qs.toUtf8());
    ModalWatcher watcher;
    watcher.queue(chooseFile(path));
    watcher.pressOk();
    watcher.pressOk();
    child<QAction>(mainWindow, "importAction")->trigger();
    QCOMPARE(
        modalsSeen(watcher),
        QStringList(
            {u"(file dialog)"_qs,
             refusalText(u"山本健太|2026/09/01|9"_qs, 2, u"最高血圧「x」は整数ではありません"_qs),
             u"インポート: 1件のデータを読み込みました。\n1行のデータを追加できませんでした。"
             u"\nファイルを UTF-8 として読みました。"_qs}));
    QCOMPARE(listItems(*child<QListWidget>(mainWindow, "personList")), QStringList{u"山本健太"_qs});
    QCOMPARE(tolvi::test::allReadings(mainWindow.table()),
             QStringList{u"山本健太|2026/09/01|1|130|80||"_qs});
}

void TestExchangeCommands::importOfABinaryFileStoresNothing() {
    DataFolder folder;
    MainWindow mainWindow(folder.writeSettings());
    const QString path = folder.file(u"picture.csv"_qs);
    // The length is given explicitly, and the zero bytes are appended as an array of their own
    // because a C string would end at the first of them.
    tolvi::test::writeFile(path, QByteArray("\x89PNG\r\n\x1a", 7) + QByteArray(64, '\0'));
    ModalWatcher watcher;
    watcher.queue(chooseFile(path));
    watcher.pressOk();
    child<QAction>(mainWindow, "importAction")->trigger();
    const QStringList seen = modalsSeen(watcher);
    // Two dialogs in all: the file is turned down as a whole with one error, not line by line with
    // a refusal box for each.
    QCOMPARE(seen.size(), 2);
    QVERIFY2(seen[1].startsWith(u"エラー: "_qs) && seen[1].contains(path) &&
                 seen[1].contains(u"CSV ファイルではない"_qs),
             qPrintable(seen[1]));
    QCOMPARE(mainWindow.table().recordCount(), 0);
}

void TestExchangeCommands::importStoresReportsAndKeepsThePersonSelected() {
    DataFolder folder;
    const QString settings = folder.writeSettings();
    {
        // This window is gone before the next one opens on the same settings, so the next one
        // finds B and C in the table from its start.
        MainWindow first(settings);
        tolvi::test::addReadings(first.table(), {u"B|2007/12/31|1|-5|0|2147483647|年末～"_qs,
                                                 u"C|2008/01/01|9|1|2|3|"_qs});
    }
    MainWindow mainWindow(settings);
    child<QListWidget>(mainWindow, "personList")
        ->setCurrentRow(0); // the user picks B, the first person
    QCOMPARE(mainWindow.currentName(), u"B"_qs);

    const QString path = folder.file(u"in.csv"_qs);
    // The fixture's six readings include B's, which the table already holds with the same values,
    // and the appended line has the code 5. So five readings are stored and two lines refused, one
    // of them as a duplicate.
    tolvi::test::writeFile(path, tolvi::test::fileBytes(tolvi::test::fixturePath(kFixtureName)) +
                                     "Y,2008/01/30,5,130,80,72,\r\n");
    ModalWatcher watcher;
    watcher.queue(chooseFile(path));
    // Three boxes need an OK: the duplicate, the wrong code and the closing report.
    watcher.pressOk();
    watcher.pressOk();
    watcher.pressOk();
    child<QAction>(mainWindow, "importAction")->trigger();

    QCOMPARE(modalsSeen(watcher),
             QStringList({
                 u"(file dialog)"_qs,
                 u"エラー: 以下のデータを追加できません。\n名前:B\n年月日:2007/12/31\n朝/夜:朝\n"
                 u"行番号:6\n理由:同じ値で既に登録されています\n"
                 u"登録済み:最高血圧 -5、最低血圧 0、脈拍 2147483647、コメント「年末～」\n"
                 u"ファイル:最高血圧 -5、最低血圧 0、脈拍 2147483647、コメント「年末～」"_qs,
                 u"エラー: 以下のデータを追加できません。\n名前:Y\n年月日:2008/01/30\n朝/夜:5\n"
                 u"行番号:9\n理由:朝/夜は 1 か 9 です"_qs,
                 u"インポート: 5件のデータを読み込みました。\n2行のデータを追加できませんでした。\n"
                 u"そのうち1行は、同じ値で既に登録されていました。"_qs,
             }));
    QCOMPARE(listItems(*child<QListWidget>(mainWindow, "personList")),
             QStringList({u"A"_qs, u"B"_qs, u"C"_qs, u"山田花子"_qs, u"Ａ"_qs}));
    // B was in row 0 before the import. The new person A sorts before it, so B is now in row 1:
    // the selection follows the person and not the row number.
    QCOMPARE(child<QListWidget>(mainWindow, "personList")->currentRow(), 1);
    QCOMPARE(mainWindow.currentName(), u"B"_qs);
    QVERIFY(child<QAction>(mainWindow, "addReadingAction")->isEnabled());
    QCOMPARE(child<tolvi::MeasurementGrid>(mainWindow, "grid")->cell(1, 1), u"2007/12/31"_qs);
}

void TestExchangeCommands::importWithNobodySelectedSelectsNobody() {
    DataFolder folder;
    MainWindow mainWindow(folder.writeSettings());
    ModalWatcher watcher;
    watcher.queue(chooseFile(tolvi::test::fixturePath(kFixtureName)));
    watcher.pressOk();
    child<QAction>(mainWindow, "importAction")->trigger();
    // The same fixture meets an empty table here, so its six readings are stored without a refusal
    // box.
    QCOMPARE(modalsSeen(watcher).last(), u"インポート: 6件のデータを読み込みました。"_qs);
    QCOMPARE(child<QListWidget>(mainWindow, "personList")->count(), 4);
    // Row -1 means no selection. Filling an empty list must not pick its first person, and without
    // a person the command for adding a reading stays disabled.
    QCOMPARE(child<QListWidget>(mainWindow, "personList")->currentRow(), -1);
    QCOMPARE(mainWindow.currentName(), QString());
    QVERIFY(!child<QAction>(mainWindow, "addReadingAction")->isEnabled());
}

void TestExchangeCommands::importOfAMissingFileIsAnError() {
    DataFolder folder;
    MainWindow mainWindow(folder.writeSettings());
    const QString path = folder.file(u"missing.csv"_qs);
    ModalWatcher watcher;
    // The dialog's answer is a path that does not exist, so the failure comes from the import and
    // has to be shown with that path.
    watcher.queue(chooseFile(path));
    watcher.pressOk();
    child<QAction>(mainWindow, "importAction")->trigger();
    QCOMPARE(watcher.seen.size(), 2);
    QCOMPARE(watcher.seen[1].caption, u"エラー"_qs);
    QVERIFY2(watcher.seen[1].text.contains(path), qPrintable(watcher.seen[1].text));
}

void TestExchangeCommands::cancelledImportStillRefreshesTheList() {
    DataFolder folder;
    MainWindow mainWindow(folder.writeSettings());
    // The reading goes straight into the table without the window being told. A appears in the
    // list only if the command reads the persons anew although the dialog was cancelled.
    tolvi::test::addReadings(mainWindow.table(), {u"A|2008/01/30|1|130|80|72|"_qs});
    ModalWatcher watcher;
    watcher.queue(cancelDialog());
    child<QAction>(mainWindow, "importAction")->trigger();
    QCOMPARE(modalsSeen(watcher), QStringList{u"(file dialog)"_qs});
    QCOMPARE(listItems(*child<QListWidget>(mainWindow, "personList")), QStringList{u"A"_qs});
}

void TestExchangeCommands::refusalBoxesCanBeSkippedAndAreCounted() {
    DataFolder folder;
    MainWindow mainWindow(folder.writeSettings());
    const QString path = folder.file(u"in.csv"_qs);
    tolvi::test::writeFile(path, tolvi::CsvFormat::headerLine() +
                                     "A,2008/01/30,1,130,80,72,\r\n"
                                     "B,2008/13/30,1,130,80,72,\r\n"
                                     ",2008/01/30,1,130,80,72,\r\n"
                                     "C,2008/01/30,1,130,80,99999999999,\r\n"
                                     "D,2008/01/30,1,130,80,72,\r\n");
    ModalWatcher watcher;
    watcher.queue(chooseFile(path));
    QStringList buttons;
    watcher.queue([&buttons](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            for (QAbstractButton* b : box->buttons())
                buttons.append(b->text());
        }
        showNoMoreErrors()(w);
    });
    watcher.pressOk();
    child<QAction>(mainWindow, "importAction")->trigger();

    QCOMPARE(
        modalsSeen(watcher),
        QStringList({
            u"(file dialog)"_qs,
            refusalText(u"B|2008/13/30|1"_qs, 3, u"日付が正しくありません"_qs),
            u"インポート: 2件のデータを読み込みました。\n3行のデータを追加できませんでした。"_qs,
        }));
    // Sorted because the order of the buttons in the box is not what is being tested.
    buttons.sort();
    QCOMPARE(buttons, QStringList({u"OK"_qs, u"以降のエラーを表示しない"_qs}));
    QCOMPARE(listItems(*child<QListWidget>(mainWindow, "personList")),
             QStringList({u"A"_qs, u"D"_qs}));
}

void TestExchangeCommands::anOpenRefusalBoxLeavesTheTableToOthers() {
    // While the box waits for the user, a second copy of the program on the same folder
    // sees what was stored so far and can store a reading of its own.
    DataFolder folder;
    MainWindow mainWindow(folder.writeSettings());
    const QString path = folder.file(u"in.csv"_qs);
    tolvi::test::writeFile(path, "A,2008/01/30,1,130,80,72,\r\n"
                                 "B,2008/01/30,5,130,80,72,\r\n"
                                 "C,2008/01/30,1,130,80,72,\r\n");
    QStringList seenBySecond;
    QString secondFailure;
    ModalWatcher watcher;
    watcher.queue(chooseFile(path));
    watcher.queue(pressOkAfter([&] {
        // The failure is caught here and kept as text, because an exception must not pass through
        // Qt's event loop, in which this action runs. The second table is local to the block, so
        // it is gone before OK is pressed and the import goes on.
        try {
            tolvi::MeasurementTable second;
            second.setDatabaseName(mainWindow.table().databaseName());
            second.setTableName(mainWindow.table().tableName());
            second.open();
            seenBySecond = tolvi::test::allReadings(second);
            tolvi::test::addReadings(second, {u"Z|2008/01/30|9|1|2|3|second"_qs});
        } catch (const std::exception& e) {
            secondFailure = QString::fromUtf8(e.what());
        }
    }));
    watcher.pressOk();
    child<QAction>(mainWindow, "importAction")->trigger();

    QCOMPARE(secondFailure, QString());
    // C follows the refused line, so the second table cannot see it yet; A precedes it and must be
    // visible already.
    QCOMPARE(seenBySecond, QStringList{u"A|2008/01/30|1|130|80|72|"_qs});
    // The count is 2, for A and C. Z was stored by the second table and is not counted, though it
    // appears in the refreshed list.
    QCOMPARE(modalsSeen(watcher).last(),
             u"インポート: 2件のデータを読み込みました。\n1行のデータを追加できませんでした。"_qs);
    QCOMPARE(listItems(*child<QListWidget>(mainWindow, "personList")),
             QStringList({u"A"_qs, u"C"_qs, u"Z"_qs}));
}

void TestExchangeCommands::tableFailureStopsTheImportAndKeepsWhatWasStored() {
    DataFolder folder;
    MainWindow mainWindow(folder.writeSettings());
    const QString tablePath = mainWindow.table().filePath();
    // A is stored, and the code 5 of X brings the refusal box in which the limit is set. The
    // 10,050 lines of B, each on a day of its own, then make the table grow. Y would bring a
    // second refusal, so its absence shows that the import stopped before the end.
    QByteArray file = "A,2008/01/30,1,130,80,72,\r\nX,2008/01/30,5,1,1,1,\r\n";
    for (int day = 0; day < 10'050; ++day)
        file += "B," + QDate(1990, 1, 1).addDays(day).toString(tolvi::kDateFormat).toLatin1() +
                ",1,130,80,72,\r\n";
    file += "Y,2008/01/30,5,1,1,1,\r\n";
    const QString path = folder.file(u"in.csv"_qs);
    tolvi::test::writeFile(path, file);

    // From the first refusal on, the table's files cannot grow, as on a full disk.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // A write beyond the limit raises SIGXFSZ, which by default ends the process. When the signal
    // is ignored, the write fails with an error that the table can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ModalWatcher watcher;
    watcher.queue(chooseFile(path));
    watcher.queue(pressOkAfter([&] {
        rlimit full = saved;
        // The limit holds for each file the process writes. The larger of the table file and its
        // -wal file is taken, so that neither is already over the limit but neither can grow past
        // it. Just the soft limit is lowered, since an ordinary process could not raise a lowered
        // hard limit again.
        full.rlim_cur =
            std::max(QFileInfo(tablePath).size(), QFileInfo(tablePath + u"-wal"_qs).size());
        setrlimit(RLIMIT_FSIZE, &full);
    }));
    watcher.pressOk();
    child<QAction>(mainWindow, "importAction")->trigger();
    // Limit and signal handler are restored before the first check, because a failed check leaves
    // the function at once and would pass them on to the tests that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    const QStringList seen = modalsSeen(watcher);
    QCOMPARE(seen.size(), 3); // the file dialog, the one refusal, the failure
    QVERIFY2(seen[2].startsWith(u"エラー: "_qs) && seen[2].contains(tablePath) &&
                 seen[2].endsWith(u"中断するまでに1件のデータを読み込みました。"_qs),
             qPrintable(seen[2]));
    QCOMPARE(listItems(*child<QListWidget>(mainWindow, "personList")), QStringList{u"A"_qs});
    QCOMPARE(tolvi::test::allReadings(mainWindow.table()),
             QStringList{u"A|2008/01/30|1|130|80|72|"_qs});
}

// A cancelled import keeps what it stored unless the closing box is asked to take it back,
// in one step.
void TestExchangeCommands::cancellingALongImportKeepsWhatWasStored_data() {
    // The answer is the label of the button pressed in the closing box; kept tells whether the
    // readings are then expected in the table.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("kept");
    QTest::newRow("keep") << u"残す"_qs << true;
    QTest::newRow("take back") << u"取り込んだ分を元に戻す"_qs << false;
}

void TestExchangeCommands::cancellingALongImportKeepsWhatWasStored() {
    QFETCH(QString, answer);
    QFETCH(bool, kept);
    DataFolder folder;
    MainWindow mainWindow(folder.writeSettings());
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    const QString path = folder.file(u"many.csv"_qs);
    QByteArray bytes = tolvi::CsvFormat::headerLine();
    const QDate first(2000, 1, 1);
    for (int i = 0; i < 30'000; ++i)
        bytes += "P" + QByteArray::number(i % 7) + "," +
                 first.addDays(i / 7).toString(u"yyyy/MM/dd"_qs).toLatin1() + ",1,120,80,60,\r\n";
    tolvi::test::writeFile(path, bytes);

    ProgressAtOnce atOnce;
    const JapaneseNumbers japanese;
    // Starts as true, so the check below also fails if the progress dialog was never met.
    bool commandsWereEnabled = true;
    QString progressText;
    ModalWatcher watcher;
    watcher.queue(chooseFile(path));
    watcher.queueForProgress([&](QWidget* w) {
        if (const auto* label = w->findChild<QLabel*>())
            progressText = label->text();
        cancelTheWork(mainWindow, &commandsWereEnabled)(w);
    });
    watcher.pressButton(answer);
    child<QAction>(mainWindow, "importAction")->trigger();

    QVERIFY(!commandsWereEnabled);
    // The counts are grouped by thousands: "約30,0xx行のうち4,094行を読み込みました。"
    static const QRegularExpression grouped(
        u"^約\\d{2},\\d{3}行のうち\\d{1,3}(,\\d{3})*行を読み込みました。$"_qs);
    QVERIFY2(grouped.match(progressText).hasMatch(), qPrintable(progressText));
    const QStringList seen = modalsSeen(watcher);
    QVERIFY2(seen.size() == 3, qPrintable(seen.join(u" || "_qs)));
    QVERIFY2(seen[1].startsWith(u"(other) QProgressDialog"_qs), qPrintable(seen[1]));
    // Cancelled between two steps of 4,096 lines; the header is the first line.
    const QRegularExpressionMatch said =
        QRegularExpression(
            u"^インポート: インポートを中止しました。\n([0-9,]+)件のデータを読み込みました。$"_qs)
            .match(seen[2]);
    QVERIFY2(said.hasMatch(), qPrintable(seen[2]));
    const qint64 stored = said.captured(1).remove(u',').toLongLong();
    // The number must fit a whole step: 4,094 + 2 = 4,096 passes, as does 8,190 + 2 = 8,192, while
    // 5,000 does not. It must also lie strictly between nothing and the whole file, or the import
    // was not cancelled part way.
    QVERIFY2(stored > 0 && stored < 30'000 && (stored + 2) % 4'096 == 0, qPrintable(seen[2]));
    QCOMPARE(said.captured(1), QLocale().toString(stored));
    QCOMPARE(mainWindow.table().recordCount(), kept ? stored : 0);
    QVERIFY(mainWindow.menuWidget()->isEnabled());
    QVERIFY(child<QWidget>(mainWindow, "toolBar")->isEnabled());
    // The smallest number that passes the check above, 4,094, already covers the seven persons
    // many times over, so a kept import lists them all.
    QCOMPARE(listItems(*child<QListWidget>(mainWindow, "personList")).size(), kept ? 7 : 0);
    // Either way the import is one step: undone or redone whole.
    QAction* step = child<QAction>(mainWindow, kept ? "undoAction" : "redoAction");
    QVERIFY2(step->isEnabled() && step->text().contains(u"インポート"_qs),
             qPrintable(step->text()));
    step->trigger();
    // Undoing a kept import empties the table; redoing one that was taken back brings back exactly
    // the number reported.
    QCOMPARE(mainWindow.table().recordCount(), kept ? 0 : stored);
}

void TestExchangeCommands::cancellingALongExportKeepsTheOldFile() {
    DataFolder folder;
    MainWindow mainWindow(folder.writeSettings());
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QStringList readings;
    const QDate first(2000, 1, 1);
    // Five persons with 4,000 days each: i % 5 picks the person and i / 5 the day, so no reading
    // repeats a key.
    for (int i = 0; i < 20'000; ++i)
        readings.append(u"測定者%1|%2|1|120|80|60|散歩のあと"_qs.arg(i % 5).arg(
            first.addDays(i / 5).toString(u"yyyy/MM/dd"_qs)));
    tolvi::test::addReadings(mainWindow.table(), readings);
    const QString path = folder.file(u"old.csv"_qs);
    tolvi::test::writeFile(path, "keep me");

    ProgressAtOnce atOnce;
    bool commandsWereEnabled = true;
    ModalWatcher watcher;
    watcher.queue(chooseFile(path));
    // The old file exists, so its replacement is confirmed first; cancelling must leave it
    // untouched even after that Yes.
    watcher.queue(pressYes());
    watcher.queueForProgress(cancelTheWork(mainWindow, &commandsWereEnabled));
    watcher.pressOk();
    child<QAction>(mainWindow, "exportAction")->trigger();

    QVERIFY(!commandsWereEnabled);
    QCOMPARE(modalsSeen(watcher).last(),
             u"エクスポート: エクスポートを中止しました。ファイルは書き込んでいません。"_qs);
    QCOMPARE(tolvi::test::fileBytes(path), QByteArray("keep me"));
    // Nothing else whose name starts with old may remain, such as a partly written file beside the
    // target.
    QCOMPARE(QDir(folder.path()).entryList({u"old*"_qs}, QDir::Files), QStringList{u"old.csv"_qs});
    QVERIFY(mainWindow.menuWidget()->isEnabled());
}

// The progress dialog is as wide from its first count as at its last, so that it does not
// change its width under the user's eyes while the numbers grow.
void TestExchangeCommands::progressKeepsItsWidthAsTheCountsGrow() {
    // Stands before the progress object, so that a dialog already exists after the first report,
    // which is looked up in the loop.
    ProgressAtOnce atOnce;
    const JapaneseNumbers japanese;
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    tolvi::WorkProgress progress(
        &window, u"インポート"_qs,
        [](qint64 done, qint64 total) {
            return u"約%1行のうち%2行を読み込みました。"_qs.arg(QLocale().toString(total),
                                                                QLocale().toString(done));
        },
        true);
    const tolvi::ProgressHandler report = progress.handler();
    QList<int> widths;
    QString text;
    // The total is an estimate, so the last step goes beyond it: 310,000 lines done of 301,205.
    // The width must hold there too, as it must when the count grows from one digit to six.
    for (const qint64 done : {0, 8, 4'096, 73'728, 301'205, 310'000}) {
        QVERIFY(report(done, 301'205));
        const auto* dialog = window.findChild<QProgressDialog*>();
        QVERIFY(dialog != nullptr);
        const auto* label = dialog->findChild<QLabel*>();
        widths << dialog->width();
        // The label must have room for its whole text; otherwise a constant width could be had by
        // cutting the text off.
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        if (done == 73'728)
            text = label->text();
    }
    QCOMPARE(text, u"約301,205行のうち73,728行を読み込みました。"_qs);
    // Compares with a list of the same length filled with the first width, so a failure points to
    // the step at which the dialog changed.
    QCOMPARE(widths, QList<int>(widths.size(), widths.first()));
}

// Supplies main() with an application object for the widgets. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestExchangeCommands)
#include "test_exchange_commands.moc"
