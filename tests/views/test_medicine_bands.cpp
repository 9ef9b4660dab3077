// The medicine periods over the chart's points: which points each covers, the lanes that keep
// periods of the same time apart, and the bands the chart draws over its plot.
#include "views/medicine_bands.h"
#include "views/pressure_chart.h"

#include <QTest>

using namespace Qt::StringLiterals;
using tolvi::Medication;
using tolvi::MedicineSpan;

namespace {

Medication medicine(const QString& drug, QDate start, std::optional<QDate> end = std::nullopt) {
    return {u"母"_s, drug, u"5mg"_s, start, end};
}

// Points on 06/01, 06/03, 06/03 (morning and evening), 06/05 and 06/10.
QList<QDate> days() {
    return {QDate(2026, 6, 1), QDate(2026, 6, 3), QDate(2026, 6, 3), QDate(2026, 6, 5),
            QDate(2026, 6, 10)};
}

QString describe(const std::vector<MedicineSpan>& spans) {
    QStringList texts;
    for (const MedicineSpan& s : spans)
        texts << u"%1:%2-%3@%4"_s.arg(s.label).arg(s.from).arg(s.to).arg(s.lane);
    return texts.join(u' ');
}

} // namespace

class TestMedicineBands final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void spans_data() {
        QTest::addColumn<std::vector<Medication>>("medicines");
        QTest::addColumn<QString>("spans");
        QTest::newRow("open from a day between points")
            << std::vector{medicine(u"A"_s, QDate(2026, 6, 2))} << u"A 5mg:1-4@0"_s;
        QTest::newRow("both of a day's points")
            << std::vector{medicine(u"A"_s, QDate(2026, 6, 3), QDate(2026, 6, 3))}
            << u"A 5mg:1-2@0"_s;
        QTest::newRow("before and after every point")
            << std::vector{medicine(u"A"_s, QDate(2026, 5, 1), QDate(2026, 5, 31)),
                           medicine(u"B"_s, QDate(2026, 6, 11)),
                           medicine(u"C"_s, QDate(2026, 6, 6), QDate(2026, 6, 9))}
            << QString();
        // A dose change keeps its lane; a drug taken beside it gets the next one, which
        // a later drug takes again once it is free.
        QTest::newRow("lanes")
            << std::vector{medicine(u"B"_s, QDate(2026, 6, 3), QDate(2026, 6, 4)),
                           medicine(u"A"_s, QDate(2026, 6, 1), QDate(2026, 6, 2)),
                           medicine(u"A"_s, QDate(2026, 6, 3)),
                           medicine(u"C"_s, QDate(2026, 6, 5), QDate(2026, 6, 10))}
            << u"A 5mg:0-0@0 B 5mg:1-2@0 A 5mg:1-4@1 C 5mg:3-4@0"_s;
    }

    void spans() {
        QFETCH(std::vector<Medication>, medicines);
        QFETCH(QString, spans);
        QCOMPARE(describe(tolvi::medicineSpans(days(), medicines)), spans);
    }

    // The chart draws a band over the points of each period and makes room above the plot
    // for the lanes; without medicines it is laid out as it always was.
    void chartDrawsBandsOverTheirPoints() {
        tolvi::PressureChart chart;
        tolvi::ChartPoints points;
        for (int i = 0; i < 10; ++i) {
            for (auto& series : points.series)
                series.append(QPointF(i, 120 + i));
            points.labels << QDate(2026, 6, i + 1).toString(u"MM/dd"_s);
            points.days << QDate(2026, 6, i + 1);
        }
        chart.setPoints(points);
        chart.resize(800, 500);
        QCoreApplication::processEvents();
        const QRectF plain = chart.plotArea();
        QVERIFY(chart.medicineBands().bandRects().isEmpty());

        chart.setMedications({medicine(u"A"_s, QDate(2026, 6, 3), QDate(2026, 6, 5)),
                              medicine(u"B"_s, QDate(2026, 6, 4))});
        QCoreApplication::processEvents();
        const QRectF plot = chart.plotArea();
        QVERIFY(plot.top() >= plain.top() + 2 * tolvi::MedicineBands::barHeight());
        const QList<QRectF> bands = chart.medicineBands().bandRects();
        QCOMPARE(bands.size(), 2);
        const double perPoint = plot.width() / 9;
        QCOMPARE(bands[0].left(), plot.left() + 1.5 * perPoint);
        QCOMPARE(bands[0].right(), plot.left() + 4.5 * perPoint);
        QCOMPARE(bands[1].right(), plot.right());
        const QList<QRectF> bars = chart.medicineBands().barRects();
        QVERIFY(bars[0].bottom() <= bars[1].top() + 0.01 && bars[1].bottom() <= plot.top() + 0.01);

        chart.setMedications({});
        QCoreApplication::processEvents();
        QCOMPARE(chart.plotArea(), plain);
    }
};

QTEST_MAIN(TestMedicineBands)
#include "test_medicine_bands.moc"
