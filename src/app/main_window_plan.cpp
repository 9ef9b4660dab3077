// MainWindow's measurement week: the dialog that plans it, its progress above the chart, the
// reminders it sends and the tray the program can keep running in.
#include "main_window_plan.h"

#include "application.h"
#include "commands/change_notifier.h"
#include "commands/plan_command.h"
#include "commands/table_commands.h"
#include "editing/entry_dialog.h"
#include "evaluation_view/evaluation_window.h"
#include "main_window.h"
#include "notifications/desktop_notifications.h"
#include "plan/autostart.h"
#include "plan/clock.h"
#include "plan/measuring_advice.h"
#include "plan/plan_progress.h"
#include "plan/planned_period.h"
#include "plan/reminders.h"
#include "plan_view/measurement_week_dialog.h"
#include "settings.h"
#include "store/store_error.h"
#include "ui/captions.h"
#include "ui/message_box.h"
#include "ui/named.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace tolvi {

namespace {

// Beside the settings file, so that every setup (a portable one too) keeps its own.
QString sentRemindersPath(const QString& settingsPath) {
    return QFileInfo(settingsPath).absolutePath() + QStringLiteral("/tolvi-reminders-sent.txt");
}

QString adviceText() {
    return morningAdvice() + u'\n' + eveningAdvice() + u'\n' + adviceForBoth() + u'\n' +
           methodsText() + u'\n' + adviceSource();
}

} // namespace

void MainWindow::setUpMeasurementWeek() {
    plan_ = std::make_unique<PlanState>();
    try {
        plan_->settings = readReminderSettings(settingsPath_);
    } catch (const std::exception& e) {
        // The start-up has said already that the settings file cannot be read.
        qWarning("%s", e.what());
    }
    plan_->strip = named(new QLabel(chartPanel_), "planStrip");
    plan_->strip->setWordWrap(true);
    plan_->strip->setContentsMargins(4, 2, 4, 2);
    plan_->strip->setToolTip(adviceText());
    plan_->strip->hide();
    static_cast<QVBoxLayout*>(chartPanel_->layout())->insertWidget(0, plan_->strip);

    const auto follow = [this] {
        runHandler([this] { showPlanProgress(); });
    };
    // After the window's own views: the person shown is settled by then.
    connect(&notifier_, &ChangeNotifier::tableChanged, this, follow);
    connect(&Clock::program(), &Clock::moved, this, follow);

    plan_->notifications = std::make_unique<DesktopNotifications>();
    connect(plan_->notifications.get(), &DesktopNotifications::actionInvoked, this,
            [this](uint id, const QString& key) {
                runHandler([this, id, key] { reminderActionChosen(id, key); });
            });
    plan_->reminders = std::make_unique<ReminderService>(
        table_, plan_->settings.times, sentRemindersPath(settingsPath_),
        [this](const Reminder& reminder) { sendReminder(reminder); });
    connect(plan_->reminders.get(), &ReminderService::failed, this,
            [this](const QString& failure) { plan_->failure = failure; });
    connect(plan_->reminders.get(), &ReminderService::checked, this, follow);
    // After the start-up's own work, so that the first check reads the table once it is open.
    QTimer::singleShot(0, this, [this] { runHandler([this] { plan_->reminders->start(); }); });
    if (plan_->settings.closeToTray)
        showTrayIcon();
}

std::optional<evaluation::Period> MainWindow::planPeriodOf(const QString& name) const {
    const std::optional<PlannedPeriod> planned =
        plannedPeriodOf(table_, name, Clock::program().now(), plan_->settings.times);
    if (!planned)
        return std::nullopt;
    return planned->period;
}

QString MainWindow::planNoteOf(const QString& name, const evaluation::Period& period) const {
    const std::optional<PlannedPeriod> planned =
        plannedPeriodOf(table_, name, Clock::program().now(), plan_->settings.times);
    if (!planned || planned->period != period)
        return {};
    return planned->note;
}

