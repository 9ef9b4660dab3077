#include "work_progress.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressDialog>

namespace tolvi {
namespace {

int delayMilliseconds = 500;
// The dialog and the window behind it are repainted about this often, not at every step.
int updateMilliseconds = 50;
constexpr int kBarSteps = 1000;

// The window's own commands while the work runs: a second command must not start.
void setCommandsEnabled(QWidget* window, bool enabled) {
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        if (main->menuWidget() != nullptr)
            main->menuWidget()->setEnabled(enabled);
        if (main->centralWidget() != nullptr)
            main->centralWidget()->setEnabled(enabled);
    }
}

} // namespace

WorkProgress::WorkProgress(QWidget* window, QString title, Label label, bool canCancel)
    : window_(window)
    , title_(std::move(title))
    , label_(std::move(label))
    , canCancel_(canCancel) {
    running_.start();
}

WorkProgress::~WorkProgress() {
    if (dialog_) {
        setCommandsEnabled(window_, true);
        delete dialog_;
    }
}

int WorkProgress::showDelay() {
    return delayMilliseconds;
}

void WorkProgress::setShowDelay(int milliseconds) {
    delayMilliseconds = milliseconds;
}

int WorkProgress::updateInterval() {
    return updateMilliseconds;
}

void WorkProgress::setUpdateInterval(int milliseconds) {
    updateMilliseconds = milliseconds;
}

ProgressHandler WorkProgress::handler() {
    return [this](qint64 done, qint64 total) {
        return report(done, total);
    };
}

void WorkProgress::create() {
    dialog_ = new QProgressDialog(window_);
    dialog_->setObjectName(QStringLiteral("workProgress"));
    dialog_->setWindowTitle(title_);
    dialog_->setWindowModality(window_ != nullptr && window_->isVisible() ? Qt::WindowModal
                                                                          : Qt::ApplicationModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    if (!canCancel_)
        dialog_->setCancelButton(nullptr);
    else
        dialog_->setCancelButtonText(
            QCoreApplication::translate("tolvi::WorkProgress", "キャンセル"));
    setCommandsEnabled(window_, false);
}

bool WorkProgress::report(qint64 done, qint64 total) {
    if (cancelled_)
        return false;
    if (!dialog_) {
        if (running_.elapsed() < delayMilliseconds)
            return true;
        create();
    } else if (sinceUpdate_.isValid() && sinceUpdate_.elapsed() < updateMilliseconds) {
        return true;
    }
    sinceUpdate_.start();
    dialog_->setLabelText(label_(done, total));
    if (total > 0) {
        dialog_->setRange(0, kBarSteps);
        dialog_->setValue(static_cast<int>(std::min(done, total) * kBarSteps / total));
    } else {
        dialog_->setRange(0, 0); // a bar that only says the work goes on
        dialog_->setValue(0);
    }
    if (!dialog_->isVisible())
        dialog_->show();
    QCoreApplication::processEvents();
    cancelled_ = dialog_ && dialog_->wasCanceled();
    return !cancelled_;
}

} // namespace tolvi
