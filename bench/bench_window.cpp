// The real main window on Qt's offscreen platform, for scripts/bench:
//   bench_window startup SETTINGS   starts as the program does and ends once the window,
//                                   its grid and its chart are painted
//   bench_window show SETTINGS      then, once the table's check has ended, shows the first
//                                   person again as the user does (the Down key in a list
//                                   without a current person) until grid and chart are
//                                   painted; prints the median of fifteen, in ms
//   bench_window memory SETTINGS    starts, waits for the check, switches to the second
//                                   person, closes the window; prints the peak resident size
//                                   in kilobytes
#include "app/application.h"
#include "app/windows.h"

#include <QAbstractItemView>
#include <QAction>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <sys/resource.h>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "bench_window: %s\n", what);
    std::exit(1);
}

// Notes when the grid's and the chart's viewports have painted since the last reset.
class PaintWatch final : public QObject {
public:
    PaintWatch(QWidget* grid, QWidget* chart)
        : grid_(grid)
        , chart_(chart) {
        qApp->installEventFilter(this);
    }

    void reset() { gridPainted_ = chartPainted_ = false; }

    // Lets the event loop run until both were painted.
    void waitForBoth() {
        QElapsedTimer limit;
        limit.start();
        while (!(gridPainted_ && chartPainted_)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (limit.elapsed() > 60'000)
                fail("the window was not painted within a minute");
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            gridPainted_ = gridPainted_ || watched == grid_;
            chartPainted_ = chartPainted_ || watched == chart_;
        }
        return false;
    }

private:
    QWidget* grid_;
    QWidget* chart_;
    bool gridPainted_ = false;
    bool chartPainted_ = false;
};

QMainWindow* mainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            return window;
    }
    fail("no main window");
}

void press(QWidget* widget, Qt::Key key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
    QApplication::sendEvent(widget, &up);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "startup") != 0 && std::strcmp(argv[1], "show") != 0 &&
                      std::strcmp(argv[1], "memory") != 0)) {
        std::fprintf(stderr, "usage: bench_window startup|show|memory SETTINGS\n");
        return 2;
    }
    const std::string mode = argv[1];
    tolvi::TolviApplication app(argc, argv);
    try {
        tolvi::Windows windows = tolvi::createWindows(QString::fromLocal8Bit(argv[2]));
        QMainWindow* window = mainWindow();
        auto* list = window->findChild<QListWidget*>();
        auto* grid = window->findChild<QTableView*>();
        auto* chart = window->findChild<QGraphicsView*>();
        if (list == nullptr || grid == nullptr || chart == nullptr)
            fail("the main window lacks its list, grid or chart");
        if (list->count() < 2 && mode == "memory")
            fail("the table holds fewer than two persons");
        PaintWatch painted(grid->viewport(), chart->viewport());
        window->show();
        painted.waitForBoth();
        if (mode == "startup")
            return 0;

        // A large table's damage check runs once after the first paint; the shows are timed
        // after its verdict (the commands that write come on), as a user switches persons.
        auto* addPerson = window->findChild<QAction*>(QStringLiteral("addPersonAction"));
        if (addPerson == nullptr)
            fail("the main window lacks its add-person command");
        QElapsedTimer checking;
        checking.start();
        while (!addPerson->isEnabled()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (checking.elapsed() > 60'000)
                fail("the table's check gave no verdict within a minute");
        }

        if (mode == "show") {
            std::vector<double> times;
            // A show takes milliseconds and the machine's speed wanders from one second to
            // the next: the median of many stays put.
            for (int i = 0; i < 15; ++i) {
                {
                    const QSignalBlocker blocker(list);
                    list->setCurrentRow(-1);
                }
                QCoreApplication::processEvents();
                painted.reset();
                QElapsedTimer timer;
                timer.start();
                press(list, Qt::Key_Down);
                painted.waitForBoth();
                times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
                if (list->currentRow() != 0)
                    fail("the Down key did not choose the first person");
            }
            std::printf("%.1f\n", median(times));
            return 0;
        }

        painted.reset();
        press(list, Qt::Key_Down);
        painted.waitForBoth();
        if (list->currentRow() != 1)
            fail("the Down key did not choose the second person");
        window->close();
        QCoreApplication::processEvents();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%ld\n", usage.ru_maxrss);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_window: %s\n", e.what());
        return 1;
    }
}
