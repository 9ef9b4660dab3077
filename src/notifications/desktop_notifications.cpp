/*
 * Talks to the desktop's notification service over D-Bus: notify() and close() send a blocking
 * call and turn an error reply into NotificationError, while the constructor's subscriptions relay
 * two of the service's signals as Qt signals. The id that notify() returns links the two
 * directions, being what close() takes and what both signals carry.
 */
#include "desktop_notifications.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusReply>
#include <QGuiApplication>
#include <QVariantMap>

namespace tolvi {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// Only supplies tr() with the translation context DesktopNotifications, under which these messages
// are looked up.
class NotificationTexts {
    Q_DECLARE_TR_FUNCTIONS(DesktopNotifications)
};

} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , bus_(std::move(bus)) {
    // Signals from whichever process owns the service name now or later.
    bus_.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onClosed(uint, uint)));
}

uint DesktopNotifications::notify(const QString& title, const QString& text,
                                  const QStringList& actions) {
    if (!bus_.isConnected())
        throw NotificationError(
            NotificationTexts::tr("お知らせを出せません。デスクトップのセッションバスに"
                                  "つながっていません。")
                .toStdString());
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    // The desktop entry names the program in the service's history and settings.
    hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
    hints.insert(QStringLiteral("category"), QStringLiteral("reminder"));
    // Order and D-Bus types must match the service's Notify method, hence the explicit uint and
    // int: 0 replaces no earlier notification, -1 leaves the display time to the service.
    call << QCoreApplication::applicationName() << uint(0) << QStringLiteral("org.example.tolvi")
         << title << text << actions << hints << int(-1);
    // Blocks the calling thread until the reply comes, for at most ten seconds, without running
    // the event loop.
    const QDBusReply<uint> reply = bus_.call(call, QDBus::Block, 10'000);
    if (!reply.isValid())
        throw NotificationError(NotificationTexts::tr("お知らせを出せません。%1")
                                    .arg(reply.error().message())
                                    .toStdString());
    return reply.value();
}

void DesktopNotifications::close(uint id) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("CloseNotification"));
    call << id;
    // No value is expected back, so only the reply's type is looked at.
    const QDBusMessage reply = bus_.call(call, QDBus::Block, 10'000);
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw NotificationError(NotificationTexts::tr("お知らせを閉じられません。%1")
                                    .arg(reply.errorMessage())
                                    .toStdString());
}

void DesktopNotifications::onActionInvoked(uint id, const QString& key) {
    Q_EMIT actionInvoked(id, key);
}

// The reason code is dropped. Ids are not filtered here, so a receiver has to compare them with
// its own.
void DesktopNotifications::onClosed(uint id, uint) {
    Q_EMIT closed(id);
}

} // namespace tolvi
