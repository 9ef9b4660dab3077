/*
 * Keeps windows within their screen's available area by means of an event filter on the
 * application. Each Show event of a fitted window leads to fitOnScreen(), which first shrinks the
 * window to roomOnScreen() and then moves it, counting the frame both times. The filter also hides
 * completer popups when a file dialog hides.
 */
#include "screen_fit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace tolvi {
namespace {

// The frame a window has, or is likely to get: before the window manager frames a window
// its frame is unknown, and a title bar and thin borders stand in.
QSize frameOf(const QWidget& window) {
    // The two geometries differ only by the frame, so the difference is empty until there is one.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    if (!frame.isEmpty())
        return frame;
    const int border = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // A border of 1 and a title of 24 give 2 by 26.
    return {2 * border, title + 2 * border};
}

// Popups and tooltips are windows to isWindow() too, but their type differs, so they keep their
// place.
bool isFittedWindow(const QWidget& widget) {
    if (!widget.isWindow())
        return false;
    const Qt::WindowType type = widget.windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

class WindowsOnScreen final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* window = static_cast<QWidget*>(watched);
            if (isFittedWindow(*window))
                fitOnScreen(*window);
        }
        // A file dialog that closes takes its name completion's popup with it, which would
        // otherwise stay over the window below.
        if (event->type() == QEvent::Hide) {
            if (auto* dialog = qobject_cast<QFileDialog*>(watched))
                for (QCompleter* completer : dialog->findChildren<QCompleter*>())
                    if (completer->popup() != nullptr)
                        completer->popup()->hide();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QSize roomOnScreen(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return screen->availableGeometry().size() - frameOf(window);
}

void fitOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        return;
    const QSize room = roomOnScreen(window);
    // The minimum is applied last and wins: a width of 1000 with room for 800 and a minimum of 900
    // becomes 900.
    const QSize fitted = window.size().boundedTo(room).expandedTo(window.minimumSize());
    if (fitted != window.size())
        window.resize(fitted);
    const QRect available = screen->availableGeometry();
    const QSize frame = frameOf(window);
    // QRect::right() is the last pixel inside, hence the + 1. The inner max keeps the upper bound
    // from falling below the lower, which std::clamp requires; a window wider than the screen
    // starts at its left edge.
    const int x = std::clamp(
        window.frameGeometry().x(), available.left(),
        std::max(available.left(), available.right() + 1 - fitted.width() - frame.width()));
    const int y = std::clamp(
        window.frameGeometry().y(), available.top(),
        std::max(available.top(), available.bottom() + 1 - fitted.height() - frame.height()));
    if (QPoint(x, y) != window.frameGeometry().topLeft())
        window.move(x, y);
}

void keepWindowsOnScreen(QCoreApplication& app) {
    // The application owns the filter; the pointer clears itself when the filter is destroyed.
    static QPointer<WindowsOnScreen> filter;
    if (filter)
        return;
    filter = new WindowsOnScreen(&app);
    app.installEventFilter(filter);
}

} // namespace tolvi
