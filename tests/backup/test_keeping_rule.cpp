// Which dated copies the keeping rule lets go, as tables of copies and the ones let go.
#include "backup/keeping_rule.h"

#include <QTest>

using tolvi::copiesLetGo;
using tolvi::DatedCopy;

namespace {

// A list of texts written as plain literals.
inline QStringList strings(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

QDateTime at(const QString& time) {
    return QDateTime::fromString(time, QStringLiteral("yyyy-MM-ddThh:mm"));
}

// One copy at 09:00 on each day from `first` for `days` days, every `step` days.
QStringList dailyCopies(const QDate& first, int days, int step = 1) {
    QStringList times;
    for (int i = 0; i < days; i += step)
        times << first.addDays(i).toString(Qt::ISODate) + QStringLiteral("T09:00");
    return times;
}

QStringList monthlyCopies(const QDate& first, int months) {
    QStringList times;
    for (int i = 0; i < months; ++i)
        times << first.addMonths(i).toString(Qt::ISODate) + QStringLiteral("T09:00");
    return times;
}

} // namespace

class TestKeepingRule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void copiesLetGoByTheRule_data() {
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<QStringList>("letGo");
        QTest::newRow("no copies") << QStringList() << QStringList();
        QTest::newRow("one copy stays") << strings({"2026-12-16T09:30"}) << QStringList();
        QTest::newRow("two on one day: the newer stays")
            << strings({"2026-12-16T09:30", "2026-12-16T21:00"}) << strings({"2026-12-16T09:30"});
        // 2026-12-16 is a Wednesday. The last seven days stay; of the two before, the week
        // keeps its Sunday (12-13), already kept, so both go.
        QTest::newRow("nine days: the last seven stay")
            << dailyCopies(QDate(2026, 12, 8), 9)
            << strings({"2026-12-09T09:00", "2026-12-08T09:00"});
        // Forty days to 12-16: seven days, the Sundays of the last four weeks (12-13, 12-06,
        // 11-29) and the last day of November stay.
        QStringList forty = dailyCopies(QDate(2026, 11, 7), 40);
        QStringList fortyLetGo;
        for (const QString& t : forty) {
            static const QStringList kept =
                strings({"2026-12-10", "2026-12-11", "2026-12-12", "2026-12-13", "2026-12-14",
                         "2026-12-15", "2026-12-16", "2026-12-06", "2026-11-29", "2026-11-30"});
            if (!kept.contains(t.left(10)))
                fortyLetGo.prepend(t);
        }
        QTest::newRow("forty days: days, weeks and a month") << forty << fortyLetGo;
        QTest::newRow("fifteen months: the last twelve stay")
            << monthlyCopies(QDate(2025, 10, 1), 15)
            << strings({"2025-12-01T09:00", "2025-11-01T09:00", "2025-10-01T09:00"});
        // A program unused for months keeps the copies it had: periods without a copy do not
        // count.
        QTest::newRow("a long pause costs no copy")
            << strings({"2025-01-05T09:00", "2025-01-06T09:00", "2026-12-16T09:00"})
            << QStringList();
    }
    void copiesLetGoByTheRule() {
        QFETCH(QStringList, copies);
        QFETCH(QStringList, letGo);
        std::vector<DatedCopy> dated;
        for (const QString& time : copies)
            dated.push_back({time, at(time)});
        std::vector<QString> result = copiesLetGo(dated);
        QCOMPARE(QStringList(result.begin(), result.end()), letGo);
    }
};

QTEST_GUILESS_MAIN(TestKeepingRule)
#include "test_keeping_rule.moc"
