/*
 * Polls for the active modal window and answers it from a queue, while the test itself is blocked
 * in that window's event loop. The queue and press methods only store callbacks; check() matches
 * the front one to the window it meets, records the window and runs the callback from the event
 * loop. Answers must therefore be queued before the action that opens the window.
 */
#include "modal_watcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace tolvi::test {

ModalWatcher::ModalWatcher() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &ModalWatcher::check);
    timer_.start();
}

void ModalWatcher::queue(Answer answer) {
    answers_.push_back({std::move(answer), false});
}

void ModalWatcher::queueForProgress(Answer answer) {
    answers_.push_back({std::move(answer), true});
}

void ModalWatcher::pressButton(const QString& buttonText) {
    queue([buttonText](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box)
            return closeUnexpected(w);
        // The text is compared exactly, so a mnemonic's "&" must be part of buttonText.
        for (QAbstractButton* b : box->buttons()) {
            if (b->text() == buttonText) {
                b->click();
                return;
            }
        }
        closeUnexpected(w);
    });
}

void ModalWatcher::pressOk() {
    queue([](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->button(QMessageBox::Ok))
            box->button(QMessageBox::Ok)->click();
        else if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->accept();
    });
}

void ModalWatcher::pressCancel() {
    queue([](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->button(QMessageBox::Cancel))
            box->button(QMessageBox::Cancel)->click();
        else
            closeUnexpected(w);
    });
}

QString messageBoxText(QWidget* window) {
    auto* box = qobject_cast<QMessageBox*>(window);
    return box ? box->text() : QString();
}

void ModalWatcher::check() {
    QWidget* w = QApplication::activeModalWidget();
    // answering_ keeps a window from using up a second answer while its first is still on the way.
    if (!w || !w->isVisible() || w == answering_)
        return;
    // The progress dialog of long work goes away by itself; it is answered only when the
    // test asked for that, so a slow machine showing it changes no other test.
    const bool progress = qobject_cast<QProgressDialog*>(w) != nullptr;
    const bool progressAnswerDue = !answers_.empty() && answers_.front().forProgress;
    // A progress dialog with no progress answer at the front is left alone, and another window
    // waits while a progress answer is at the front. With an empty queue, another window goes on
    // to closeUnexpected.
    if (progress != progressAnswerDue)
        return;
    answering_ = w;
    // Recorded before answering, because the answer may destroy the window.
    seen.append(
        {QString::fromLatin1(w->metaObject()->className()), w->windowTitle(), messageBoxText(w)});
    Answer answer =
        answers_.empty() ? Answer(&ModalWatcher::closeUnexpected) : answers_.front().answer;
    if (!answers_.empty())
        answers_.pop_front();
    // Answer from the event loop, not from inside this timer's tick, so that a window the
    // answer opens in turn is met by a later tick.
    QPointer<QWidget> target = w;
    // The window may be gone before this runs; the QPointer is then null and the answer is
    // dropped.
    QTimer::singleShot(0, this, [this, target, answer] {
        if (target) {
            answer(target);
        }
        // A window still open after its answer counts as new at the next tick: it is recorded
        // again and takes the next answer.
        answering_ = nullptr;
    });
}

void ModalWatcher::closeUnexpected(QWidget* window) {
    if (auto* box = qobject_cast<QMessageBox*>(window)) {
        QAbstractButton* b = box->escapeButton();
        if (!b)
            b = box->defaultButton();
        if (b) {
            b->click();
            return;
        }
        if (!box->buttons().isEmpty()) {
            box->buttons().first()->click();
            return;
        }
    }
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
}

} // namespace tolvi::test
