/*
 * Stands in for the user in editing tests: it fixes the clock, sends text to widgets as key or
 * input method events, and answers the entry dialog. The dialog answers are callbacks run with the
 * window that opened; any other window is closed, so it does not stay open waiting.
 */
#include "editing_test_support.h"

#include "children.h"
#include "editing/clock.h"
#include "editing/entry_dialog.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace tolvi::test {

ScopedClock::ScopedClock(const QDateTime& now) {
    tolvi::setClock([now] { return now; });
}

ScopedClock::~ScopedClock() {
    // Takes the fixed clock away by handing over an empty function; an outer ScopedClock's time is
    // not brought back.
    tolvi::setClock({});
}

void typeText(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size();) {
        // A character outside the basic plane is two UTF-16 units and must travel in one key
        // event, not as two halves.
        const qsizetype length = text[i].isHighSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length;
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &release);
    }
}

void commitText(QWidget* widget, const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

ModalWatcher::Answer confirmEntry(std::function<void(tolvi::EntryDialog&)> fill) {
    return [fill](QWidget* window) {
        auto* dialog = qobject_cast<tolvi::EntryDialog*>(window);
        if (!dialog) {
            window->close();
            return;
        }
        if (fill)
            fill(*dialog);
        child<QPushButton>(*dialog, "okButton")->click();
    };
}

ModalWatcher::Answer inspectEntry(std::function<void(tolvi::EntryDialog&)> inspect) {
    return [inspect](QWidget* window) {
        if (auto* dialog = qobject_cast<tolvi::EntryDialog*>(window)) {
            inspect(*dialog);
            child<QPushButton>(*dialog, "cancelButton")->click();
        } else {
            window->close();
        }
    };
}

} // namespace tolvi::test
