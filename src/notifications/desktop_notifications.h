#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace tolvi {

// A notification the desktop's notification service did not take.
class NotificationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The desktop's notifications through the freedesktop service (org.freedesktop.Notifications)
// on a session bus: sends them and hears which action the user chose on one.
class DesktopNotifications final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopNotifications)

public:
    explicit DesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(),
                                  QObject* parent = nullptr);

    // Shows a notification; `actions` are pairs of a key and the label the user sees
    // ({"enter", "記録する"}), the key "default" being the click on the notification itself.
    // Gives the service's id of it; throws NotificationError when there is no service or it
    // refuses.
    uint notify(const QString& title, const QString& text, const QStringList& actions);

    // Takes a notification of ours off the screen (the service ignores an id it no longer
    // shows); throws NotificationError when the service cannot be reached.
    void close(uint id);

Q_SIGNALS:
    // The user chose the action `key` on the notification `id` (one of ours or another
    // program's: the id tells).
    void actionInvoked(uint id, const QString& key);
    void closed(uint id);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& key);
    void onClosed(uint id, uint reason);

private:
    QDBusConnection bus_;
};

} // namespace tolvi
