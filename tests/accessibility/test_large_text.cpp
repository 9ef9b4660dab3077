// Every window at twice the size (QT_SCALE_FACTOR=2) on a 1366×768 screen: it lies within
// the screen, and every button in it can be reached there, whole or by scrolling.
#include "app/main_window.h"
#include "program_windows.h"
#include "translation/language.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

using namespace Qt::StringLiterals;
using tolvi::Language;

Q_DECLARE_METATYPE(tolvi::Language)

namespace {

// What of `widget` shows through its parents up to its window, in the window's coordinates.
QRect shownPart(const QWidget& widget) {
    QRect shown(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
    for (const QWidget* parent = widget.parentWidget(); parent && !parent->isWindow();
         parent = parent->parentWidget())
        shown &= QRect(parent->mapTo(widget.window(), QPoint(0, 0)), parent->size());
    return shown & widget.window()->rect();
}

bool insideScrollArea(const QWidget& widget) {
    for (const QWidget* parent = widget.parentWidget(); parent && !parent->isWindow();
         parent = parent->parentWidget())
        if (qobject_cast<const QScrollArea*>(parent))
            return true;
    return false;
}

// The faults of one shown window: where it or a button in it leaves the screen.
QStringList faultsOf(const QWidget& window) {
    QStringList faults;
    const QRect screen = window.screen()->availableGeometry();
    const QString name = window.objectName().isEmpty()
                             ? QString::fromLatin1(window.metaObject()->className())
                             : window.objectName();
    if (!screen.contains(window.frameGeometry()))
        faults << u"%1 %2x%3 at %4,%5 leaves the screen"_s.arg(name)
                      .arg(window.frameGeometry().width())
                      .arg(window.frameGeometry().height())
                      .arg(window.frameGeometry().x())
                      .arg(window.frameGeometry().y());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->window() != &window ||
            insideScrollArea(*button))
            continue;
        if (shownPart(*button).size() != button->size())
            faults << u"%1: %2 「%3」 is cut"_s.arg(name, button->objectName(), button->text());
    }
    return faults;
}

} // namespace

class TestLargeText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(683, 384));
    }

    void everyWindowFitsTheScreen_data() {
        QTest::addColumn<Language>("language");
        QTest::newRow("Japanese") << Language::Japanese;
        QTest::newRow("English") << Language::English;
    }
    void everyWindowFitsTheScreen() {
        QFETCH(Language, language);
        const tolvi::ProgramTranslations translations(language);
        tolvi::test::ProgramWindows program;
        program.showAll();
        QStringList faults;
        for (QWidget* window : program.windows()) {
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QCoreApplication::processEvents();
            faults << faultsOf(*window);
        }
        // The main window also at its smallest.
        program.mainWindow->resize(1, 1);
        QCoreApplication::processEvents();
        faults << faultsOf(*program.mainWindow);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The file dialogs open within the screen, their buttons whole.
    void fileDialogsFitTheScreen() {
        tolvi::test::ProgramWindows program;
        program.mainWindow->show();
        QStringList faults;
        for (QFileDialog* dialog : program.mainWindow->findChildren<QFileDialog*>()) {
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            dialog->open();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QCoreApplication::processEvents();
            faults << faultsOf(*dialog);
            dialog->reject();
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestLargeText)
#include "test_large_text.moc"
