// What the eye needs to see in the main window: which filter button is down, which control
// has the keyboard, and no popup left behind by a file dialog that closed; and a dialog that
// shows all it holds where the screen has room.
#include "app/main_window.h"
#include "children.h"
#include "plan_view/measurement_week_dialog.h"
#include "program_windows.h"
#include "translation/language.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCompleter>
#include <QFileDialog>
#include <QImage>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using tolvi::test::child;

class TestVisibleState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The filter button that is down takes the highlight colours; the others keep the
    // window's own.
    void pressedFilterButtonStandsOut() {
        tolvi::test::ProgramWindows program;
        tolvi::MainWindow& window = *program.mainWindow;
        window.show();
        const QColor highlight = window.palette().color(QPalette::Highlight);
        for (const char* pressed : {"morningOnlyButton", "eveningOnlyButton", "bothTimesButton"}) {
            QTest::mouseClick(child<QToolButton>(window, pressed), Qt::LeftButton);
            for (const char* name : {"morningOnlyButton", "eveningOnlyButton", "bothTimesButton"}) {
                const QColor colour =
                    child<QToolButton>(window, name)->palette().color(QPalette::Button);
                QCOMPARE(colour == highlight, qstrcmp(name, pressed) == 0);
            }
        }
    }

    // The person list and the chart show a frame while they have the focus.
    void focusIsMarked() {
        tolvi::test::ProgramWindows program;
        tolvi::MainWindow& window = *program.mainWindow;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (const char* name : {"personList", "chart"}) {
            auto* widget = child<QWidget>(window, name);
            window.setFocus();
            QCoreApplication::processEvents();
            const QImage without = widget->grab().toImage();
            widget->setFocus();
            QCoreApplication::processEvents();
            QVERIFY(widget->hasFocus());
            const QImage with = widget->grab().toImage();
            QVERIFY2(with != without, name);
            // The frame runs just inside the view's own, along its edges.
            const QWidget* inside = qobject_cast<QAbstractScrollArea*>(widget)->viewport();
            const QPoint edge =
                inside->mapTo(widget, QPoint(inside->width() / 2, inside->height() - 2));
            QCOMPARE(with.pixelColor(edge), window.palette().color(QPalette::Highlight));
        }
    }

    // A name suggestion shown in a file dialog goes when the dialog closes.
    void fileDialogTakesItsSuggestionsAlong() {
        tolvi::test::ProgramWindows program;
        program.mainWindow->show();
        auto* dialog = child<QFileDialog>(*program.mainWindow, "exportDialog");
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCompleter* completer = dialog->findChild<QCompleter*>();
        QVERIFY(completer != nullptr);
        completer->complete(QRect(0, 0, 100, 20));
        completer->popup()->show();
        QVERIFY(completer->popup()->isVisible());
        dialog->reject();
        QVERIFY(!completer->popup()->isVisible());
    }

    // Where the screen has the room, the measurement week shows all it holds, nothing left to
    // scroll to; a dialog sized by itself would stop at two thirds of the screen's height.
    void measurementWeekShowsItsWholeContents() {
        // In English, whose advice takes the most lines.
        const tolvi::ProgramTranslations translations(tolvi::Language::English);
        tolvi::test::ProgramWindows program;
        QWidget& dialog = *program.measurementWeekDialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCoreApplication::processEvents();
        QVERIFY(dialog.frameGeometry().height() <= dialog.screen()->availableGeometry().height());
        QCOMPARE(child<QScrollArea>(dialog, "contentsArea")->verticalScrollBar()->maximum(), 0);
    }
};

QTEST_MAIN(TestVisibleState)
#include "test_visible_state.moc"
