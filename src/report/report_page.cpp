#include "report_page.h"

#include "doctor_report.h"
#include "evaluation/evaluation_texts.h"
#include "report_table.h"
#include "views/chart_printer.h"
#include "views/pressure_chart.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

namespace tolvi::report {

namespace {

class DoctorReportTexts {
    Q_DECLARE_TR_FUNCTIONS(DoctorReport)
};

// The page is laid out in tenths of a millimetre.
constexpr double kPageWidth = 1800.0;
constexpr double kPageHeight = 2670.0;
constexpr double kUnitsPerInch = 254.0;
// The chart is laid out as in a window on a screen of this resolution, then scaled.
constexpr double kChartLayoutDpi = 96.0;
constexpr double kChartHeight = 900.0;
constexpr double kGap = 24.0;

QFont pageFont(int units, bool bold = false) {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(units);
    font.setBold(bold);
    return font;
}

class PageWriter {
public:
    explicit PageWriter(QPainter& painter)
        : painter_(painter) {}

    double y() const { return y_; }
    void skip(double units) { y_ += units; }

    void line(const QString& text, const QFont& font, Qt::Alignment align = Qt::AlignLeft) {
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        const QFontMetricsF metrics(font);
        const double height = metrics.height() * 1.25;
        painter_.drawText(QRectF(0, y_, kPageWidth, height), align | Qt::AlignVCenter,
                          metrics.elidedText(text, Qt::ElideRight, kPageWidth));
        y_ += height;
    }

    void wrapped(const QString& text, const QFont& font) {
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        const QRectF box =
            painter_.boundingRect(QRectF(0, y_, kPageWidth, kPageHeight), Qt::TextWordWrap, text);
        painter_.drawText(QRectF(0, y_, kPageWidth, box.height()), Qt::TextWordWrap, text);
        y_ += box.height();
    }

    void heading(const QString& text) {
        skip(kGap);
        line(text, pageFont(34, true));
        painter_.setPen(QPen(Qt::black, 3));
        painter_.drawLine(QPointF(0, y_), QPointF(kPageWidth, y_));
        skip(10);
    }

    void table(const ReportTable& table, const QFont& font) {
        y_ += drawReportTable(painter_, QPointF(0, y_), kPageWidth, table, font);
    }

    void chart(const DoctorReport& report) {
        PressureChart chart;
        chart.setPoints(report.chart);
        chart.setReferenceLinesShown(true);
        const double pixelsPerUnit = kChartLayoutDpi / kUnitsPerInch;
        renderChart(chart, painter_, QRectF(0, y_, kPageWidth, kChartHeight),
                    QSizeF(kPageWidth * pixelsPerUnit, kChartHeight * pixelsPerUnit));
        y_ += kChartHeight;
    }

private:
    QPainter& painter_;
    double y_ = 0.0;
};

QString valueText(const std::optional<Measurement>& reading, int Measurement::*value) {
    return reading ? QString::number((*reading).*value) : QString();
}

QString commentOf(const ReportDay& day) {
    const QString morning = day.morning ? day.morning->comment : QString();
    const QString evening = day.evening ? day.evening->comment : QString();
    if (!morning.isEmpty() && !evening.isEmpty())
        return DoctorReportTexts::tr("朝: %1 / 夜: %2").arg(morning, evening);
    return morning.isEmpty() ? evening : morning;
}

ReportTable dayTable(const DoctorReport& report) {
    ReportTable table;
    const QString morning = DoctorReportTexts::tr("朝");
    const QString evening = DoctorReportTexts::tr("夜");
    table.columns = {{QString(), DoctorReportTexts::tr("日付")}};
    for (const QString& time : {morning, evening})
        table.columns << ReportColumn{time, DoctorReportTexts::tr("最高")}
                      << ReportColumn{time, DoctorReportTexts::tr("最低")}
                      << ReportColumn{time, DoctorReportTexts::tr("脈拍")};
    table.columns << ReportColumn{QString(), DoctorReportTexts::tr("コメント"), true};
    for (const ReportDay& day : report.days) {
        QStringList row{day.day.toString(kDateFormat)};
        for (const auto* reading : {&day.morning, &day.evening})
            row << valueText(*reading, &Measurement::systolic)
                << valueText(*reading, &Measurement::diastolic)
                << valueText(*reading, &Measurement::pulse);
        row << commentOf(day);
        table.rows << row;
    }
    return table;
}

ReportTable seriesTable(const evaluation::Evaluation& evaluation) {
    const evaluation::FigureTable figures = evaluation::figureTable(evaluation);
    ReportTable table;
    for (const evaluation::FigureColumn& column : figures.columns)
        table.columns << ReportColumn{column.group, column.label};
    table.columns.last().fills = true;
    table.rows = figures.rows;
    return table;
}

} // namespace

void drawDoctorReport(const DoctorReport& report, QPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(
            DoctorReportTexts::tr("医師用レポートを描けません: 出力先を開始できませんでした")
                .toStdString());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scale = std::min(device.width() / kPageWidth, device.height() / kPageHeight);
    painter.translate((device.width() - kPageWidth * scale) / 2, 0);
    painter.scale(scale, scale);

    PageWriter page(painter);
    page.line(DoctorReportTexts::tr("作成日: %1").arg(report.printedOn.toString(kDateFormat)),
              pageFont(30), Qt::AlignRight);
    page.line(DoctorReportTexts::tr("家庭血圧の記録(医師用)"), pageFont(60, true));
    page.skip(10);
    page.line(DoctorReportTexts::tr("氏名: %1").arg(report.name), pageFont(40, true));
    page.line(
        DoctorReportTexts::tr("評価期間: %1").arg(evaluation::periodText(report.evaluation.period)),
        pageFont(34));

    page.heading(DoctorReportTexts::tr("朝と夜の平均"));
    page.table(seriesTable(report.evaluation), pageFont(26));
    page.skip(12);
    for (const QString& text : evaluation::assessmentLines(report.evaluation))
        page.line(text, pageFont(32));

    page.heading(DoctorReportTexts::tr("直近%1日のグラフ(%2)")
                     .arg(kChartDays)
                     .arg(evaluation::periodText(report.chartPeriod)));
    page.chart(report);
    page.line(DoctorReportTexts::tr("破線: 家庭高血圧の基準(%1/%2mmHg)  点線: 降圧目標(%3/%4mmHg)  "
                                    "太線: %5回の移動平均")
                  .arg(evaluation::kHomeHypertension.systolic)
                  .arg(evaluation::kHomeHypertension.diastolic)
                  .arg(evaluation::kTarget.systolic)
                  .arg(evaluation::kTarget.diastolic)
                  .arg(kAverageWindow),
              pageFont(26));

    page.heading(DoctorReportTexts::tr("直近%1日の測定値").arg(kTableDays));
    page.table(dayTable(report), pageFont(26));

    page.skip(kGap);
    page.wrapped(evaluation::methodLine(report.evaluation.method), pageFont(28));
    page.skip(10);
    page.wrapped(evaluation::disclaimer(), pageFont(32, true));

    if (!painter.end())
        throw ReportError(
            DoctorReportTexts::tr("医師用レポートを描けません: 出力を終えられませんでした")
                .toStdString());
}

} // namespace tolvi::report
