// What a keyboard user meets in the windows: the mnemonics of each window are its own, and
// Tab leads through the import preview's choices, tables and column choosers in the order
// they stand, never caught inside a table.
#include "children.h"
#include "foreign_view/foreign_import_dialog.h"
#include "program_windows.h"
#include "translation/language.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using tolvi::Language;
using tolvi::test::child;

Q_DECLARE_METATYPE(tolvi::Language)

namespace {

// The mnemonic a control's caption gives, or none.
QKeySequence mnemonicOf(const QWidget& control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return QKeySequence::mnemonic(button->text());
    if (const auto* label = qobject_cast<const QLabel*>(&control); label && label->buddy())
        return QKeySequence::mnemonic(label->text());
    return {};
}

// The mnemonics two shown controls of one window share.
QStringList sharedMnemonics(const QWidget& window) {
    QMap<QKeySequence, QString> taken;
    QStringList faults;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const QKeySequence key = mnemonicOf(*control);
        if (key.isEmpty() || control->window() != &window || !control->isVisibleTo(&window))
            continue;
        const QString text = control->property("text").toString();
        if (taken.contains(key))
            faults << u"%1: 「%2」 and 「%3」 share %4"_s.arg(window.windowTitle(), taken[key],
                                                              text, key.toString());
        taken.insert(key, text);
    }
    return faults;
}

// The control of `stops` that holds the focus, or the focus widget itself.
const QWidget* focusStop(const QList<QWidget*>& stops) {
    const QWidget* focus = QApplication::focusWidget();
    if (stops.contains(focus))
        return focus;
    for (const QWidget* stop : stops)
        if (stop == focus || stop->isAncestorOf(focus))
            return stop;
    return focus;
}

QString nameOf(const QWidget* widget) {
    return widget ? QString::fromLatin1(widget->metaObject()->className()) + u' ' +
                        widget->objectName()
                  : u"nothing"_s;
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void languages_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("Japanese") << Language::Japanese;
        QTest::newRow("English") << Language::English;
    }

    void mnemonicsAreUniqueInEachWindow_data() { languages_data(); }
    void mnemonicsAreUniqueInEachWindow() {
        QFETCH(Language, language);
        const tolvi::ProgramTranslations translations(language);
        tolvi::test::ProgramWindows program;
        program.showAll();
        QStringList faults;
        for (const QWidget* window : program.windows())
            faults << sharedMnemonics(*window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Tab from the first chooser visits every control once, the column choosers right after
    // the table they stand in, and comes round to the first again.
    void tabLeadsThroughTheImportPreview() {
        tolvi::test::ProgramWindows program;
        tolvi::foreign::ForeignImportDialog& dialog = *program.foreignImportDialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        QList<QWidget*> stops{
            child<QWidget>(dialog, "encodingBox"), child<QWidget>(dialog, "delimiterBox"),
            child<QWidget>(dialog, "headerRowsBox"), child<QWidget>(dialog, "dateOrderBox"),
            child<QWidget>(dialog, "personBox")};
        const int columns = int(dialog.layout().roles.size());
        QCOMPARE(columns, 8);
        for (int c = 0; c < columns; ++c)
            stops << child<QWidget>(dialog, qPrintable(u"roleBox%1"_s.arg(c)));
        stops << child<QWidget>(dialog, "rowsTable") << child<QWidget>(dialog, "refusalsTable")
              << child<QWidget>(dialog, "importButton");

        stops.front()->setFocus();
        QList<const QWidget*> visited;
        for (int i = 0; i < stops.size() + 2; ++i) {
            visited << focusStop(stops);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // The buttons' Cancel stands between the last stop and the first.
        for (int i = 0; i < stops.size(); ++i)
            QVERIFY2(visited[i] == stops[i], qPrintable(u"stop %1 is %2, not %3"_s.arg(i).arg(
                                                 nameOf(visited[i]), nameOf(stops[i]))));
        QCOMPARE(visited.back(), stops.front());
    }

    // A screen reader names each column's chooser by its column, the chooser and the cell
    // under it alike.
    void columnChoosersNameTheirColumn() {
        tolvi::test::ProgramWindows program;
        tolvi::foreign::ForeignImportDialog& dialog = *program.foreignImportDialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* rows = child<QTableWidget>(dialog, "rowsTable");
        auto* third = child<QComboBox>(dialog, "roleBox2");
        QAccessibleInterface* chooser = QAccessible::queryAccessibleInterface(third);
        QVERIFY(chooser);
        const auto labels = chooser->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front().first->text(QAccessible::Name), u"3列目の項目"_s);
        const QString cell = rows->item(0, 4)->data(Qt::AccessibleTextRole).toString();
        QCOMPARE(cell, u"3列目の項目: "_s + third->currentText());
        // Another choice is heard there too.
        third->setCurrentIndex((third->currentIndex() + 1) % third->count());
        QCOMPARE(rows->item(0, 4)->data(Qt::AccessibleTextRole).toString(),
                 u"3列目の項目: "_s + third->currentText());
    }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
