// The window of a person's medicines and events, opened from the edit menu of the main window
// over a real table file and driven through its buttons and forms as a user would; each
// change is a step the main window's undo takes back while the window is open.
#include "../editing/editing_test_support.h"
#include "app/main_window.h"
#include "children.h"
#include "data_folder.h"
#include "editing/date_picker.h"
#include "editing/entry_dialog.h"
#include "files.h"
#include "modal_watcher.h"
#include "readings.h"
#include "sqlite_shell.h"
#include "store/measurement_table.h"
#include "store/table_files.h"
#include "treatment_view/treatment_dialog.h"
#include "treatment_view/treatment_forms.h"
#include "views/medicine_bands.h"
#include "views/pressure_chart.h"
#include "views/trend_chart.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace Qt::StringLiterals;
using tolvi::MainWindow;
using tolvi::TreatmentDialog;
using tolvi::test::child;
using tolvi::test::ModalWatcher;

namespace {

// The state the tests start from: the main window over a table with two persons, 山田はな子 picked and
// the window of medicines and events open on her, neither person having any yet.
struct Session {
    Session()
        : clock(QDateTime(QDate(2026, 9, 1), QTime(7, 30))) {
        tolvi::ensureTableFiles(folder.path(), tolvi::kDefaultTableName);
        {
            tolvi::MeasurementTable table;
            table.setDatabaseName(folder.path());
            table.setTableName(tolvi::kDefaultTableName);
            table.open();
            // The second person has no medicines or events, which lets a test switch to someone
            // whose lists must be empty.
            tolvi::test::addReadings(table, {u"山田はな子|2026/08/31|1|150|95|70|"_s,
                                             u"山田太郎|2026/08/31|1|130|80|70|"_s});
            tablePath = table.filePath();
        }
        mainWindow = std::make_unique<MainWindow>(folder.writeSettings());
        entry = std::make_unique<tolvi::EntryDialog>();
        mainWindow->attachDialogs(entry.get(), nullptr);
        mainWindow->show();
        // The person is picked before the command is triggered, since the window opens on the
        // person the main window shows.
        pick(u"山田はな子"_s);
        child<QAction>(*mainWindow, "treatmentAction")->trigger();
        // The command returns while the window stays open, so it can be looked up here and the
        // main window's undo remains usable beside it.
        dialog = child<TreatmentDialog>(*mainWindow, "treatmentDialog");
    }
    // Written out so that both windows go while the watcher still exists. Left to the order of the
    // members, the watcher, declared last, would be destroyed first.
    ~Session() {
        entry.reset();
        mainWindow.reset();
    }

    void pick(const QString& name) const {
        auto* list = child<QListWidget>(*mainWindow, "personList");
        // value(0) gives a null pointer when no name matches, so an unknown name leaves the list
        // without a current person instead of reading past an empty result.
        list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
    }
    QPushButton* button(const char* name) const { return child<QPushButton>(*dialog, name); }
    void undo() const { child<QAction>(*mainWindow, "undoAction")->trigger(); }
    void redo() const { child<QAction>(*mainWindow, "redoAction")->trigger(); }

    // The rows of a list as "cell|cell|...".
    QStringList rows(const char* listName) const {
        // A medicine still taken comes out as "アムロジピン|5mg|2026/07/01|服用中", with the end column's
        // word in the last place.
        const auto* tree = child<QTreeWidget>(*dialog, listName);
        QStringList texts;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < tree->columnCount(); ++c)
                cells << tree->topLevelItem(i)->text(c);
            texts << cells.join(u'|');
        }
        return texts;
    }
    // Reads the stored rows through a process of its own, so a step counts only once it is in the
    // file. Here days are written 2026-07-01 and a medicine without an end has an empty last
    // field, unlike in rows().
    QString medicines() const {
        return tolvi::test::sqliteShell(tablePath, u"SELECT * FROM 服薬 ORDER BY 開始日"_s);
    }

    // Declared first and therefore destroyed last, after the windows whose table and settings lie
    // in it.
    tolvi::test::DataFolder folder;
    tolvi::test::ScopedClock clock;
    QString tablePath;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<tolvi::EntryDialog> entry;
    // Belongs to the main window, so it is not deleted here and must not be used once the main
    // window is gone.
    TreatmentDialog* dialog = nullptr;
    // The forms are modal, so a test queues its answer here before the click that opens the form:
    // the click returns only after the form has closed.
    ModalWatcher watcher;
};