void MainWindow::presetEvaluationPeriod(EvaluationWindow& window) {
    connect(&window, &EvaluationWindow::measurementWeekAsked, this,
            [this] { runHandler([this] { planMeasurementWeek(); }); });
    window.setPresetPeriod(
        [this](const QString& name) -> std::optional<EvaluationWindow::PresetPeriod> {
            const std::optional<evaluation::Period> period = planPeriodOf(name);
            if (!period)
                return std::nullopt;
            return EvaluationWindow::PresetPeriod{*period, planNoteOf(name, *period)};
        });
}

void MainWindow::planMeasurementWeek() {
    if (currentName_.isEmpty())
        return;
    const QString name = currentName_;
    const std::optional<MeasurementPlan> before = measurementPlanOf(table_, name);
    if (!plan_->dialog)
        plan_->dialog = named(new MeasurementWeekDialog(this), "measurementWeekDialog");
    MeasurementWeekDialog& dialog = *plan_->dialog;
    dialog.setPlan(name, before, Clock::program().today(), plan_->settings.times);
    dialog.setTrayChoices(QSystemTrayIcon::isSystemTrayAvailable(), plan_->settings.closeToTray,
                          hasAutostartEntry());
    if (dialog.exec() != QDialog::Accepted)
        return;
    applyTrayChoices(dialog.closeToTray(), dialog.startWithSession());
    std::optional<MeasurementPlan> after;
    if (dialog.choice() == MeasurementWeekDialog::Choice::Set)
        after = dialog.plan();
    try {
        commands_->run(std::make_unique<PlanCommand>(name, before, after));
    } catch (const ChangedElsewhereError& e) {
        showMessageBox(this, errorCaption(), QString::fromUtf8(e.what()));
        showPlanProgress();
        return;
    }
    // A week set now may ask for today's slot at once.
    plan_->reminders->check();
}

void MainWindow::applyTrayChoices(bool closeToTray, bool startWithSession) {
    if (closeToTray != plan_->settings.closeToTray) {
        try {
            writeCloseToTray(settingsPath_, closeToTray);
        } catch (const std::exception& e) {
            showMessageBox(this, errorCaption(), QString::fromUtf8(e.what()));
        }
        plan_->settings.closeToTray = closeToTray;
        if (closeToTray)
            showTrayIcon();
    }
    if (startWithSession == hasAutostartEntry())
        return;
    try {
        if (startWithSession)
            writeAutostartEntry(QCoreApplication::applicationFilePath(),
                                autostartArguments(settingsPath_));
        else
            removeAutostartEntry();
    } catch (const std::exception& e) {
        showMessageBox(this, errorCaption(), QString::fromUtf8(e.what()));
    }
}

QStringList MainWindow::autostartArguments(const QString& settingsPath) {
    QStringList arguments{QStringLiteral("--tray")};
    // The user's own settings file is found without being named.
    if (settingsPath != userSettingsFilePath())
        arguments.append(QFileInfo(settingsPath).absoluteFilePath());
    return arguments;
}

void MainWindow::closeAnsweredReminders() {
    for (auto it = plan_->sent.begin(); it != plan_->sent.end();) {
        const Reminder& reminder = it.value();
        if (!slotHoldsReading(table_.readingsNewestFirst(reminder.name), reminder.day,
                              reminder.slot)) {
            ++it;
            continue;
        }
        const uint id = it.key();
        it = plan_->sent.erase(it);
        try {
            plan_->notifications->close(id);
        } catch (const NotificationError& e) {
            // It stays on the screen until the user closes it; nothing else is lost.
            qWarning("%s", e.what());
        }
    }
}

