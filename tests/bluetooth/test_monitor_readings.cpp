// From received readings to the table's slots: the slot boundaries, the time a reading is
// placed by, the flags the preview shows, and the occasion's stored values and comment.
#include "bluetooth/monitor_readings.h"

#include <QTest>
#include <stdexcept>

using tolvi::Measurement;
using tolvi::TimeOfDay;
using namespace tolvi::bluetooth;
using namespace Qt::StringLiterals;

namespace {

// A fixed present, so no result depends on the day the tests run. It is also the default arrival
// time, and the moment against which a stamp counts as lying ahead.
const QDateTime kNow(QDate(2024, 5, 1), QTime(20, 0));

// Dates and times that do not exist come out invalid here, so such stamps have to be built as
// DeviceTime directly.
QDateTime at(const QString& text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The day is the one the slot belongs to, which for a reading after midnight is the day before.
QString slotText(const Slot& slot) {
    return slot.day.toString(Qt::ISODate) +
           (slot.timeOfDay == TimeOfDay::Morning ? QStringLiteral(" 朝") : QStringLiteral(" 夜"));
}

// The dash keeps a missing value apart from a 0, which is a number a monitor can send.
QString numberText(std::optional<int> value) {
    return value ? QString::number(*value) : QStringLiteral("-");
}

// A reading as a monitor sends it, described as "systolic/diastolic[/pulse]" in mmHg (kPa
// when `kilopascal`), measured at `stamp` ("yyyy-MM-dd HH:mm"; none when empty).
ReceivedReading received(const QString& values, const QString& stamp,
                         const QDateTime& arrivedAt = kNow, bool kilopascal = false) {
    BloodPressureMeasurement m;
    m.unitsKilopascal = kilopascal;
    const QStringList parts = values.split(u'/');
    // A part that is absent or "-" becomes an empty optional: "128/-" has a systolic value and no
    // diastolic one.
    const auto value = [&parts](int i) -> std::optional<double> {
        if (i >= parts.size() || parts[i] == u"-")
            return std::nullopt;
        return parts[i].toDouble();
    };
    m.systolic = value(0);
    m.diastolic = value(1);
    // A third part marks the pulse field as present even when it is "-". "124/80/-" is thus a
    // field without a value, whereas "124/80" has no field at all.
    if (parts.size() > 2) {
        m.hasPulseRate = true;
        m.pulseRate = value(2);
    }
    // With an empty stamp the measurement has no time of its own, and placing has to fall back on
    // `arrivedAt`.
    if (!stamp.isEmpty()) {
        const QDateTime t = at(stamp);
        m.timeStamp = DeviceTime{t.date().year(), t.date().month(),  t.date().day(),
                                 t.time().hour(), t.time().minute(), t.time().second()};
    }
    // The raw bytes are encoded from the measurement just built, so the two agree. A test that
    // changes the measurement afterwards changes only the decoded side. The sequence number is
    // left empty.
    return {m, arrivedAt, encodeBloodPressureMeasurement(m), std::nullopt};
}

// Uses the default boundaries and kNow as the present, whatever the arrival time is. Tests that
// need other boundaries call slotOf themselves.
PlacedReading placed(const ReceivedReading& reading) {
    return placeReading(reading, SlotBoundaries{}, kNow);
}

PlacedReading placed(const QString& values, const QString& stamp,
                     const QDateTime& arrivedAt = kNow) {
    return placed(received(values, stamp, arrivedAt));
}

// Lets the rows be written with plain literals, as in placed("128/82/64", t1), by turning the text
// into a QString explicitly.
PlacedReading placed(const char* values, const QString& stamp, const QDateTime& arrivedAt = kNow) {
    return placed(QString::fromUtf8(values), stamp, arrivedAt);
}

// Works on a copy and replaces the whole status, so the result has exactly one mark set. It can
// come after placing because the comment is drawn from the received measurement when the occasion
// is made.
PlacedReading withStatus(PlacedReading reading, bool MeasurementStatus::*bit) {
    MeasurementStatus status;
    status.*bit = true;
    reading.received.measurement.status = status;
    return reading;
}

// Gives for example "父|2024-05-01|朝|128|82|64|", so one comparison covers every field and an empty
// comment shows as a closing bar.
QString describe(const Measurement& m) {
    return QStringList{m.name,
                       m.date.toString(Qt::ISODate),
                       m.timeOfDay == TimeOfDay::Morning ? QStringLiteral("朝")
                                                         : QStringLiteral("夜"),
                       QString::number(m.systolic),
                       QString::number(m.diastolic),
                       QString::number(m.pulse),
                       m.comment}
        .join(u'|');
}

} // namespace

// Declared before the first data column of this type.
Q_DECLARE_METATYPE(tolvi::bluetooth::DeviceTime)

class TestMonitorReadings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each boundary belongs to the slot it opens: 04:00 is already morning and 12:00 already
    // evening. What lies before the morning goes to the evening of the day before.
    void slotOfTime_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QTime>("morningStarts");
        QTest::addColumn<QTime>("eveningStarts");
        QTest::addColumn<QString>("slot");
        const QTime four(4, 0);
        const QTime noon(12, 0);
        QTest::newRow("03:59 evening before")
            << "2024-05-01 03:59" << four << noon << "2024-04-30 夜";
        QTest::newRow("04:00 morning") << "2024-05-01 04:00" << four << noon << "2024-05-01 朝";
        QTest::newRow("11:59 morning") << "2024-05-01 11:59" << four << noon << "2024-05-01 朝";
        QTest::newRow("12:00 evening") << "2024-05-01 12:00" << four << noon << "2024-05-01 夜";
        QTest::newRow("23:59 evening") << "2024-05-01 23:59" << four << noon << "2024-05-01 夜";
        QTest::newRow("00:00 evening before")
            << "2024-05-01 00:00" << four << noon << "2024-04-30 夜";
        QTest::newRow("01:00 evening before")
            << "2024-05-01 01:00" << four << noon << "2024-04-30 夜";
        // Going back one day has to cross the month and the year as well.
        QTest::newRow("01:00 on New Year") << "2024-01-01 01:00" << four << noon << "2023-12-31 夜";
        QTest::newRow("custom: 04:30 before a 05:00 morning")
            << "2024-05-01 04:30" << QTime(5, 0) << QTime(11, 0) << "2024-04-30 夜";
        QTest::newRow("custom: 10:59 morning")
            << "2024-05-01 10:59" << QTime(5, 0) << QTime(11, 0) << "2024-05-01 朝";
        QTest::newRow("custom: 11:00 evening")
            << "2024-05-01 11:00" << QTime(5, 0) << QTime(11, 0) << "2024-05-01 夜";
        QTest::newRow("custom: evening from 18:00, 17:00 morning")
            << "2024-05-01 17:00" << four << QTime(18, 0) << "2024-05-01 朝";
        // With both boundaries at 04:00 the morning has no length, so 07:00 is already evening.
        QTest::newRow("equal boundaries: no morning")
            << "2024-05-01 07:00" << four << four << "2024-05-01 夜";
    }
    void slotOfTime() {
        QFETCH(QString, time);
        QFETCH(QTime, morningStarts);
        QFETCH(QTime, eveningStarts);
        QFETCH(QString, slot);
        QCOMPARE(slotText(slotOf(at(time), SlotBoundaries{morningStarts, eveningStarts})), slot);
    }

    // The time a reading is placed by, whether it is the arrival time, whether the monitor's
    // clock looks wrong, the slot and the whole values.
    void placing_data() {
        // The expected text is the time used, then "arrival" and "suspect" where they apply, then
        // the slot and the values, with "-" for a missing pulse.
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<bool>("kilopascal");
        QTest::addColumn<QString>("placing");
        const QString noStamp;
        QTest::newRow("time stamp")
            << "128/82/64"
            << "2024-05-01 07:30" << false << "2024-05-01 07:30 2024-05-01 朝 128/82/64";
        // The reading takes kNow, its default arrival, and is therefore an evening one.
        QTest::newRow("no time stamp: arrival time")
            << "128/82" << noStamp << false << "2024-05-01 20:00 arrival 2024-05-01 夜 128/82/-";
        // 17.1 kPa is 128.26 mmHg and 10.9 kPa is 81.76, giving 128/82. The pulse has no pressure
        // unit, so 70.5 is only rounded, to 71.
        QTest::newRow("kPa converted and rounded")
            << "17.1/10.9/70.5"
            << "2024-05-01 07:30" << true << "2024-05-01 07:30 2024-05-01 朝 128/82/71";
        QTest::newRow("9 minutes ahead")
            << "128/82"
            << "2024-05-01 20:09" << false << "2024-05-01 20:09 2024-05-01 夜 128/82/-";
        // Together with the row before, this pins the tolerance: a clock 9 minutes ahead of kNow
        // is accepted and one 11 minutes ahead is suspect.
        QTest::newRow("11 minutes ahead")
            << "128/82"
            << "2024-05-01 20:11" << false << "2024-05-01 20:11 suspect 2024-05-01 夜 128/82/-";
        // Suspect or not, the reading keeps its own stamp. It is not moved to the arrival time.
        QTest::newRow("three days ahead")
            << "128/82"
            << "2024-05-04 07:00" << false << "2024-05-04 07:00 suspect 2024-05-04 朝 128/82/-";
        // Three minutes past midnight still counts as the evening before, so even the first stamp
        // of 2000 lands in 1999.
        QTest::newRow("a reset clock: 2000-01-01")
            << "128/82"
            << "2000-01-01 00:03" << false << "2000-01-01 00:03 suspect 1999-12-31 夜 128/82/-";
        QTest::newRow("before 2001")
            << "128/82"
            << "2000-12-31 07:00" << false << "2000-12-31 07:00 suspect 2000-12-31 朝 128/82/-";
        // The limit is the turn of the year: the last day of 2000 is suspect, the first of 2001 is
        // not.
        QTest::newRow("2001 itself")
            << "128/82"
            << "2001-01-01 07:00" << false << "2001-01-01 07:00 2001-01-01 朝 128/82/-";
    }
    void placing() {
        QFETCH(QString, values);
        QFETCH(QString, stamp);
        QFETCH(bool, kilopascal);
        QFETCH(QString, placing);
        const PlacedReading p = placed(received(values, stamp, kNow, kilopascal));
        QStringList parts{p.time.toString(QStringLiteral("yyyy-MM-dd HH:mm"))};
        if (p.timeIsArrival)
            parts << QStringLiteral("arrival");
        if (p.clockSuspect)
            parts << QStringLiteral("suspect");
        parts << slotText(p.slot)
              << numberText(p.systolic) + u'/' + numberText(p.diastolic) + u'/' +
                     numberText(p.pulse);
        QCOMPARE(parts.join(u' '), placing);
        // A doubtful clock or a missing stamp is something for the user to judge and never makes
        // these readings unusable.
        QVERIFY(p.isUsable());
    }

    // Year 0 is the monitor saying it does not know the date; a date that does not exist, or
    // one after 9999, says its clock is wrong. Both take the arrival time.
    void timeStampWithoutARealMoment_data() {
        QTest::addColumn<DeviceTime>("stamp");
        QTest::addColumn<bool>("suspect");
        // The one row that is not suspect: an unknown date is a proper answer from a monitor and
        // says nothing against its clock.
        QTest::newRow("year 0") << DeviceTime{0, 5, 1, 7, 30, 0} << false;
        QTest::newRow("month 13") << DeviceTime{2024, 13, 1, 7, 30, 0} << true;
        QTest::newRow("30 February") << DeviceTime{2024, 2, 30, 7, 30, 0} << true;
        QTest::newRow("day 0") << DeviceTime{2024, 5, 0, 7, 30, 0} << true;
        QTest::newRow("25 o'clock") << DeviceTime{2024, 5, 1, 25, 0, 0} << true;
        QTest::newRow("60 seconds") << DeviceTime{2024, 5, 1, 7, 30, 60} << true;
        // A real day, but past the last year the table keeps: storing it would fail.
        QTest::newRow("year 10000") << DeviceTime{10000, 5, 1, 7, 30, 0} << true;
    }
    void timeStampWithoutARealMoment() {
        QFETCH(DeviceTime, stamp);
        QFETCH(bool, suspect);
        // The arrival is 06:10 while kNow is 20:00. The morning slot expected below therefore
        // proves that the arrival time was used and not the present.
        ReceivedReading reading =
            received(QStringLiteral("128/82"), {}, at(QStringLiteral("2024-05-01 06:10")));
        // Put in directly, because received() takes its stamp as text and could not carry a month
        // 13 or a 30 February.
        reading.measurement.timeStamp = stamp;
        const PlacedReading p = placed(reading);
        QVERIFY(p.timeIsArrival);
        QCOMPARE(p.time, reading.arrivedAt);
        QCOMPARE(p.clockSuspect, suspect);
        QCOMPARE(slotText(p.slot), QStringLiteral("2024-05-01 朝"));
        QVERIFY(p.isUsable());
    }

    // The reasons also show which check wins. A missing value is told first, a value outside 0 to
    // 500 comes next, and the narrower body ranges apply to what is left: 501 is refused as not
    // storable, not as above 300.
    void unusableReadings_data() {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no systolic") << "-/82/64"
                                     << "血圧計から血圧の値が届いていません。";
        QTest::newRow("no diastolic") << "128/-"
                                      << "血圧計から血圧の値が届いていません。";
        QTest::newRow("systolic above 500")
            << "501/82"
            << "血圧計から届いた値 501 は、記録できる 0 から 500 の範囲を外れています。";
        QTest::newRow("negative diastolic")
            << "128/-1"
            << "血圧計から届いた値 -1 は、記録できる 0 から 500 の範囲を外れています。";
        // 3e10 does not fit an int, so the range has to be checked on the received number before
        // it is converted.
        QTest::newRow("pulse beyond any int")
            << "128/82/3e10"
            << "血圧計から届いた値 3e+10 は、記録できる 0 から 500 の範囲を外れています。";
        QTest::newRow("systolic 0")
            << "0/80"
            << "最高血圧 0 は、体のとりうる 40 から 300 の範囲を外れています。";
        QTest::newRow("diastolic 0")
            << "134/0"
            << "最低血圧 0 は、体のとりうる 20 から 200 の範囲を外れています。";
        QTest::newRow("systolic 301")
            << "301/90"
            << "最高血圧 301 は、体のとりうる 40 から 300 の範囲を外れています。";
        QTest::newRow("diastolic 201")
            << "260/201"
            << "最低血圧 201 は、体のとりうる 20 から 200 の範囲を外れています。";
        // Both numbers lie within their own ranges, so only the comparison refuses them. Being
        // equal is not enough.
        QTest::newRow("systolic not above diastolic")
            << "80/80"
            << "最高血圧 80 が最低血圧 80 より高くありません。";
        QTest::newRow("pulse 251")
            << "128/82/251"
            << "脈拍 251 は、体のとりうる 20 から 250 の範囲を外れています。";
    }
    void unusableReadings() {
        QFETCH(QString, values);
        QFETCH(QString, reason);
        const PlacedReading p = placed(values, QStringLiteral("2024-05-01 07:30"));
        QVERIFY(!p.isUsable());
        QCOMPARE(p.unusableReason, reason);
        // The text is for the user and the refusal kind for the code; an unusable reading has to
        // carry both.
        QVERIFY(p.refusal != PlacedReading::Refusal::None);
    }

    // The edges of what a body can have are readings; a pulse of 0 is one not measured.
    void edgesOfTheBodyRangesAreReadings() {
        // The first two give the lowest and highest values still taken, and 81/80 the smallest
        // difference between the pressures. The pulse of 0 lies below its range of 20 to 250 and
        // is let through all the same.
        for (const char* values : {"40/20/20", "300/200/250", "81/80", "128/82/0"})
            QVERIFY2(placed(values, QStringLiteral("2024-05-01 07:30")).isUsable(), values);
    }

    void noTimeAtAllIsUnusable() {
        // No stamp and an invalid arrival time leave no slot to put the reading in, however good
        // its values are.
        const PlacedReading p = placed("128/82", {}, QDateTime());
        QCOMPARE(p.unusableReason, QStringLiteral("測定日時がわかりません。"));
    }

    void occasion_data() {
        // `stored` is the text from describe(): person, day, slot, systolic, diastolic, pulse and
        // comment.
        QTest::addColumn<std::vector<PlacedReading>>("readings");
        QTest::addColumn<QString>("stored");
        const QString t1 = QStringLiteral("2024-05-01 07:30");
        const QString t2 = QStringLiteral("2024-05-01 07:31");
        const QString t3 = QStringLiteral("2024-05-01 07:33");
        using Readings = std::vector<PlacedReading>;
        QTest::newRow("one reading")
            << Readings{placed("128/82/64", t1)} << "父|2024-05-01|朝|128|82|64|";
        // (128+124)/2 = 126, (82+80)/2 = 81 and (64+62)/2 = 63. The comment keeps both originals,
        // since the mean alone could not give them back.
        QTest::newRow("two: their mean")
            << Readings{placed("128/82/64", t1), placed("124/80/62", t2)}
            << "父|2024-05-01|朝|126|81|63|2回平均 128/82・124/80";
        // 125.5, 80.5 and 63.5 become 126, 81 and 64.
        QTest::newRow("two: halves round up")
            << Readings{placed("127/81/65", t1), placed("124/80/62", t2)}
            << "父|2024-05-01|朝|126|81|64|2回平均 127/81・124/80";
        // A mean of all three would have a systolic value of 131. The expected 126 shows that the
        // third reading goes only into the comment.
        QTest::newRow("three: the third recorded, not averaged")
            << Readings{placed("128/82/64", t1), placed("124/80/62", t2), placed("140/90/70", t3)}
            << "父|2024-05-01|朝|126|81|63|2回平均 128/82・124/80、3回目 140/90";
        // The pulse is averaged over the readings that have one: 62, and not 31 as it would be if
        // the missing one counted as 0.
        QTest::newRow("a pulse missing: the other's")
            << Readings{placed("128/82", t1), placed("124/80/62", t2)}
            << "父|2024-05-01|朝|126|81|62|2回平均 128/82・124/80";
        // When no reading has a pulse, 0 is stored, the value that stands for not measured.
        QTest::newRow("no pulse: 0") << Readings{placed("128/82", t1), placed("124/80/-", t2)}
                                     << "父|2024-05-01|朝|126|81|0|2回平均 128/82・124/80";
        // An unusable reading does not take up one of the two places in the mean, so the second
        // and third form it here.
        QTest::newRow("an unusable reading passed over")
            << Readings{placed("-/-/64", t1), placed("128/82/64", t2), placed("124/80/62", t3)}
            << "父|2024-05-01|朝|126|81|63|2回平均 128/82・124/80";
        // The second reading is refused for its systolic 0, which leaves a single reading and no
        // mean. Averaging it in would have stored 67.
        QTest::newRow("a 0 never enters the mean")
            << Readings{placed("134/86/70", t1), placed("0/84/70", t3)}
            << "父|2024-05-01|朝|134|86|70|";
        // One marked reading is enough to mark the occasion. The mark follows the averages, parted
        // by 、.
        QTest::newRow("irregular pulse")
            << Readings{placed("128/82/64", t1),
                        withStatus(placed("124/80/62", t2), &MeasurementStatus::irregularPulse)}
            << "父|2024-05-01|朝|126|81|63|2回平均 128/82・124/80、不規則脈波";
        QTest::newRow("body movement, alone")
            << Readings{withStatus(placed("128/82/64", t1), &MeasurementStatus::bodyMovement)}
            << "父|2024-05-01|朝|128|82|64|体動";
        QTest::newRow("cuff and position")
            << Readings{withStatus(placed("128/82/64", t1), &MeasurementStatus::cuffTooLoose),
                        withStatus(placed("124/80/62", t2), &MeasurementStatus::improperPosition)}
            << "父|2024-05-01|朝|126|81|63|2回平均 128/82・124/80、カフのゆるみ、測定姿勢の不良";
        // The stamp is empty and the arrival is t1, so the time looks ordinary; only the comment
        // tells that the monitor did not supply it.
        QTest::newRow("arrival time marked")
            << Readings{placed("128/82/64", {}, at(t1))} << "父|2024-05-01|朝|128|82|64|受信時刻";
    }
    void occasion() {
        QFETCH(std::vector<PlacedReading>, readings);
        QFETCH(QString, stored);
        QCOMPARE(describe(occasionReading(QStringLiteral("父"), readings)), stored);
    }

    void occasionWithoutAStorableReadingRefused() {
        const std::vector<PlacedReading> readings{placed(QStringLiteral("-/82"), {})};
        // Asking for a single occasion needs at least one usable reading, and the lack of one is
        // the caller's mistake. The plural function below leaves such an occasion out, so a mixed
        // transfer can still be stored.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 occasionReading(QStringLiteral("父"), readings));
        QVERIFY(occasionReadings(QStringLiteral("父"), readings).empty());
    }

    void groupedBySlotInTheOrderMeasured() {
        // Out of order on purpose. 01:00 on 2 May belongs to the evening of 1 May, so two groups
        // come out, and both the groups and the readings in them are sorted by time.
        const std::vector<PlacedReading> readings{
            placed(QStringLiteral("130/85"), QStringLiteral("2024-05-01 21:00")),
            placed(QStringLiteral("124/80"), QStringLiteral("2024-05-01 07:31")),
            placed(QStringLiteral("120/78"), QStringLiteral("2024-05-02 01:00")),
            placed(QStringLiteral("128/82"), QStringLiteral("2024-05-01 07:30")),
        };
        QStringList groups;
        for (const auto& occasion : occasionsBySlot(readings)) {
            QStringList times;
            for (const PlacedReading& r : occasion)
                times << r.time.toString(QStringLiteral("dd HH:mm"));
            // front() needs a group with something in it, and the slot of the first reading stands
            // for the whole group.
            groups << slotText(occasion.front().slot) + u' ' + times.join(u',');
        }
        QCOMPARE(groups, (QStringList{QStringLiteral("2024-05-01 朝 01 07:30,01 07:31"),
                                      QStringLiteral("2024-05-01 夜 01 21:00,02 01:00")}));
    }

    // Readings without a time stamp arrive within moments of each other: each stays an
    // occasion of its own rather than an average of readings taken who knows when.
    void readingsWithoutTimeStampsAreNeverMerged() {
        const QDateTime arrival = at(QStringLiteral("2024-05-01 20:00"));
        // All four fall into the same evening. The stamped one from 19:58 has to stay alone too,
        // as joining it with an unstamped one would be a guess as well.
        const std::vector<PlacedReading> readings{
            placed("128/82", {}, arrival), placed("124/80", {}, arrival.addSecs(1)),
            placed("130/84", QStringLiteral("2024-05-01 19:58")),
            placed("120/78", {}, arrival.addSecs(2))};
        QStringList groups;
        for (const auto& occasion : occasionsBySlot(readings))
            groups << QString::number(occasion.size());
        QCOMPARE(groups, (QStringList{u"1"_s, u"1"_s, u"1"_s, u"1"_s}));
    }

    // A reading is known again by its user, time stamp and values, and only with a stamp.
    void identity() {
        const ReceivedReading a =
            received(QStringLiteral("128/82/64"), QStringLiteral("2024-05-01 07:30"));
        // Received a day later, it is still the same reading: the arrival time is no part of the
        // identity, so a monitor that sends its memory again is recognised.
        QCOMPARE(readingIdentity(a),
                 readingIdentity(received(QStringLiteral("128/82/64"),
                                          QStringLiteral("2024-05-01 07:30"), kNow.addDays(1))));
        QVERIFY(readingIdentity(a) !=
                readingIdentity(
                    received(QStringLiteral("128/82/64"), QStringLiteral("2024-05-01 07:31"))));
        QVERIFY(readingIdentity(a) !=
                readingIdentity(
                    received(QStringLiteral("128/83/64"), QStringLiteral("2024-05-01 07:30"))));
        // Two people may have the same values in the same minute, so the user number has to count.
        ReceivedReading otherUser = a;
        otherUser.measurement.userId = 2;
        QVERIFY(readingIdentity(a) != readingIdentity(otherUser));
        // A record's number tells readings without a time stamp apart, and is the same reading
        // as the measurement sent with its stamp.
        ReceivedReading numbered = a;
        numbered.sequenceNumber = 7;
        // With a stamp the number is ignored, so a reading is known again whether it came with a
        // number or without.
        QCOMPARE(readingIdentity(numbered), readingIdentity(a));
        ReceivedReading unstamped = received(QStringLiteral("128/82/64"), {});
        // Empty means that the reading cannot be known again, so an empty identity must not be
        // taken as a match between two readings.
        QVERIFY(readingIdentity(unstamped).isEmpty());
        unstamped.sequenceNumber = 7;
        ReceivedReading next = unstamped;
        next.sequenceNumber = 8;
        QVERIFY(!readingIdentity(unstamped).isEmpty());
        QVERIFY(readingIdentity(unstamped) != readingIdentity(next));
    }

    // Five readings a monitor keeps: two one morning, one in kPa, one without a time stamp
    // (it arrived that evening), one with an irregular pulse.
    void fiveStoredReadings() {
        const QDateTime arrival = at(QStringLiteral("2024-05-03 20:15"));
        std::vector<PlacedReading> readings;
        // The arrival is also passed as the present, so none of the stamps lies ahead and each
        // reading is placed as the monitor meant it.
        for (const ReceivedReading& r : {
                 received(QStringLiteral("128/82/64"), QStringLiteral("2024-05-01 07:30"), arrival),
                 received(QStringLiteral("124/80/62"), QStringLiteral("2024-05-01 07:32"), arrival),
                 received(QStringLiteral("17.1/10.9/70"), QStringLiteral("2024-05-01 22:00"),
                          arrival, true),
                 received(QStringLiteral("118/76/66"), {}, arrival),
                 received(QStringLiteral("135/88/90"), QStringLiteral("2024-05-02 06:45"), arrival),
             })
            readings.push_back(placeReading(r, SlotBoundaries{}, arrival));
        // Index 4 is the reading of 2 May at 06:45; the indexes follow the list above.
        readings[4] = withStatus(readings[4], &MeasurementStatus::irregularPulse);
        QStringList stored;
        for (const Measurement& m : occasionReadings(QStringLiteral("母"), readings))
            stored << describe(m);
        // Five readings make four occasions, in the order of their time: the two of the first
        // morning become one, 17.1/10.9 kPa is stored as 128/82, and the unstamped one comes last
        // because it arrived on 3 May.
        QCOMPARE(stored, (QStringList{
                             QStringLiteral("母|2024-05-01|朝|126|81|63|2回平均 128/82・124/80"),
                             QStringLiteral("母|2024-05-01|夜|128|82|70|"),
                             QStringLiteral("母|2024-05-02|朝|135|88|90|不規則脈波"),
                             QStringLiteral("母|2024-05-03|夜|118|76|66|受信時刻"),
                         }));
    }
};

// These tests work on plain values and open no window, so they run without a display.
QTEST_GUILESS_MAIN(TestMonitorReadings)
#include "test_monitor_readings.moc"
