#pragma once

#include "monitor_link.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QThread;

namespace tolvi::bluetooth {

// The window's side of a MonitorLink: the link runs on the links' own thread, where every Qt
// Bluetooth call is made and may wait for bluetoothd, and hears from the window only through
// queued calls with plain values; what it tells comes back as this object's signals, which
// mean what MonitorLink's do.
//
// While a scan, a transfer or the setting of a clock goes on, bluetoothd is pinged
// asynchronously every second, and the link's thread is asked to echo: a bluetoothd that does
// not answer, or a link stuck in a call, is told as LinkFailure::NotAnswering within
// kStuckAfter plus a second. A stuck link is let go without waiting: it ends on its own when
// its call returns, and the next request makes a fresh one. Destroying the session never
// waits either; the program's end waits for the links' thread.
class MonitorSession final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonitorSession)

public:
    static constexpr int kWatchInterval = 1000;
    static constexpr int kStuckAfter = 3500;

    explicit MonitorSession(QObject* parent = nullptr);
    ~MonitorSession() override;

    void setScanDuration(int milliseconds);
    void startScan();
    bool isScanning() const { return scanning_; }
    void connectToMonitor(const QString& address, RecordRequest request = {});
    bool isComplete() const { return complete_; }
    bool offersClock() const { return offersClock_; }
    void setMonitorClock(const QString& address, const QDateTime& time);
    void finish();
    int receivedCount() const { return received_; }

    // Ends the links' thread once it has done what it was asked, and waits for it; called as
    // the program ends, after its windows are gone.
    static void waitForLinkThread();

Q_SIGNALS:
    void monitorFound(const tolvi::bluetooth::FoundMonitor& monitor);
    void scanFinished();
    void progress(const QString& step);
    void valueReceived(const QByteArray& value, const QDateTime& arrivedAt, int sequenceNumber);
    void valueRefused(const QByteArray& value, const QString& reason, const QDateTime& arrivedAt);
    void transferEnded();
    void failed(tolvi::bluetooth::LinkFailure failure, const QString& message);
    void clockSet(bool done, const QString& message);

private:
    // The link, started on its thread when there is none.
    MonitorLink* link();
    void hearFrom(MonitorLink* link);
    // Runs `work` on the link's thread.
    template <typename Work> void ask(Work work);
    void letGo(bool answering);
    void busyChanged();
    void watch();
    void ping();
    void stuck();
    bool busy() const { return scanning_ || transferring_ || settingClock_; }

    MonitorLink* link_ = nullptr;
    // Which link's words are heard: a link let go may still have some on their way.
    int generation_ = 0;
    int scanDuration_ = 15000;
    bool scanning_ = false;
    bool transferring_ = false;
    bool settingClock_ = false;
    bool complete_ = false;
    bool offersClock_ = false;
    int received_ = 0;
    QTimer watch_;
    QElapsedTimer sinceEcho_;
    bool pinging_ = false;
};

} // namespace tolvi::bluetooth
