#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tolvi::test {

// A real notification service (Debian's dunst) on a private session bus, with a virtual X
// screen of its own to show its notifications on, and dbus-monitor recording every Notify
// and CloseNotification call the bus carries. Names the bus in DBUS_SESSION_BUS_ADDRESS, so it must
// be made before anything in the test program reaches the session bus. Everything ends with the
// object, or with the test program when it is killed.
class NotificationService {
public:
    NotificationService();
    ~NotificationService();
    Q_DISABLE_COPY_MOVE(NotificationService)

    struct Received {
        QString application;
        QString title;
        QString text;
        QStringList actions;
    };
    // The virtual screen, as DISPLAY names it, and the bus's address.
    QString display() const { return display_; }
    QString address() const { return address_; }

    // The notifications the service was sent so far, in order.
    QList<Received> received();
    // The title of each, in order.
    QStringList titles();

    // How many times a program asked the service to take a notification off the screen.
    int closeRequests();

    // As the user does it on the screen: chooses the notification's default action (the
    // topmost shown notification), or closes every notification shown.
    void chooseDefaultAction();
    void closeAll();

private:
    void dunstctl(const QStringList& arguments);

    QProcess screen_;
    QProcess bus_;
    QProcess service_;
    QProcess monitor_;
    QString display_;
    QString address_;
    QString monitored_;
};

} // namespace tolvi::test
