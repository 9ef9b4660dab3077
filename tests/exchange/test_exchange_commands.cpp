// The export and import commands of the main window: dialogs, messages and the person
// list and views afterwards.
#include "app/main_window.h"
#include "children.h"
#include "data_folder.h"
#include "exchange/csv_format.h"
#include "exchange_fixture.h"
#include "modal_watcher.h"
#include "views/measurement_grid.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>

using tolvi::MainWindow;
using tolvi::test::child;
using tolvi::test::DataFolder;
using tolvi::test::ModalWatcher;

namespace {

// Answers a file dialog by typing `name` and accepting; `seenSelection` receives the name
// the dialog offered before.
ModalWatcher::Answer chooseFile(const QString& name, QString* seenSelection = nullptr) {
    return [name, seenSelection](QWidget* w) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog) {
            w->close();
            return;
        }
        if (seenSelection)
            *seenSelection = dialog->selectedFiles().value(0);
        // Typed as a user would; selectFile() leaves a focused name box alone.
        auto* nameBox = dialog->findChild<QLineEdit*>(u"fileNameEdit"_qs);
        if (!nameBox) {
            dialog->reject();
            return;
        }
        nameBox->setText(name);
        static_cast<QDialog*>(dialog)->accept(); // public as a QDialog's slot
    };
}

ModalWatcher::Answer pressYes() {
    return [](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->button(QMessageBox::Yes))
            box->button(QMessageBox::Yes)->click();
    };
}

ModalWatcher::Answer cancelDialog() {
    return [](QWidget* w) {
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
    };
}

// "caption: text" of the message boxes met, file dialogs as "(file dialog)".
QStringList modalsSeen(const ModalWatcher& watcher) {
    QStringList seen;
    for (const ModalWatcher::Seen& s : watcher.seen) {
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
    QStringList items;
    for (int row = 0; row < list.count(); ++row)
        items.append(list.item(row)->text());
    return items;
}

const QString kFixtureName = u"export.csv"_qs;

} // namespace

class TestExchangeCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exportWritesTheFileAndReportsTheCount();
    void exportAsksBeforeReplacingAFile();
    void exportFailureIsReportedAsAnError();
    void cancelledExportDoesNothing();
    void importStoresReportsAndKeepsThePersonSelected();
    void importWithNobodySelectedSelectsNobody();
    void importOfAMissingFileIsAnError();
    void cancelledImportStillRefreshesTheList();
};

void TestExchangeCommands::exportWritesTheFileAndReportsTheCount() {
    DataFolder folder;
    MainWindow form(folder.writeSettings());
    tolvi::test::addReadings(form.table(), {
                                               u"B|2007/12/31|1|-5|0|2147483647|年末～"_qs,
                                               u"A|2008/01/30|1|130|80|72|"_qs,
                                           });
    ModalWatcher watcher;
    watcher.queue(chooseFile(folder.file(u"out"_qs)));
    watcher.pressOk();
    child<QAction>(form, "exportAction")->trigger();

    QCOMPARE(modalsSeen(watcher),
             QStringList({u"(file dialog)"_qs, u"エクスポート: 2件のデータを書き込みました。"_qs}));
    const QString written = folder.file(u"out.csv"_qs);
    QCOMPARE(tolvi::test::fileBytes(written),
             tolvi::CsvFormat::headerLine() + "A,2008/01/30,1,130,80,72,\r\nB,2007/12/31,1,-5,0," +
                 "2147483647," + QByteArray::fromHex("944e96968160") + "\r\n");

    QFileDialog& dialog = *child<QFileDialog>(form, "exportDialog");
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(dialog.defaultSuffix(), u"csv"_qs);
    QCOMPARE(dialog.nameFilters(),
             QStringList({u"csvファイル (*.csv)"_qs, u"全てのファイル (*)"_qs}));
    QVERIFY(!dialog.testOption(QFileDialog::DontConfirmOverwrite));

    // The next export offers the name chosen the time before.
    QString offered;
    watcher.seen.clear();
    watcher.queue(chooseFile(written, &offered));
    watcher.queue(pressYes());
    watcher.pressOk();
    child<QAction>(form, "exportAction")->trigger();
    QCOMPARE(offered, written);
    QCOMPARE(modalsSeen(watcher).last(), u"エクスポート: 2件のデータを書き込みました。"_qs);
}

void TestExchangeCommands::exportAsksBeforeReplacingAFile() {
    DataFolder folder;
    MainWindow form(folder.writeSettings());
    const QString path = folder.file(u"old.csv"_qs);
    tolvi::test::writeFile(path, "keep me");

    ModalWatcher watcher;
    watcher.queue(chooseFile(path));
    watcher.pressButton(u"&No"_qs);
    watcher.queue(cancelDialog());
    child<QAction>(form, "exportAction")->trigger();
    QCOMPARE(watcher.seen.size(), 3);
    QCOMPARE(watcher.seen[1].className, u"QMessageBox"_qs);
    QVERIFY2(watcher.seen[1].text.contains(u"old.csv"_qs), qPrintable(watcher.seen[1].text));
    QCOMPARE(tolvi::test::fileBytes(path), QByteArray("keep me"));

    watcher.seen.clear();
    watcher.queue(chooseFile(path));
    watcher.queue(pressYes());
    watcher.pressOk();
    child<QAction>(form, "exportAction")->trigger();
    QCOMPARE(modalsSeen(watcher).last(), u"エクスポート: 0件のデータを書き込みました。"_qs);
    QCOMPARE(tolvi::test::fileBytes(path), tolvi::CsvFormat::headerLine());
}

