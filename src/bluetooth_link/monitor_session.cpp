/*
 * Keeps the window's side of a link that works on another thread. A request sets its busy flag,
 * then goes through ask(), which makes a link if there is none and queues the work to it; the
 * link's signals come back through the handlers hearFrom() sets up, which update the flags and
 * pass the news on. While a flag is set, watch() runs on a timer and looks for silence, which
 * stuck() turns into failure signals. generation_ changes whenever a link is made or let go, so
 * late answers are known as stale.
 */
#include "monitor_session.h"

#include <QCoreApplication>
#include <QThread>
#ifdef Q_OS_LINUX
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#endif
#include <utility>

namespace tolvi::bluetooth {
namespace {

// The one thread every link runs on, so that Qt Bluetooth's own objects (the BlueZ backend
// keeps some for the whole program, tied to the thread that first needs them) are only ever
// reached from it, one call after the other. Used from the window's thread only.
QThread*& linkThread() {
    static QThread* thread = nullptr;
    return thread;
}

void endThreadAtExit() {
    MonitorSession::waitForLinkThread();
}

QThread* runningLinkThread() {
    QThread*& thread = linkThread();
    if (!thread) {
        thread = new QThread;
        thread->setObjectName(QStringLiteral("monitor link"));
        static bool routineAdded = false;
        // std::exchange gives the old value, so the routine is registered once, even when a new
        // thread is made after waitForLinkThread() ended the earlier one.
        if (!std::exchange(routineAdded, true))
            qAddPostRoutine(endThreadAtExit);
        thread->start();
    }
    return thread;
}

} // namespace

// Links let go are deleted on the thread before it ends; one stuck in a call to bluetoothd
// keeps the program's end waiting until the call gives up.
void MonitorSession::waitForLinkThread() {
    // The pointer is cleared before the wait, so a second call returns at once and a later link
    // gets a new thread.
    QThread* thread = std::exchange(linkThread(), nullptr);
    if (!thread)
        return;
    thread->quit();
    thread->wait();
    delete thread;
}

MonitorSession::MonitorSession(QObject* parent)
    : QObject(parent) {
    watch_.setInterval(kWatchInterval);
    connect(&watch_, &QTimer::timeout, this, &MonitorSession::watch);
}

MonitorSession::~MonitorSession() {
    letGo(true);
}

void MonitorSession::setScanDuration(int milliseconds) {
    scanDuration_ = milliseconds;
    if (link_)
        ask([milliseconds](MonitorLink* link) { link->setScanDuration(milliseconds); });
}

MonitorLink* MonitorSession::link() {
    if (link_)
        return link_;
    ++generation_;
    // The link makes its Qt Bluetooth objects as it needs them, on its thread: the BlueZ
    // backend ties its own D-Bus objects to the thread that makes them.
    link_ = new MonitorLink;
    // A direct call is fine while the link still belongs to this thread; after moveToThread() its
    // work has to be queued. It has no parent because Qt does not move an object that has one.
    link_->setScanDuration(scanDuration_);
    link_->moveToThread(runningLinkThread());
    hearFrom(link_);
    return link_;
}

template <typename Work> void MonitorSession::ask(Work work) {
    MonitorLink* target = link();
    // The target is also the context object, so the work runs on its thread in the order asked,
    // and Qt drops it if the link is destroyed first.
    QMetaObject::invokeMethod(
        target, [target, work] { work(target); }, Qt::QueuedConnection);
}

// Every signal arrives queued; one from a link let go is dropped.
void MonitorSession::hearFrom(MonitorLink* link) {
    const int generation = generation_;
    const auto current = [this, generation] {
        return generation == generation_;
    };
    connect(link, &MonitorLink::monitorFound, this, [this, current](const FoundMonitor& monitor) {
        if (current())
            Q_EMIT monitorFound(monitor);
    });
    connect(link, &MonitorLink::scanFinished, this, [this, current] {
        if (!current())
            return;
        // The flags change before the signal goes out, so a slot that reads them or starts the
        // next request finds the finished state.
        scanning_ = false;
        busyChanged();
        Q_EMIT scanFinished();
    });
    connect(link, &MonitorLink::progress, this, [this, current](const QString& step) {
        if (current())
            Q_EMIT progress(step);
    });
    connect(link, &MonitorLink::valueReceived, this,
            [this, current](const QByteArray& value, const QDateTime& arrivedAt, int sequence) {
                if (!current())
                    return;
                ++received_;
                Q_EMIT valueReceived(value, arrivedAt, sequence);
            });
    connect(link, &MonitorLink::valueRefused, this,
            [this, current](const QByteArray& value, const QString& reason,
                            const QDateTime& arrivedAt) {
                if (!current())
                    return;
                ++received_;
                Q_EMIT valueRefused(value, reason, arrivedAt);
            });
    connect(link, &MonitorLink::transferEnded, this, [this, current](bool complete) {
        if (!current())
            return;
        transferring_ = false;
        complete_ = complete;
        busyChanged();
        Q_EMIT transferEnded();
    });
    connect(link, &MonitorLink::clockOffered, this, [this, current](bool offered) {
        if (current())
            offersClock_ = offered;
    });
    connect(link, &MonitorLink::failed, this,
            [this, current](LinkFailure failure, const QString& message) {
                if (!current())
                    return;
                // A failure ends scan and transfer alike but leaves settingClock_ set: that
                // request ends with clockSet or in stuck().
                scanning_ = transferring_ = false;
                busyChanged();
                Q_EMIT failed(failure, message);
            });
    connect(link, &MonitorLink::clockSet, this, [this, current](bool done, const QString& message) {
        if (!current())
            return;
        settingClock_ = false;
        busyChanged();
        Q_EMIT clockSet(done, message);
    });
    connect(link, &MonitorLink::echoed, this, [this, current] {
        if (current())
            sinceEcho_.restart();
    });
}

void MonitorSession::startScan() {
    scanning_ = true;
    busyChanged();
    ask([](MonitorLink* link) { link->startScan(); });
}

void MonitorSession::connectToMonitor(const QString& address, RecordRequest request) {
    scanning_ = false;
    transferring_ = true;
    complete_ = offersClock_ = false;
    received_ = 0;
    busyChanged();
    ask([address, request](MonitorLink* link) { link->connectToMonitor(address, request); });
}

void MonitorSession::setMonitorClock(const QString& address, const QDateTime& time) {
    settingClock_ = true;
    busyChanged();
    ask([address, time](MonitorLink* link) { link->setMonitorClock(address, time); });
}

void MonitorSession::finish() {
    // transferring_ stays set until the link reports back, so the watch goes on while the link
    // disconnects.
    ask([](MonitorLink* link) { link->finish(); });
}

// The link ends on its thread whenever the thread gets to it. One that
// is not `answering` asks bluetoothd nothing more on its way out.
void MonitorSession::letGo(bool answering) {
    if (!link_)
        return;
    // Disconnecting does not recall signals already queued to this thread; the new number makes
    // their handlers drop them.
    ++generation_;
    link_->disconnect(this);
    if (!answering)
        link_->abandon();
    // The deletion is queued behind work already asked of the link, and nothing here waits for it.
    link_->deleteLater();
    link_ = nullptr;
    pinging_ = false;
}

void MonitorSession::busyChanged() {
    if (!busy()) {
        watch_.stop();
        return;
    }
    // A request that joins one already running leaves the count alone, so it cannot hide a silence
    // that has begun.
    if (!watch_.isActive()) {
        sinceEcho_.start();
        watch_.start();
    }
}

void MonitorSession::watch() {
    if (!busy() || !link_) {
        watch_.stop();
        return;
    }
    // With no echo at all, the ticks near 1, 2 and 3 seconds pass, and the one near 4 seconds
    // finds more than 3500 ms.
    if (sinceEcho_.elapsed() > kStuckAfter) {
        stuck();
        return;
    }
    MonitorLink* target = link_;
    QMetaObject::invokeMethod(
        target, [target] { Q_EMIT target->echoed(); }, Qt::QueuedConnection);
    // One ping is in flight at a time; where ping() sends none, the missing echo alone tells a
    // stuck link.
    if (!pinging_)
        ping();
}

void MonitorSession::ping() {
#ifdef Q_OS_LINUX
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    pinging_ = true;
    const QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.bluez"), QStringLiteral("/"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask, kStuckAfter), this);
    const int generation = generation_;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        // letGo() has already cleared pinging_, and a newer link's ping may have set it again, so
        // a stale answer must not touch it.
        if (generation != generation_)
            return;
        pinging_ = false;
        // Silence is what counts: another error, such as an unknown service, is still an answer
        // and leaves the link running.
        const QString error = watcher->reply().errorName();
        if (error == QStringLiteral("org.freedesktop.DBus.Error.NoReply") ||
            error == QStringLiteral("org.freedesktop.DBus.Error.Timeout"))
            stuck();
    });
#endif
}

void MonitorSession::stuck() {
    // A ping can time out after the work has ended; the link is then kept and nothing is told.
    if (!busy())
        return;
    // Noted before the flags are cleared, since they decide which signals go out: a clock set
    // during a scan gives clockSet, then failed.
    const bool linking = scanning_ || transferring_;
    const bool clock = settingClock_;
    scanning_ = transferring_ = settingClock_ = false;
    watch_.stop();
    letGo(false);
    const QString message = MonitorLink::failureMessage(LinkFailure::NotAnswering);
    if (clock)
        Q_EMIT clockSet(false, message);
    if (linking)
        Q_EMIT failed(LinkFailure::NotAnswering, message);
}

} // namespace tolvi::bluetooth
