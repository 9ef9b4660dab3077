// The import from other programs through the main window and its real preview dialog:
// each file lands in the table as its expected readings, as the sqlite3 shell reads them;
// refused rows are named before anything is stored; the import undoes in one step; the
// layout chosen is remembered for the header line.
#include "app/main_window.h"
#include "children.h"
#include "data_folder.h"
#include "file_dialog_answers.h"
#include "foreign/fhir_bundle.h"
#include "foreign_view/foreign_import_dialog.h"
#include "health_export_fixture.h"
#include "modal_watcher.h"
#include "readings.h"
#include "sqlite_shell.h"
#include "ui/work_progress.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTest>

using tolvi::MainWindow;
using tolvi::foreign::ForeignImportDialog;
using tolvi::test::chooseFile;
using tolvi::test::DataFolder;
using tolvi::test::ModalWatcher;

namespace {

// A wide diary as LibreOffice Calc saves a sheet whose 朝 and 夜 are merged over their three
// columns: the merged cell's text in its first column, a cell holding the delimiter quoted.
const QString kWideDiary = u"日付,朝,,,夜,,,メモ\n"
                           ",最高,最低,脈拍,最高,最低,脈拍,\n"
                           "2026/12/14,132,84,70,128,80,68,\n"
                           "2026/12/15,135,86,72,,,,夜は測り忘れ\n"
                           "2026/12/16,138,88,75,310,90,65,\"散歩, 入浴後\"\n"
                           "2026/12/17,,,,126,79,66,\n"_qs;
// The first line is the reading Window adds; the other five come from the file. The evening of
// 12/16 is absent because 310 lies outside 40 to 300, while the morning on the same line is kept.
// The empty evening of 12/15 and morning of 12/17 make no reading and are no error. A day's
// comment goes to its morning where there is one.
const QString kWideDiaryTable = u"母|2026-12-01|1|120|70|60|\n"
                                "母|2026-12-14|1|132|84|70|\n"
                                "母|2026-12-14|9|128|80|68|\n"
                                "母|2026-12-15|1|135|86|72|夜は測り忘れ\n"
                                "母|2026-12-16|1|138|88|75|散歩, 入浴後\n"
                                "母|2026-12-17|9|126|79|66|\n"_qs;

// A US program's TSV: month-first dates and a twelve-hour clock; 12:30 AM belongs to the
// evening before, where it makes one occasion with 9:40 PM.
const QString kUsTsv = u"Date\tTime\tAM/PM\tSystolic\tDiastolic\tPulse\tNotes\n"
                       "12/16/2026\t7:05\tAM\t131\t85\t71\t\n"
                       "12/16/2026\t9:40\tPM\t125\t79\t66\tafter bath\n"
                       "12/17/2026\t7:10\tAM\t133\t86\t70\t\n"
                       "12/17/2026\t7:14\tAM\t129\t84\t68\t\n"
                       "12/17/2026\t12:30\tAM\t122\t76\t64\tlate\n"_qs;
// Five rows become three readings, because readings of one occasion are averaged and halves round
// up: 125 and 122 give 123.5, stored as 124; 79 and 76 give 77.5, stored as 78; 66 and 64 give 65.
// The comment starts with the count and the single values, and the rows' own notes follow.
const QString kUsTsvTable = u"母|2026-12-01|1|120|70|60|\n"
                            "母|2026-12-16|1|131|85|71|\n"
                            "母|2026-12-16|9|124|78|65|2回平均 125/79・122/76、after bath、late\n"
                            "母|2026-12-17|1|131|85|69|2回平均 133/86・129/84\n"_qs;

// The last reading has no pulse, so its field stays empty instead of becoming 0.
const QString kHealthTable = u"母|2026-12-01|1|120|70|60|\n"
                             "母|2026-12-16|1|128|82|71|OMRON connect\n"
                             "母|2026-12-16|9|135|88|66|Apple Watch\n"
                             "母|2026-12-17|1|126|79||ヘルスケア\n"_qs;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// This encoding is not among those built into QStringConverter, so the test needs a Qt that can
// find it by name. encode() returns a proxy that converts when it becomes the QByteArray, which
// happens here while the encoder still exists.
QByteArray cp932(const QString& text) {
    QStringEncoder encoder("windows-31j");
    return encoder.encode(text);
}

// A cell without an item gives an empty string rather than being skipped, so the position in the
// list is the row number.
QStringList columnTexts(const QTableWidget& table, int column) {
    QStringList texts;
    for (int r = 0; r < table.rowCount(); ++r)
        texts << (table.item(r, column) ? table.item(r, column)->text() : QString());
    return texts;
}

// A main window on its own data folder, with one person selected and a watcher that answers the
// modal dialogs. Each test makes its own, so no table is shared between tests.
struct Window {
    // The reading is put into the table directly, so the list of persons has to be rebuilt before
    // 母 can be selected. The import action may become enabled a little later, hence the wait with
    // events running. This reading is also what the dumps must show after an undo, a cancel or a
    // refusal.
    Window()
        : settings(folder.writeSettings())
        , window(settings) {
        tolvi::test::addReadings(window.table(), {u"母|2026/12/01|1|120|70|60|"_qs});
        window.rebuildPersonList();
        window.reselectCurrentPerson(false);
        window.setCurrentName(u"母"_qs);
        QTRY_VERIFY(action("foreignImportAction")->isEnabled());
    }
    QAction* action(const char* name) { return tolvi::test::child<QAction>(window, name); }
    QString dump() { return tolvi::test::shellDump(window.table().filePath()); }

