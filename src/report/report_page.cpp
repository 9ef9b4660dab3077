#include "report_page.h"

#include "doctor_report.h"
#include "evaluation/evaluation_texts.h"
#include "report_chart.h"
#include "report_table.h"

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
constexpr double kGap = 20.0;
// The chart takes the height the rest of the page leaves, within these bounds.
constexpr double kChartMinimumHeight = 560.0;
constexpr double kChartMaximumHeight = 860.0;

QFont pageFont(int units, bool bold = false) {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(units);
    font.setBold(bold);
    return font;
}

const QFont& headingFont() {
    static const QFont font = pageFont(32, true);
    return font;
}

double headingHeight() {
    return kGap + QFontMetricsF(headingFont()).height() * 1.25 + 10;
}

double wrappedHeight(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(0, 0, kPageWidth, kPageHeight), Qt::TextWordWrap, text)
        .height();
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
        const double height = wrappedHeight(text, font);
        painter_.drawText(QRectF(0, y_, kPageWidth, height), Qt::TextWordWrap, text);
        y_ += height;
    }

    void heading(const QString& text) {
        skip(kGap);
        line(text, headingFont());
        painter_.setPen(QPen(Qt::black, 3));
        painter_.drawLine(QPointF(0, y_), QPointF(kPageWidth, y_));
        skip(10);
    }

    void table(const ReportTable& table, const QFont& font) {
        y_ += drawReportTable(painter_, QPointF(0, y_), kPageWidth, table, font);
    }

    void chart(const ReportChart& chart, double height) {
        drawReportChart(painter_, QRectF(0, y_, kPageWidth, height), chart, pageFont(22));
        y_ += height;
    }

private:
    QPainter& painter_;
    double y_ = 0.0;
};

// A value as the table lists it: a 0, how a value that was not measured is kept, as "—".
QString valueText(const std::optional<Measurement>& reading, int Measurement::*value) {
    if (!reading)
        return QString();
    const int number = (*reading).*value;
    return number > 0 ? QString::number(number) : QStringLiteral("—");
}

QString commentOf(const ReportDay& day) {
    const QString morning = day.morning ? day.morning->comment : QString();
    const QString evening = day.evening ? day.evening->comment : QString();
    if (!morning.isEmpty() && !evening.isEmpty())
        return DoctorReportTexts::tr("朝: %1 / 夜: %2").arg(morning, evening);
    return morning.isEmpty() ? evening : morning;
}

} // namespace

ReportTable dayTable(const DoctorReport& report) {
    ReportTable table;
    const QString morning = DoctorReportTexts::tr("朝");
    const QString evening = DoctorReportTexts::tr("夜");
    const QString pressure = evaluation::pressureUnit();
    const QString pulse = evaluation::pulseUnit();
    table.columns = {{QString(), DoctorReportTexts::tr("日付")}};
    for (const QString& time : {morning, evening})
        table.columns << ReportColumn{time, DoctorReportTexts::tr("最高 %1").arg(pressure)}
                      << ReportColumn{time, DoctorReportTexts::tr("最低 %1").arg(pressure)}
                      << ReportColumn{time, DoctorReportTexts::tr("脈拍 %1").arg(pulse)};
    table.columns << ReportColumn{QString(), DoctorReportTexts::tr("コメント"), true};
    for (const ReportDay& day : report.days) {
        QStringList row{day.day.toString(kDateFormat)};
        for (const auto* reading : {&day.morning, &day.evening})
            row << valueText(*reading, &Measurement::systolic)
                << valueText(*reading, &Measurement::diastolic)
                << valueText(*reading, &Measurement::pulse);
        row << commentOf(day);
        if (day.evaluated)
            table.shadedRows << static_cast<int>(table.rows.size());
        table.rows << row;
    }
    return table;
}

QStringList reportNotes(const DoctorReport& report) {
    QStringList notes;
    if (!report.periodNote.isEmpty())
        notes << report.periodNote;
    if (report.emptyPeriodAsked)
        notes << evaluation::latestDaysNote(*report.emptyPeriodAsked, report.evaluation.period);
    notes << evaluation::periodNotes(report.evaluation, report.dates);
    return notes;
}

namespace {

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

    const evaluation::Evaluation& evaluation = report.evaluation;
    PageWriter page(painter);
    page.line(DoctorReportTexts::tr("作成日: %1").arg(report.printedOn.toString(kDateFormat)),
              pageFont(26), Qt::AlignRight);
    page.line(DoctorReportTexts::tr("家庭血圧の記録(医師用)"), pageFont(54, true));
    page.line(DoctorReportTexts::tr("氏名: %1").arg(report.name), pageFont(38, true));
    page.line(DoctorReportTexts::tr("評価期間: %1(%2日間)")
                  .arg(evaluation::periodText(evaluation.period))
                  .arg(evaluation.period.dayCount()),
              pageFont(30));
    for (const QString& note : reportNotes(report))
        page.wrapped(note, pageFont(26, true));

    page.heading(DoctorReportTexts::tr("要約"));
    for (const QString& text : evaluation::summaryLines(evaluation))
        page.line(text, pageFont(32));
    page.skip(6);
    for (const QString& text : evaluation::assessmentLines(evaluation))
        page.line(text, pageFont(28, true));

    page.heading(DoctorReportTexts::tr("朝と夜の平均(詳細)"));
    page.table(seriesTable(evaluation), pageFont(22));

    const ReportTable days = dayTable(report);
    const QFont dayFont = pageFont(22);
    const QString method = evaluation::methodLine(evaluation.method);
    const QString note = evaluation::reportNote();
    const QString chartNote =
        DoctorReportTexts::tr("網掛けは評価期間です。脈拍はグラフに描かず、表に示します。");
    const double below = QFontMetricsF(pageFont(22)).height() * 1.25 + headingHeight() +
                         reportTableHeight(days, dayFont) + kGap +
                         wrappedHeight(method, pageFont(22)) + 6 +
                         wrappedHeight(note, pageFont(24));
    const double chartHeight = std::clamp(kPageHeight - page.y() - headingHeight() - below,
                                          kChartMinimumHeight, kChartMaximumHeight);

    page.heading(DoctorReportTexts::tr("直近%1日のグラフ(%2)")
                     .arg(kChartDays)
                     .arg(evaluation::periodText(report.chart.span)));
    page.chart(report.chart, chartHeight);
    page.line(chartNote, pageFont(22));

    page.heading(DoctorReportTexts::tr("直近%1日の測定値(網掛けは評価期間)").arg(kTableDays));
    page.table(days, dayFont);

    page.skip(kGap);
    page.wrapped(method, pageFont(22));
    page.skip(6);
    page.wrapped(note, pageFont(24));

    if (!painter.end())
        throw ReportError(
            DoctorReportTexts::tr("医師用レポートを描けません: 出力を終えられませんでした")
                .toStdString());
}

} // namespace tolvi::report