void TestExchangeCommands::exportFailureIsReportedAsAnError() {
    DataFolder folder;
    MainWindow form(folder.writeSettings());
    const QString path = folder.file(u"missing folder/out.csv"_qs);
    ModalWatcher watcher;
    watcher.queue(chooseFile(path));
    watcher.pressOk();
    child<QAction>(form, "exportAction")->trigger();
    QCOMPARE(watcher.seen.size(), 2);
    QCOMPARE(watcher.seen[1].caption, u"エラー"_qs);
    QVERIFY2(watcher.seen[1].text.contains(path), qPrintable(watcher.seen[1].text));
}

void TestExchangeCommands::cancelledExportDoesNothing() {
    DataFolder folder;
    MainWindow form(folder.writeSettings());
    ModalWatcher watcher;
    watcher.queue(cancelDialog());
    child<QAction>(form, "exportAction")->trigger();
    QCOMPARE(modalsSeen(watcher), QStringList{u"(file dialog)"_qs});
}

void TestExchangeCommands::importStoresReportsAndKeepsThePersonSelected() {
    DataFolder folder;
    const QString settings = folder.writeSettings();
    {
        MainWindow first(settings);
        tolvi::test::addReadings(first.table(), {u"B|2007/12/31|1|-5|0|2147483647|年末～"_qs,
                                                 u"C|2008/01/01|9|1|2|3|"_qs});
    }
    MainWindow form(settings);
    child<QListWidget>(form, "personList")->setCurrentRow(0); // the user picks B, the first person
    QCOMPARE(form.currentName(), u"B"_qs);

    const QString path = folder.file(u"in.csv"_qs);
    tolvi::test::writeFile(path, tolvi::test::fileBytes(tolvi::test::fixturePath(kFixtureName)) +
                                     "Y,2008/01/30,5,130,80,72,\r\n");
    ModalWatcher watcher;
    watcher.queue(chooseFile(path));
    watcher.pressOk();
    watcher.pressOk();
    watcher.pressOk();
    child<QAction>(form, "importAction")->trigger();

    QCOMPARE(modalsSeen(watcher),
             QStringList({
                 u"(file dialog)"_qs,
                 u"エラー: 以下のデータを追加できません。\n名前:B\n年月日:2007/12/31\n回数:1"_qs,
                 u"エラー: 以下のデータを追加できません。\n名前:Y\n年月日:2008/01/30\n回数:5"_qs,
                 u"インポート: 5件のデータを読み込みました。"_qs,
             }));
    QCOMPARE(listItems(*child<QListWidget>(form, "personList")),
             QStringList({u"A"_qs, u"B"_qs, u"C"_qs, u"山田花子"_qs, u"Ａ"_qs}));
    QCOMPARE(child<QListWidget>(form, "personList")->currentRow(), 1);
    QCOMPARE(form.currentName(), u"B"_qs);
    QVERIFY(child<QAction>(form, "addReadingAction")->isEnabled());
    QCOMPARE(child<tolvi::MeasurementGrid>(form, "grid")->cell(1, 1), u"2007/12/31"_qs);
}

void TestExchangeCommands::importWithNobodySelectedSelectsNobody() {
    DataFolder folder;
    MainWindow form(folder.writeSettings());
    ModalWatcher watcher;
    watcher.queue(chooseFile(tolvi::test::fixturePath(kFixtureName)));
    watcher.pressOk();
    child<QAction>(form, "importAction")->trigger();
    QCOMPARE(modalsSeen(watcher).last(), u"インポート: 6件のデータを読み込みました。"_qs);
    QCOMPARE(child<QListWidget>(form, "personList")->count(), 4);
    QCOMPARE(child<QListWidget>(form, "personList")->currentRow(), -1);
    QCOMPARE(form.currentName(), QString());
    QVERIFY(!child<QAction>(form, "addReadingAction")->isEnabled());
}

void TestExchangeCommands::importOfAMissingFileIsAnError() {
    DataFolder folder;
    MainWindow form(folder.writeSettings());
    const QString path = folder.file(u"missing.csv"_qs);
    ModalWatcher watcher;
    watcher.queue(chooseFile(path));
    watcher.pressOk();
    child<QAction>(form, "importAction")->trigger();
    QCOMPARE(watcher.seen.size(), 2);
    QCOMPARE(watcher.seen[1].caption, u"エラー"_qs);
    QVERIFY2(watcher.seen[1].text.contains(path), qPrintable(watcher.seen[1].text));
}

void TestExchangeCommands::cancelledImportStillRefreshesTheList() {
    DataFolder folder;
    MainWindow form(folder.writeSettings());
    tolvi::test::addReadings(form.table(), {u"A|2008/01/30|1|130|80|72|"_qs});
    ModalWatcher watcher;
    watcher.queue(cancelDialog());
    child<QAction>(form, "importAction")->trigger();
    QCOMPARE(modalsSeen(watcher), QStringList{u"(file dialog)"_qs});
    QCOMPARE(listItems(*child<QListWidget>(form, "personList")), QStringList{u"A"_qs});
}

QTEST_MAIN(TestExchangeCommands)
#include "test_exchange_commands.moc"
