#include "work_progress.h"

#include "fitted_geometry.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressDialog>
#include <algorithm>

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

// The widest count the dialog is sized for: one digit more than the total (an estimate the
// work may pass), every digit an 8, among the widest digits of most fonts.
qint64 widestCount(qint64 total) {
    qint64 widest = 8;
    for (qint64 rest = total; rest > 0; rest /= 10)
        widest = widest * 10 + 8;
    return widest;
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

WorkProgress::Handler WorkProgress::handler() {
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
    labelWidget_ = new QLabel(dialog_);
    labelWidget_->setObjectName(QStringLiteral("workProgressLabel"));
    labelWidget_->setAlignment(Qt::AlignCenter);
    dialog_->setLabel(labelWidget_);
    if (!canCancel_)
        dialog_->setCancelButton(nullptr);
    else
        dialog_->setCancelButtonText(
            QCoreApplication::translate("tolvi::WorkProgress", "キャンセル"));
    setCommandsEnabled(window_, false);
}

// The dialog takes the width of the widest text the work can show at once, so that it keeps
// its width as the numbers grow; it may grow again when the total changes, never shrink.
void WorkProgress::keepWidthFor(qint64 done, qint64 total) {
    const qint64 widest = widestCount(std::max(done, total));
    sizedFor_ = total > 0 ? widest : -widest;
    const int width =
        widestLine(labelWidget_->fontMetrics(), label_(widest, total > 0 ? widest : 0));
    labelWidget_->setMinimumWidth(std::max(labelWidget_->minimumWidth(), width));
    dialog_->resize(dialog_->sizeHint().expandedTo(dialog_->size()));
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
    // An estimated total changes with nearly every report; the width changes only with its
    // number of digits.
    const qint64 widest = widestCount(std::max(done, total));
    if (sizedFor_ != (total > 0 ? widest : -widest))
        keepWidthFor(done, total);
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
