/*
 * Starts four helper processes, each waited for before work that relies on it: the X server, the
 * bus, dbus-monitor and dunst. What the monitor prints collects in monitored_, which is never
 * cleared, so received(), titles() and closeRequests() report on the object's whole life and not
 * on the time since the last call. Commands to dunst go the other way, through short runs of
 * dunstctl on the same bus. A step that fails throws std::runtime_error.
 */
#include "notification_service.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>

namespace tolvi::test {
namespace {

// When this throws in the constructor, the class's destructor does not run; the QProcess members'
// own destructors then end whatever was started.
void require(bool condition, const QString& what) {
    if (!condition)
        throw std::runtime_error(what.toStdString());
}

// Must be called before start(): the modifier runs in the child between fork and exec, and the
// setting outlasts the exec. The kernel then sends SIGTERM when the parent dies, even by SIGKILL,
// where no destructor gets to run.
void endWithTheTest(QProcess& process) {
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// Blocks until a whole line is there, so half a line is never returned. The 10 seconds apply to
// each wait for more output, and a process that ends without a line fails here too.
QString firstLine(QProcess& process, const QString& what) {
    while (!process.canReadLine())
        require(process.waitForReadyRead(10000), what + QStringLiteral(" said nothing"));
    return QString::fromUtf8(process.readLine()).trimmed();
}

// Asks with SIGTERM first and uses SIGKILL only after 5 seconds. The last wait collects the killed
// process; it returns at once when the process has already finished.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
}

} // namespace

NotificationService::NotificationService() {
    endWithTheTest(screen_);
    // -displayfd: the server picks a free display and writes its number to our pipe.
    screen_.start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("800x600x24")});
    require(screen_.waitForStarted(), QStringLiteral("Xvfb did not start"));
    // The number read becomes a display name, so 99 gives ":99". Reading it also holds the
    // constructor back until the server has chosen its display.
    display_ = u':' + firstLine(screen_, QStringLiteral("Xvfb"));

    endWithTheTest(bus_);
    bus_.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--config-file=" TOLVI_TEST_SUPPORT_DIR "/private_session_bus.conf"),
                QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    require(bus_.waitForStarted(), QStringLiteral("dbus-daemon did not start"));
    address_ = firstLine(bus_, QStringLiteral("dbus-daemon"));
    // Changes the test program's own environment, so that its later connections to the session bus
    // come here. DISPLAY is set only for the child processes below.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    endWithTheTest(monitor_);
    monitor_.setProcessEnvironment(environment);
    monitor_.start(QStringLiteral("dbus-monitor"),
                   {QStringLiteral("--address"), address_,
                    QStringLiteral("type='method_call',interface='org.freedesktop.Notifications',"
                                   "member='Notify'"),
                    QStringLiteral("type='method_call',interface='org.freedesktop.Notifications',"
                                   "member='CloseNotification'")});
    require(monitor_.waitForStarted(), QStringLiteral("dbus-monitor did not start"));

    endWithTheTest(service_);
    service_.setProcessEnvironment(environment);
    service_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Debian's own configuration, never the user's.
    service_.start(QStringLiteral("dunst"),
                   {QStringLiteral("-config"), QStringLiteral("/etc/xdg/dunst/dunstrc")});
    require(service_.waitForStarted(), QStringLiteral("dunst did not start"));
    // A connection with a name of its own can be dropped at the end without touching the shared
    // QDBusConnection::sessionBus().
    QDBusConnection bus = QDBusConnection::connectToBus(address_, QStringLiteral("service-check"));
    // One limit of 10 seconds covers both this wait and the one for the monitor's greeting.
    const QDeadlineTimer deadline(10000);
    while (!bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications"))) {
        require(!deadline.hasExpired() && service_.state() == QProcess::Running,
                QStringLiteral("dunst did not take the notification service's name"));
        QThread::msleep(20);
    }
    // dbus-monitor is listening once it has printed its own greeting from the bus.
    while (!monitored_.contains(QStringLiteral("NameAcquired")) && !deadline.hasExpired()) {
        monitor_.waitForReadyRead(200);
        monitored_ += QString::fromUtf8(monitor_.readAll());
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("service-check"));
}

// The monitor and dunst are clients of the bus, and dunst of the screen too, so the servers stop
// after them.
NotificationService::~NotificationService() {
    stop(monitor_);
    stop(service_);
    stop(bus_);
    stop(screen_);
}

// The short wait lets output already on its way arrive. The whole collected text is then parsed
// afresh, so each call returns the full list again.
QList<NotificationService::Received> NotificationService::received() {
    monitor_.waitForReadyRead(50);
    monitored_ += QString::fromUtf8(monitor_.readAll());
    // Each call: "method call ... member=Notify", then its arguments one a line.
    static const QRegularExpression value(QStringLiteral("^\\s+(?:string|uint32|int32) (.*)$"));
    QList<Received> calls;
    const QStringList lines = monitored_.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(QStringLiteral("method call")) ||
            !lines[i].contains(QStringLiteral("member=Notify")))
            continue;
        QStringList values;
        QStringList actions;
        bool inActions = false;
        // A call's arguments run up to the next message, whose first line starts in the first
        // column with its kind.
        for (qsizetype j = i + 1;
             j < lines.size() && !lines[j].startsWith(QStringLiteral("method")) &&
             !lines[j].startsWith(QStringLiteral("signal"));
             ++j) {
            const QString line = lines[j];
            if (line.trimmed() == u"array [") {
                inActions = values.size() == 5;
                continue;
            }
            if (line.trimmed() == u"]") {
                inActions = false;
                continue;
            }
            const QRegularExpressionMatch match = value.match(line);
            if (!match.hasMatch())
                continue;
            QString text = match.captured(1);
            // Strings are printed in quotes and numbers are not: a line with string "Hello" gives
            // Hello, one with uint32 0 stays 0.
            if (text.startsWith(u'"') && text.endsWith(u'"'))
                text = text.mid(1, text.size() - 2);
            (inActions ? actions : values).append(text);
        }
        // Notify's arguments begin with application name, replaced id, icon, summary and body,
        // hence the indexes 0, 3 and 4. A call of which fewer than five values have been read is
        // left out, and can appear in a later call once the rest has come in.
        if (values.size() >= 5)
            calls.append({values[0], values[3], values[4], actions});
    }
    return calls;
}

int NotificationService::closeRequests() {
    // Called only to bring monitored_ up to date; the list is dropped.
    received();
    return static_cast<int>(monitored_.count(QStringLiteral("member=CloseNotification")));
}

QStringList NotificationService::titles() {
    QStringList titles;
    for (const Received& call : received())
        titles.append(call.title);
    return titles;
}

void NotificationService::chooseDefaultAction() {
    dunstctl({QStringLiteral("action"), QStringLiteral("0")});
}

void NotificationService::closeAll() {
    dunstctl({QStringLiteral("close-all")});
}

// Passes the private bus's address explicitly, so the command reaches this dunst even if the
// variable has been changed since. A command that cannot start, takes over 10 seconds or exits
// with another code than 0 throws, with its error output in the message.
void NotificationService::dunstctl(const QStringList& arguments) {
    QProcess control;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    control.setProcessEnvironment(environment);
    control.start(QStringLiteral("dunstctl"), arguments);
    require(control.waitForFinished(10000) && control.exitCode() == 0,
            QStringLiteral("dunstctl %1 failed: %2")
                .arg(arguments.join(u' '), QString::fromUtf8(control.readAllStandardError())));
}

} // namespace tolvi::test
