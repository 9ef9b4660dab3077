#pragma once

#include "modal_watcher.h"

#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;

namespace tolvi {
class EntryDialog;
}

namespace tolvi::test {

// Fixes the editing commands' clock for as long as it lives.
class ScopedClock {
public:
    explicit ScopedClock(const QDateTime& now);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

// Types text into a widget one character at a time, as key presses carrying the character.
void typeText(QWidget* widget, const QString& text);
// Hands text to a widget as an input method's committed text, as a Japanese IME does.
void commitText(QWidget* widget, const QString& text);

// An answer for the entry dialog: `fill` sets its controls, then its OK button is clicked.
ModalWatcher::Answer confirmEntry(std::function<void(tolvi::EntryDialog&)> fill = {});
// An answer for the entry dialog that records what it showed, then cancels.
ModalWatcher::Answer inspectEntry(std::function<void(tolvi::EntryDialog&)> inspect);

} // namespace tolvi::test
