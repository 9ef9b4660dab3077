#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QProgressDialog;
class QWidget;

namespace tolvi {

// The progress dialog of a long piece of work that runs on the window's thread. Nothing is
// shown for short work; once the work has run for showDelay(), a dialog tells how far it has
// come, the window behind it is repainted between the work's steps, and its Cancel button
// (when the work can stop) asks the work to stop. The dialog closes with this object.
class WorkProgress {
public:
    // label(done, total) gives the dialog's text; a total of 0 means the total is not known.
    using Label = std::function<QString(qint64 done, qint64 total)>;

    WorkProgress(QWidget* window, QString title, Label label, bool canCancel);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // The handler to give the work: done of total, false to ask it to stop. The same type as
    // the store's ProgressHandler, which this library of widgets does not depend on.
    using Handler = std::function<bool(qint64 done, qint64 total)>;
    Handler handler();

    // Half a second unless set (tests set 0).
    static int showDelay();
    static void setShowDelay(int milliseconds);
    // The dialog and the window are repainted, and Cancel looked at, at most this often
    // between the work's steps: every 50 ms unless set (tests set 0, to meet every step).
    static int updateInterval();
    static void setUpdateInterval(int milliseconds);

private:
    bool report(qint64 done, qint64 total);
    void create();
    void keepWidthFor(qint64 done, qint64 total);

    QWidget* window_;
    QString title_;
    Label label_;
    bool canCancel_;
    QElapsedTimer running_;
    QElapsedTimer sinceUpdate_;
    QPointer<QProgressDialog> dialog_;
    QLabel* labelWidget_ = nullptr; // owned by the dialog
    // The widest count the dialog's width was last fitted to, negative for an unknown
    // total; 0 before the first fit.
    qint64 sizedFor_ = 0;
    bool cancelled_ = false;
};

} // namespace tolvi
