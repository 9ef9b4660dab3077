#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>

class QWidget;

namespace tolvi::test {

// Answers modal windows (message boxes, dialogs run with exec()) as they appear, in the
// order answers were queued, and records every one it met. A modal window met with no
// answer queued is closed: a message box by its escape or default button, a dialog by
// reject(), so a test never hangs on a window it did not expect.
class ModalWatcher final : public QObject {
    Q_OBJECT

public:
    struct Seen {
        QString className;
        QString caption;
        QString text; // a message box's text; empty for other windows
    };
    using Answer = std::function<void(QWidget*)>;

    ModalWatcher();

    void queue(Answer answer);
    // An answer for the progress dialog of long work, which is otherwise left alone. While
    // it is the next answer, other modal windows wait.
    void queueForProgress(Answer answer);
    // Answers for message boxes: press the button with this text, or the given role.
    void pressButton(const QString& buttonText);
    void pressOk();
    void pressCancel();

    QList<Seen> seen;
    int pendingAnswers() const { return static_cast<int>(answers_.size()); }

private:
    void check();
    static void closeUnexpected(QWidget* window);

    QTimer timer_;
    struct Queued {
        Answer answer;
        bool forProgress;
    };
    std::deque<Queued> answers_;
    QPointer<QWidget> answering_;
};

// Text of a message box, or empty.
QString messageBoxText(QWidget* window);

} // namespace tolvi::test