void MainWindow::showPlanProgress() {
    if (!plan_)
        return;
    // A reminder the slot's reading has answered leaves the screen.
    if (table_.isOpen())
        closeAnsweredReminders();
    QStringList lines;
    if (table_.isOpen()) {
        const QDateTime now = Clock::program().now();
        std::vector<MeasurementPlan> plans = measurementPlans(table_);
        // The person shown first, named only when others' weeks run too.
        std::stable_partition(plans.begin(), plans.end(), [this](const MeasurementPlan& plan) {
            return plan.name == currentName_;
        });
        for (const MeasurementPlan& plan : plans) {
            if (!planShownOn(plan, now.date()))
                continue;
            const std::vector<Measurement> readings = table_.readingsNewestFirst(plan.name);
            // Gone from the list (deleted, or renamed): no longer followed, as for reminders.
            if (readings.empty())
                continue;
            const QString text =
                progressText(planProgress(plan, readings, now, plan_->settings.times));
            lines.append(plan.name == currentName_ ? text : tr("%1: %2").arg(plan.name, text));
        }
    }
    if (!lines.isEmpty() && !plan_->failure.isEmpty())
        lines.append(plan_->failure);
    plan_->strip->setText(lines.join(u'\n'));
    plan_->strip->setVisible(!lines.isEmpty());
}

void MainWindow::sendReminder(const Reminder& reminder) {
    const uint id = plan_->notifications->notify(
        reminderTitle(reminder), reminderText(reminder),
        {QStringLiteral("default"), tr("記録する"), QStringLiteral("enter"), tr("記録する")});
    plan_->sent.insert(id, reminder);
    plan_->failure.clear();
}

void MainWindow::reminderActionChosen(uint id, const QString& key) {
    // Another program's notification, or one of ours the user only closed.
    if (!plan_->sent.contains(id) || (key != u"default" && key != u"enter"))
        return;
    const Reminder reminder = plan_->sent.take(id);
    enterPlannedReading(reminder.name, reminder.day, reminder.slot);
}

void MainWindow::enterPlannedReading(const QString& name, const QDate& day, TimeOfDay slot) {
    showFromTray();
    if (!entryDialog_ || entryDialog_->isVisible() || !addReadingAction_->isEnabled())
        return;
    // The person is shown first, as if chosen in the list.
    if (name != currentName_ && table_.distinctNames().contains(name)) {
        currentName_ = name;
        reselectCurrentPerson(false);
        showChosenReadings();
    }
    EntryDialog& dialog = *entryDialog_;
    dialog.setWindowTitle(tr("データ追加"));
    dialog.presetNewReading(
        name, QDateTime(day, slot == TimeOfDay::Morning ? QTime(7, 0) : QTime(20, 0)));
    addDialogReadings();
}

void MainWindow::showTrayIcon() {
    if (plan_->tray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    plan_->tray = named(new QSystemTrayIcon(QGuiApplication::windowIcon(), this), "trayIcon");
    plan_->tray->setToolTip(productName());
    auto* menu = new QMenu(this);
    connect(menu->addAction(tr("ウィンドウを開く(&O)")), &QAction::triggered, this,
            [this] { showFromTray(); });
    connect(menu->addAction(tr("終了(&X)")), &QAction::triggered, this,
            [this] { runHandler([this] { quitProgram(); }); });
    plan_->tray->setContextMenu(menu);
    connect(plan_->tray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    showFromTray();
            });
    plan_->tray->show();
    // Hidden into the tray, the window is not the last one closed.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void MainWindow::startInTray() {
    plan_->startedInTray = true;
    showTrayIcon();
    // Without a tray the program runs on with its reminders alone; one of them, or a second
    // start, brings the window.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void MainWindow::showFromTray() {
    if (!isVisible())
        showMaximized();
    raise();
    activateWindow();
}

bool MainWindow::keepRunningInTray(QCloseEvent* event) {
    if (plan_ && !plan_->quitting && plan_->tray &&
        (plan_->settings.closeToTray || plan_->startedInTray)) {
        hide();
        event->ignore();
        return true;
    }
    if (!QGuiApplication::quitOnLastWindowClosed())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    return false;
}

void MainWindow::quitProgram() {
    if (plan_)
        plan_->quitting = true;
    if (isVisible()) {
        close();
        return;
    }
    // Hidden in the tray: the work of closing the window, without showing it.
    runHandler([this] { backUpAtClose(); });
    runHandler([this] { saveSettings(); });
    QCoreApplication::quit();
}

} // namespace tolvi