// Fills the medicine form and presses its OK.
ModalWatcher::Answer medicine(const QString& drug, const QString& dose, const QDate& start,
                              std::optional<QDate> end = std::nullopt) {
    // The form does not exist yet when this is called, so the filling is returned as a function
    // for the watcher to run on it. The values are captured by copy, because the caller's
    // temporaries are gone by then.
    return [=](QWidget* window) {
        auto* form = qobject_cast<tolvi::MedicationForm*>(window);
        QVERIFY(form);
        child<QLineEdit>(*form, "drugEdit")->setText(drug);
        child<QLineEdit>(*form, "doseEdit")->setText(dose);
        child<tolvi::DatePicker>(*form, "startPicker")->setDate(start);
        // Without an end the box stays as the form set it, and the list then shows the medicine as
        // "服用中".
        if (end) {
            child<QCheckBox>(*form, "endedCheck")->setChecked(true);
            child<tolvi::DatePicker>(*form, "endPicker")->setDate(*end);
        }
        form->accept();
    };
}

} // namespace

// Each test makes its own Session, so none depends on the medicines, events or undo steps of
// another.
class TestTreatmentDialog final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The edit menu names the window with a mnemonic of its own.
    void menuItemHasItsOwnMnemonic() {
        Session s;
        const auto* menu = child<QMenu>(*s.mainWindow, "editMenu");
        QSet<QChar> mnemonics;
        for (const QAction* action : menu->actions()) {
            const qsizetype at = action->text().indexOf(u'&');
            // Separators and items without a "&" have no letter to compare. The letter is raised
            // to upper case below, so "&t" and "&T" would count as the same.
            if (at < 0 || action->isSeparator())
                continue;
            const QChar key = action->text().at(at + 1).toUpper();
            QVERIFY2(!mnemonics.contains(key), qPrintable(action->text()));
            mnemonics.insert(key);
        }
        QCOMPARE(child<QAction>(*s.mainWindow, "treatmentAction")->text(),
                 u"服薬と出来事(&T)..."_s);
        QVERIFY(s.dialog->isVisible());
        QVERIFY(child<QLabel>(*s.dialog, "personLabel")->text().contains(u"山田はな子"_s));
    }

    // A medicine added, ended, given a new dose and removed through the buttons; each is one
    // step that the main window's undo takes back while the window is open, and the window
    // shows the table as it then is.
    void medicinesThroughTheButtons() {
        Session s;
        QVERIFY(s.rows("medicationList").isEmpty());
        QVERIFY(!s.button("endMedicationButton")->isEnabled());

        // The blanks around the name are there on purpose: the list and the table below show it
        // without them.
        s.watcher.queue(medicine(u" アムロジピン "_s, u"5mg 朝1回"_s, QDate(2026, 7, 1)));
        s.button("addMedicationButton")->click();
        QCOMPARE(s.rows("medicationList"),
                 QStringList{u"アムロジピン|5mg 朝1回|2026/07/01|服用中"_s});
        QCOMPARE(s.medicines(), u"山田はな子|アムロジピン|5mg 朝1回|2026-07-01|\n"_s);
        QCOMPARE(child<QAction>(*s.mainWindow, "undoAction")->text(),
                 u"元に戻す(&U): 山田はな子 アムロジピン の追加"_s);

        // The undo is checked in the window and in the file, because either could be left behind
        // by the other.
        s.undo();
        QVERIFY(s.rows("medicationList").isEmpty());
        QCOMPARE(s.medicines(), QString());
        s.redo();
        QCOMPARE(s.rows("medicationList").size(), 1);

        s.watcher.queue([](QWidget* window) {
            auto* form = qobject_cast<tolvi::DoseForm*>(window);
            QVERIFY(form);
            child<QLineEdit>(*form, "doseEdit")->setText(u"10mg 朝1回"_s);
            child<tolvi::DatePicker>(*form, "firstDayPicker")->setDate(QDate(2026, 8, 15));
            form->accept();
        });
        // A new dose splits the medicine in two: with 2026/08/15 as its first day, the 5mg row
        // ends the day before, 2026/08/14, and a 10mg row without an end begins.
        s.button("doseButton")->click();
        QCOMPARE(s.rows("medicationList"),
                 (QStringList{u"アムロジピン|5mg 朝1回|2026/07/01|2026/08/14"_s,
                              u"アムロジピン|10mg 朝1回|2026/08/15|服用中"_s}));

        // There are two rows now, and the 10mg one is chosen because it is the one still being
        // taken.
        child<QTreeWidget>(*s.dialog, "medicationList")
            ->setCurrentItem(child<QTreeWidget>(*s.dialog, "medicationList")->topLevelItem(1));
        // The form offers the day of the session's clock. It is accepted unchanged, so the same
        // day must appear as the end in the row below.
        s.watcher.queue([](QWidget* window) {
            auto* form = qobject_cast<tolvi::EndForm*>(window);
            QVERIFY(form);
            QCOMPARE(child<tolvi::DatePicker>(*form, "endPicker")->date(), QDate(2026, 9, 1));
            form->accept();
        });
        s.button("endMedicationButton")->click();
        QCOMPARE(s.rows("medicationList").value(1),
                 u"アムロジピン|10mg 朝1回|2026/08/15|2026/09/01"_s);
        // The chosen medicine now has an end, so it cannot be ended a second time.
        QVERIFY(!s.button("endMedicationButton")->isEnabled());

        // The button is looked up by its text with the mnemonic's "&". The question is expected to
        // name dose and first day, as the name alone would fit both rows.
        s.watcher.pressButton(u"&Yes"_s);
        s.button("removeMedicationButton")->click();
        QCOMPARE(s.rows("medicationList").size(), 1);
        QVERIFY2(s.watcher.seen.last().text.contains(u"10mg 朝1回 (2026/08/15から)"_s),
                 qPrintable(s.watcher.seen.last().text));

        // Back through every step to the empty list, and forward again.
        for (int step = 0; step < 4; ++step)
            s.undo();
        // Four steps lead back to the start: added, new dose, ended, removed. The new dose changed
        // two rows and still counts as one step.
        QVERIFY(s.rows("medicationList").isEmpty());
        for (int step = 0; step < 4; ++step)
            s.redo();
        // The last step done again is the removal, so only the 5mg row is left, with the end the
        // new dose gave it.
        QCOMPARE(s.rows("medicationList"),
                 QStringList{u"アムロジピン|5mg 朝1回|2026/07/01|2026/08/14"_s});
    }

    // What the forms refuse stays in the form with its reason; nothing is stored.
    void formsRefuseWhatCannotBeStored() {
        Session s;
        // One answer makes both faulty attempts on the same open form, since a refused accept()
        // leaves it open. It has to end with reject(), or the click that opened the form would not
        // return.
        s.watcher.queue([](QWidget* window) {
            auto* form = qobject_cast<tolvi::MedicationForm*>(window);
            QVERIFY(form);
            form->accept(); // no drug typed
            QVERIFY(form->isVisible());
            QCOMPARE(child<QLabel>(*form, "problemLabel")->text(),
                     u"薬の名前を入力してください。"_s);
            child<QLineEdit>(*form, "drugEdit")->setText(u"アムロジピン"_s);
            child<QCheckBox>(*form, "endedCheck")->setChecked(true);
            // The start was not touched and is the clock's 2026/09/01, so this end lies one day
            // before it.
            child<tolvi::DatePicker>(*form, "endPicker")->setDate(QDate(2026, 8, 31));
            form->accept(); // an end before the start (today)
            QVERIFY(form->isVisible());
            QCOMPARE(child<QLabel>(*form, "problemLabel")->text(),
                     u"終了日を開始日より前にはできません。"_s);
            form->reject();
        });
        s.button("addMedicationButton")->click();
        // Shows that the queued function was run. Without this the checks inside it could be
        // skipped unnoticed.
        QCOMPARE(s.watcher.pendingAnswers(), 0);
        QCOMPARE(s.medicines(), QString());

        // The same drug started on the same day again: the table's refusal is shown.
        s.watcher.queue(medicine(u"アムロジピン"_s, u"5mg"_s, QDate(2026, 7, 1)));
        s.button("addMedicationButton")->click();
        // The dose differs, but person, drug and first day are the same, which is enough for the
        // refusal. The form itself accepts the entry, and the refusal appears as a further modal
        // window, the last one the watcher saw.
        s.watcher.queue(medicine(u"アムロジピン"_s, u"10mg"_s, QDate(2026, 7, 1)));
        s.button("addMedicationButton")->click();
        QVERIFY2(s.watcher.seen.last().text.contains(u"同じ薬を同じ日に始めた"_s),
                 qPrintable(s.watcher.seen.last().text));
        QCOMPARE(s.rows("medicationList").size(), 1);
    }

    // 表示 → グラフに服薬を表示 is off until chosen, then draws the person's medicines on the
    // main window's chart, follows an undo, and is kept in the settings file.
    void chartBandsFollowTheMenuItemAndTheHistory() {
        Session s;
        s.watcher.queue(medicine(u"アムロジピン"_s, u"5mg"_s, QDate(2026, 7, 1)));
        s.button("addMedicationButton")->click();
        auto* item = child<QAction>(*s.mainWindow, "medicineBandsAction");
        QCOMPARE(item->text(), u"グラフに服薬を表示(&K)"_s);
        QVERIFY(item->isCheckable() && !item->isChecked());
        // Asks the chart anew at each call, so it counts the bands as they are after the latest
        // step.
        const auto bands = [&s] {
            return child<tolvi::TrendChart>(*s.mainWindow, "chart")
                ->pressureChart()
                ->medicineBands()
                .spans()
                .size();
        };
        // The medicine is already stored, so the 0 comes from the menu item being off.
        QCOMPARE(bands(), std::size_t(0));

        item->trigger();
        QCOMPARE(bands(), std::size_t(1));
        s.undo();
        QCOMPARE(bands(), std::size_t(0));
        s.redo();
        QCOMPARE(bands(), std::size_t(1));
        // The other person takes no medicines, so the bands must go although the item stays
        // checked.
        s.pick(u"山田太郎"_s);
        QCOMPARE(bands(), std::size_t(0));

        // The window is closed before the settings file is read, so that the choice has been
        // written by then.
        s.mainWindow->close();
        QVERIFY(tolvi::test::fileBytes(s.folder.file(u"tolvi.ini"_s)).contains("MedicineBands=1"));
        // At the next start, on the first person in the list.
        MainWindow again(s.folder.file(u"tolvi.ini"_s));
        QVERIFY(child<QAction>(again, "medicineBandsAction")->isChecked());
        QCOMPARE(child<tolvi::TrendChart>(again, "chart")
                     ->pressureChart()
                     ->medicineBands()
                     .spans()
                     .size(),
                 std::size_t(1));
    }

    // Deleting the person says that their medicines go too; undo brings them back into the
    // window.
    void personDeletionTakesTheMedicines() {
        Session s;
        s.watcher.queue(medicine(u"アムロジピン"_s, u"5mg"_s, QDate(2026, 7, 1)));
        s.button("addMedicationButton")->click();
        // Answers the question about deleting the person, whose last line is checked below: one
        // medicine and no events go too.
        s.watcher.pressOk();
        child<QAction>(*s.mainWindow, "deletePersonAction")->trigger();
        QVERIFY2(s.watcher.seen.last().text.endsWith(u"\n服薬1件と出来事0件も削除します。"_s),
                 qPrintable(s.watcher.seen.last().text));
        QCOMPARE(s.medicines(), QString());
        s.undo();
        // The person is picked again, so the check does not depend on whom the main window shows
        // after the undo.
        s.pick(u"山田はな子"_s);
        QCOMPARE(s.rows("medicationList"), QStringList{u"アムロジピン|5mg|2026/07/01|服用中"_s});
    }

    // A rename carries the medicines to the new name, and the window follows it there.
    void renameIsFollowed() {
        Session s;
        s.watcher.queue(medicine(u"アムロジピン"_s, u"5mg"_s, QDate(2026, 7, 1)));
        s.button("addMedicationButton")->click();
        s.watcher.queue([](QWidget* window) {
            // Looked up with findChild() and checked, since the rename window is reached without
            // naming its type.
            auto* edit = window->findChild<QLineEdit*>(u"nameEdit"_s);
            QVERIFY(edit);
            edit->setText(u"山田花子"_s);
            child<QPushButton>(*window, "okButton")->click();
        });
        child<QAction>(*s.mainWindow, "renamePersonAction")->trigger();
        // Nobody is picked after the rename: the window must move to the new name by itself.
        QVERIFY2(s.dialog->windowTitle().endsWith(u"山田花子"_s),
                 qPrintable(s.dialog->windowTitle()));
        QCOMPARE(s.rows("medicationList"), QStringList{u"アムロジピン|5mg|2026/07/01|服用中"_s});
        QCOMPARE(s.medicines(), u"山田花子|アムロジピン|5mg|2026-07-01|\n"_s);
        // One undo takes back the name together with the medicines stored under it.
        s.undo();
        QVERIFY(s.dialog->windowTitle().endsWith(u"山田はな子"_s));
        QCOMPARE(s.rows("medicationList").size(), 1);
    }

    // Events added, changed and removed; the window follows the person the main window
    // shows.
    void eventsAndThePersonShown() {
        Session s;
        s.watcher.queue([](QWidget* window) {
            auto* form = qobject_cast<tolvi::EventForm*>(window);
            QVERIFY(form);
            // A new event starts on the clock's day, which is left as it is and shows up in the
            // row below.
            QCOMPARE(child<tolvi::DatePicker>(*form, "dayPicker")->date(), QDate(2026, 9, 1));
            child<QLineEdit>(*form, "textEdit")->setText(u"受診"_s);
            form->accept();
        });
        s.button("addEventButton")->click();
        QCOMPARE(s.rows("eventList"), QStringList{u"2026/09/01|受診"_s});

        s.watcher.queue([](QWidget* window) {
            auto* form = qobject_cast<tolvi::EventForm*>(window);
            QVERIFY(form);
            // The form opens with the stored text, which shows that it works on the existing event
            // and not on a new one.
            QCOMPARE(child<QLineEdit>(*form, "textEdit")->text(), u"受診"_s);
            child<QLineEdit>(*form, "textEdit")->setText(u"減塩を始めた"_s);
            form->accept();
        });
        s.button("changeEventButton")->click();
        QCOMPARE(s.rows("eventList"), QStringList{u"2026/09/01|減塩を始めた"_s});
        // One row in the file: the new text has replaced the old event instead of being added
        // beside it.
        QCOMPARE(tolvi::test::sqliteShell(s.tablePath, u"SELECT * FROM 出来事"_s),
                 u"山田はな子|2026-09-01|減塩を始めた\n"_s);

        // Switching the person empties the list without deleting anything: the event is there to
        // be removed once 山田はな子 is picked again.
        s.pick(u"山田太郎"_s);
        QVERIFY(s.rows("eventList").isEmpty());
        QVERIFY(s.dialog->windowTitle().contains(u"山田太郎"_s));
        s.pick(u"山田はな子"_s);
        s.watcher.pressButton(u"&Yes"_s);
        s.button("removeEventButton")->click();
        QVERIFY(s.rows("eventList").isEmpty());
        // The event comes back with its changed text, so the undo reverses the removal and leaves
        // the earlier change in place.
        s.undo();
        QCOMPARE(s.rows("eventList"), QStringList{u"2026/09/01|減塩を始めた"_s});
    }
};

QTEST_MAIN(TestTreatmentDialog)
#include "test_treatment_dialog.moc"