    // Opens the file through the menu; `inPreview` looks at the preview and then accepts it
    // (true) or cancels it.
    // `whileStoring` answers the progress of the storing, when given.
    void import(const QString& path, const std::function<bool(ForeignImportDialog&)>& inPreview,
                const ModalWatcher::Answer& whileStoring = {}) {
        // The answers are queued before the action is triggered, because trigger() does not return
        // until the modal dialogs have been dealt with. They are queued in the order the dialogs
        // appear: file choice, preview, closing message.
        watcher.queue(chooseFile(path));
        watcher.queue([inPreview](QWidget* w) {
            auto* preview = qobject_cast<ForeignImportDialog*>(w);
            // Another dialog in the preview's place, such as an error message, is closed so that
            // the test goes on to fail in its comparisons instead of hanging in a modal loop.
            if (!preview) {
                w->close();
                return;
            }
            if (inPreview(*preview))
                QTest::mouseClick(tolvi::test::child<QPushButton>(*preview, "importButton"),
                                  Qt::LeftButton);
            else
                preview->reject();
        });
        // Progress answers have their own queue call, so the tests that give none leave the order
        // of the other answers as it is.
        if (whileStoring)
            watcher.queueForProgress(whileStoring);
        // The closing message, when there is one.
        watcher.pressOk();
        // When this returns the whole import is over, so callers can look at the table and at what
        // the watcher has seen straight away.
        action("foreignImportAction")->trigger();
    }

    // The order of these members counts: the constructor writes the settings into `folder` and
    // opens `window` with them. Destruction runs the other way, so the window is gone before its
    // folder.
    DataFolder folder;
    QString settings;
    MainWindow window;
    ModalWatcher watcher;
};

} // namespace

class TestForeignImportWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Without a delay the progress dialog shows even for a short storing, which the cancelling
    // test needs in order to click it. The setting is static and holds for the whole run.
    void initTestCase() { tolvi::WorkProgress::setShowDelay(0); }

    void filesLandAsTheirExpectedReadings_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes"); // empty: the health export's zip
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        // replace() changes the string it is called on, so it works on a copy of the constant. The
        // expected table is the same as for the UTF-8 file: encoding and line ends must make no
        // difference.
        QTest::newRow("wide diary, CP932, CR LF")
            << u"日記.csv"_qs << cp932(QString(kWideDiary).replace(u"\n"_qs, u"\r\n"_qs))
            << kWideDiaryTable << u"5件のデータを取り込みました。\n1行は取り込めませんでした。"_qs;
        QTest::newRow("wide diary, UTF-8")
            << u"日記-utf8.csv"_qs << kWideDiary.toUtf8() << kWideDiaryTable
            << u"5件のデータを取り込みました。\n1行は取り込めませんでした。"_qs;
        // The message counts readings after averaging, 3, and not the file's 5 rows.
        QTest::newRow("US TSV with AM/PM") << u"bp.tsv"_qs << kUsTsv.toUtf8() << kUsTsvTable
                                           << u"3件のデータを取り込みました。"_qs;
        QTest::newRow("Apple Health export.zip") << u"export.zip"_qs << QByteArray() << kHealthTable
                                                 << u"3件のデータを取り込みました。"_qs;
    }
    void filesLandAsTheirExpectedReadings() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, table);
        QFETCH(QString, message);
        Window w;
        const QString path = w.folder.file(fileName);
        if (bytes.isEmpty())
            tolvi::test::writeHealthZip(path, tolvi::test::healthExportXml());
        else
            writeFile(path, bytes);
        // The preview is accepted untouched, so the layout and, for the text files, the encoding
        // and delimiter must come out right from the program's own guesses.
        w.import(path, [](ForeignImportDialog&) { return true; });
        QCOMPARE(w.dump(), table);
        // The closing message is the last dialog of an import, so it is the last one the watcher
        // saw.
        QCOMPARE(w.watcher.seen.last().text, message);

        // One step of the history.
        w.action("undoAction")->trigger();
        // A single undo must take away all the imported readings together and leave the one added
        // by Window.
        QCOMPARE(w.dump(), u"母|2026-12-01|1|120|70|60|\n"_qs);
        w.action("redoAction")->trigger();
        QCOMPARE(w.dump(), table);
    }

    void refusedRowsAreNamedBeforeAnythingIsStored() {
        Window w;
        // Occupies the evening of 12/14 with other values than the file's 128/80 68, so that this
        // reading is refused as a conflict and not for its range.
        tolvi::test::addReadings(w.window.table(), {u"母|2026/12/14|9|150|95|80|"_qs});
        const QString path = w.folder.file(u"日記.csv"_qs);
        writeFile(path, kWideDiary.toUtf8());
        QStringList where;
        QStringList reasons;
        QStringList stored;
        QString counts;
        // This name compiles only with QT_NO_KEYWORDS defined, as Qt otherwise makes it a macro;
        // the class uses Q_SLOTS to match.
        QStringList slots;
        // The preview is read and then cancelled. The texts are carried out by reference and
        // compared after the import, since a failed comparison inside the lambda would leave only
        // the lambda.
        w.import(path, [&](ForeignImportDialog& preview) {
            const auto& refusals = *tolvi::test::child<QTableWidget>(preview, "refusalsTable");
            where = columnTexts(refusals, 0);
            reasons = columnTexts(refusals, 1);
            // Column 2 of both rows comes first, then column 3 of both, so the expected list
            // reads: stored for the conflict, stored for the range error, then the file's values
            // for each. The range error fills neither column.
            stored = columnTexts(refusals, 2) + columnTexts(refusals, 3);
            counts = tolvi::test::child<QLabel>(preview, "countsLabel")->text();
            const auto& rows = *tolvi::test::child<QTableWidget>(preview, "rowsTable");
            slots = columnTexts(rows, 0);
            return false;
        });
        QCOMPARE(where, (QStringList{u"3行目 2026/12/14 夜"_qs, u"5行目 2026/12/16 夜"_qs}));
        QCOMPARE(reasons, (QStringList{u"この時間帯にはすでに別のデータがあります。"_qs,
                                       u"最高血圧 310 は 40〜300 の範囲の外です。"_qs}));
        QCOMPARE(stored, (QStringList{u"150/95 80"_qs, QString(), u"128/80 68"_qs, QString()}));
        // The file holds six readings: two each on 12/14 and 12/16, one each on 12/15 and 12/17.
        // The two refused ones leave four.
        QCOMPARE(counts, u"取り込むデータ: 4件　取り込めない行: 2行"_qs);
        // The first table row has no text in this column, then come the two header rows and the
        // four days. Refused readings are still listed with their day, and times of day left blank
        // in the file are not.
        QCOMPARE(slots, (QStringList{QString(), u"(見出し)"_qs, u"(見出し)"_qs,
                                     u"2026/12/14 朝、2026/12/14 夜"_qs, u"2026/12/15 朝"_qs,
                                     u"2026/12/16 朝、2026/12/16 夜"_qs, u"2026/12/17 夜"_qs}));
        QCOMPARE(w.dump(), u"母|2026-12-01|1|120|70|60|\n母|2026-12-14|9|150|95|80|\n"_qs);
    }

    void theLayoutChosenIsRememberedForTheHeader() {
        Window w;
        const QString path = w.folder.file(u"ambiguous.csv"_qs);
        // 01/02/2026 is a valid day in either order, so the file alone cannot settle whether the
        // month comes first.
        writeFile(path, "date,time,sys,dia\n01/02/2026,7:30,130,80\n");
        w.import(path, [](ForeignImportDialog& preview) {
            // Open until the user says which order the dates are in.
            if (tolvi::test::child<QPushButton>(preview, "importButton")->isEnabled())
                return false;
            // A real key press is used because a combo box signals a choice by the user
            // differently from a change made in code. One step down from the month-first guess is
            // day-first.
            auto* order = tolvi::test::child<QComboBox>(preview, "dateOrderBox");
            order->setFocus();
            QTest::keyClick(order, Qt::Key_Down);
            return true;
        });
        // Read day-first, 01/02 is 1 February, and 7:30 counts as the morning, 1. There is no
        // pulse column, so that field is empty.
        QCOMPARE(w.dump(), u"母|2026-02-01|1|130|80||\n母|2026-12-01|1|120|70|60|\n"_qs);

        // The same path and header line with new values. 03/04 is as open as 01/02 was, so
        // day-first can only come from the choice remembered in the first import.
        writeFile(path, "date,time,sys,dia\n03/04/2026,19:30,131,81\n");
        QString order;
        w.import(path, [&](ForeignImportDialog& preview) {
            order = tolvi::test::child<QComboBox>(preview, "dateOrderBox")->currentText();
            return true;
        });
        QCOMPARE(order, u"日/月/年 (16.12.2026)"_qs);
        // 3 April, not 4 March; 19:30 counts as the evening, 9.
        QVERIFY(w.dump().contains(u"母|2026-04-03|9|131|81||"_qs));
    }

    void theFileIsReadAgainInTheEncodingChosen() {
        Window w;
        const QString path = w.folder.file(u"日記.csv"_qs);
        writeFile(path, cp932(kWideDiary));
        QString asUtf8;
        QString asCp932;
        // The file is CP932. Switching to UTF-8 must show a problem and block the import, and
        // switching back must clear both without choosing the file again. Home and End pick the
        // first and last entries, so the test depends on these two encodings standing at the ends
        // of the list.
        w.import(path, [&](ForeignImportDialog& preview) {
            auto* encoding = tolvi::test::child<QComboBox>(preview, "encodingBox");
            auto* problems = tolvi::test::child<QLabel>(preview, "problemsLabel");
            encoding->setFocus();
            QTest::keyClick(encoding, Qt::Key_Home); // UTF-8
            // Read directly after the key press, so the preview has to decode the file again
            // within the handling of that key.
            asUtf8 = problems->text();
            const bool refused =
                !tolvi::test::child<QPushButton>(preview, "importButton")->isEnabled();
            QTest::keyClick(encoding, Qt::Key_End); // Shift_JIS (CP932)
            asCp932 = problems->text();
            // If the button had stayed enabled under UTF-8, this cancels the import, and the
            // comparison of the table then fails.
            return refused;
        });
        QVERIFY2(asUtf8.contains(u"UTF-8 の文字として読めません"_qs), qPrintable(asUtf8));
        QCOMPARE(asCp932, QString());
        QCOMPARE(w.dump(), kWideDiaryTable);
    }

    void cancellingTheStoringStoresNothing() {
        // With no pause between updates the progress dialog gets its chance to handle the click
        // while the storing is under way. Like the show delay, the setting is static and stays for
        // the tests that follow.
        tolvi::WorkProgress::setUpdateInterval(0);
        Window w;
        QByteArray file = "日付,朝/夜,最高,最低\n";
        // Two readings a day for 3000 days make 6000, enough for the cancel to arrive before the
        // storing ends.
        for (int day = 0; day < 3000; ++day) {
            const QByteArray date = QDate(2020, 1, 1).addDays(day).toString(Qt::ISODate).toLatin1();
            file += date + ",朝,130,80\n" + date + ",夜,125,78\n";
        }
        const QString path = w.folder.file(u"many.csv"_qs);
        writeFile(path, file);
        w.import(
            path, [](ForeignImportDialog&) { return true; },
            [](QWidget* progress) {
                auto* dialog = qobject_cast<QProgressDialog*>(progress);
                QVERIFY(dialog);
                // A progress dialog has a single button, the one that cancels, so it is found by
                // type without a name.
                QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
            });
        QCOMPARE(w.watcher.seen.last().text, u"取り込みを中止しました。何も記録していません。"_qs);
        QCOMPARE(w.dump(), u"母|2026-12-01|1|120|70|60|\n"_qs);
        // A cancelled import must add no step to the history either. The reading from Window was
        // written directly to the table and made none, so there is nothing to undo.
        QVERIFY(!w.action("undoAction")->isEnabled());
    }

    void fhirExportWritesTheChosenPersonsReadings() {
        Window w;
        // A second person, whose reading must not be in the exported file: the message says 1 and
        // not 2.
        tolvi::test::addReadings(w.window.table(), {u"父|2026/12/02|9|140|90|70|"_qs});
        // The name is given without an extension; the export has to add .json, which is the path
        // opened below.
        const QString path = w.folder.file(u"母"_qs);
        // The export asks for the person first and the file second, the reverse of the import's
        // order, so the answers are queued that way round. The person selected in the window must
        // already be chosen.
        w.watcher.queue([](QWidget* choice) {
            auto* person = tolvi::test::child<QComboBox>(*choice, "personBox");
            QCOMPARE(person->currentText(), u"母"_qs);
            static_cast<QDialog*>(choice)->accept();
        });
        w.watcher.queue(chooseFile(path));
        w.watcher.pressOk();
        w.action("fhirExportAction")->trigger();
        QCOMPARE(w.watcher.seen.last().text, u"1件のデータを書き出しました。"_qs);
        QFile file(path + u".json"_qs);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = tolvi::foreign::fhirRows(file.readAll());
        // One header row and one reading.
        QCOMPARE(rows.size(), 2);
        // The first cell is left out of the comparison. The rest are systolic, diastolic, pulse,
        // an empty comment and the person.
        QCOMPARE(rows[1].mid(1), (QStringList{u"120"_qs, u"70"_qs, u"60"_qs, QString(), u"母"_qs}));
    }
};

// This test shows widgets and needs a QApplication, unlike the tests of this folder that run
// without a GUI.
QTEST_MAIN(TestForeignImportWindow)
#include "test_foreign_import_window.moc"
