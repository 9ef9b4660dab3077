#pragma once

// The main window's measurement-week state, apart so that the window's own files need not
// know it.
#include "main_window.h"
#include "notifications/desktop_notifications.h"
#include "plan/reminders.h"
#include "settings.h"

#include <QHash>
#include <memory>

class QLabel;
class QSystemTrayIcon;

namespace tolvi {

class MeasurementWeekDialog;

struct MainWindow::PlanState {
    ReminderSettings settings;
    std::unique_ptr<DesktopNotifications> notifications;
    std::unique_ptr<ReminderService> reminders;
    // The reminders sent in this run, by the notification service's id.
    QHash<uint, Reminder> sent;
    QString failure;
    QLabel* strip = nullptr;
    MeasurementWeekDialog* dialog = nullptr;
    QSystemTrayIcon* tray = nullptr;
    // Started in the tray (--tray): closing the window leaves the program there too.
    bool startedInTray = false;
    bool quitting = false;
};

} // namespace tolvi
