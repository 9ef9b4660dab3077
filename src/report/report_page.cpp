#include "report_page.h"

#include "doctor_report.h"
#include "evaluation/evaluation_texts.h"
#include "report_chart.h"
#include "report_table.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPainter>

namespace tolvi::report {

namespace {

class DoctorReportTexts {
    Q_DECLARE_TR_FUNCTIONS(DoctorReport)
};

// The page is laid out in tenths of a millimetre; a point is 3.53 of them.
constexpr double kPageWidth = 1800.0;
constexpr double kPageHeight = 2670.0;
constexpr double kGap = 20.0;
// The smallest text on the page (8.5 pt), the summary (10.5 pt), the verdicts (11.3 pt).
constexpr int kSmallText = 30;
constexpr int kSummaryText = 37;
constexpr int kVerdictText = 40;
// The charts take the height the rest of their page leaves, within these bounds.
constexpr double kChartMinimumHeight = 560.0;
constexpr double kChartMaximumHeight = 1150.0;
constexpr double kLongViewMinimumHeight = 480.0;

QFont pageFont(int units, bool bold = false) {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(units);
    font.setBold(bold);
    return font;
}

const QFont& headingFont() {
    static const QFont font = pageFont(kVerdictText, true);
    return font;
}

double lineHeight(const QFont& font) {
    return QFontMetricsF(font).height() * 1.25;
}

double headingHeight() {
    return kGap + lineHeight(headingFont()) + 10;
}

double wrappedHeight(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(0, 0, kPageWidth, kPageHeight), Qt::TextWordWrap, text)
               .height() +
           metrics.height() * 0.25;
}

class PageWriter {
public:
    explicit PageWriter(QPainter& painter)
        : painter_(painter) {}

    double y() const { return y_; }
    void skip(double units) { y_ += units; }

    // One line; a text too long for the page wraps rather than being cut.
    void line(const QString& text, const QFont& font, Qt::Alignment align = Qt::AlignLeft) {
        if (QFontMetricsF(font).horizontalAdvance(text) > kPageWidth) {
            wrapped(text, font);
            return;
        }
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        const double height = lineHeight(font);
        painter_.drawText(QRectF(0, y_, kPageWidth, height), align | Qt::AlignVCenter, text);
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

    // A table at the left and a chart in the width it leaves; the taller sets the height.
    void tableAndChart(const ReportTable& table, double tableWidth, const QFont& font,
                       const ReportChart& chart, double chartHeight) {
        const double tableHeight =
            drawReportTable(painter_, QPointF(0, y_), tableWidth, table, font);
        const double left = tableWidth + kGap * 1.5;
        drawReportChart(painter_, QRectF(left, y_, kPageWidth - left, chartHeight), chart,
                        pageFont(kSmallText));
        y_ += std::max(tableHeight, chartHeight);
    }

    void chart(const ReportChart& chart, double height) {
        drawReportChart(painter_, QRectF(0, y_, kPageWidth, height), chart, pageFont(kSmallText));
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

// The day's comments in full, each marked with its time of day, one a line.
QString commentOf(const ReportDay& day) {
    QStringList lines;
    if (day.morning && !day.morning->comment.isEmpty())
        lines << DoctorReportTexts::tr("朝: %1").arg(day.morning->comment);
    if (day.evening && !day.evening->comment.isEmpty())
        lines << DoctorReportTexts::tr("夜: %1").arg(day.evening->comment);
    return lines.join(u'\n');
}

bool leftOut(const std::optional<Measurement>& reading) {
    return reading && evaluation::isImpossible(*reading);
}

QString leftOutMark(int number) {
    return DoctorReportTexts::tr("※%1").arg(number);
}

ReportTable figureReportTable(const evaluation::FigureTable& figures) {
    ReportTable table;
    for (const evaluation::FigureColumn& column : figures.columns)
        table.columns << ReportColumn{column.group, column.label};
    table.rows = figures.rows;
    return table;
}

void drawFirstPage(PageWriter& page, const DoctorReport& report) {
    const evaluation::Evaluation& evaluation = report.evaluation;
    page.line(DoctorReportTexts::tr("作成日: %1").arg(report.printedOn.toString(kDateFormat)),
              pageFont(kSmallText), Qt::AlignRight);
    page.line(DoctorReportTexts::tr("家庭血圧の記録(医師用)"), pageFont(56, true));
    page.line(DoctorReportTexts::tr("氏名: %1").arg(report.name), pageFont(44, true));
    page.line(DoctorReportTexts::tr("評価期間: %1(%2日間)")
                  .arg(evaluation::periodText(evaluation.period))
                  .arg(evaluation.period.dayCount()),
              pageFont(kSummaryText));
    if (evaluation.periods.morning != evaluation.period ||
        evaluation.periods.evening != evaluation.period)
        page.wrapped(DoctorReportTexts::tr("朝と夜はそれぞれ、この期間のうち測定のある直近%1日"
                                           "(朝 %2、夜 %3)で評価しています。")
                         .arg(evaluation::kDefaultPeriodDays)
                         .arg(evaluation::periodText(evaluation.periods.morning),
                              evaluation::periodText(evaluation.periods.evening)),
                     pageFont(kSmallText));
    for (const QString& note : reportNotes(report))
        page.wrapped(note, pageFont(kSmallText, true));

    page.heading(DoctorReportTexts::tr("要約"));
    for (const QString& text : evaluation::summaryLines(evaluation))
        page.line(text, pageFont(kSummaryText));
    page.skip(6);
    for (const QString& text : evaluation::assessmentLines(evaluation, report.medicines))
        page.line(text, pageFont(kVerdictText, true));

    if (report.comparison) {
        page.heading(DoctorReportTexts::tr("服薬の変更の前後: %1")
                         .arg(evaluation::changeText(report.comparison->change)));
        page.wrapped(evaluation::comparisonNote(*report.comparison), pageFont(kSmallText));
        ReportTable table = figureReportTable(evaluation::comparisonTable(*report.comparison));
        table.columns.last().fills = true;
        page.table(table, pageFont(kSmallText));
    }

    page.heading(DoctorReportTexts::tr("朝と夜の平均(詳細)"));
    ReportTable series = figureReportTable(evaluation::figureTable(evaluation));
    series.columns.last().fills = true;
    page.table(series, pageFont(kSmallText));

    const QString chartNote =
        DoctorReportTexts::tr("網掛けは評価期間です。脈拍はグラフに描かず、表に示します。");
    const QString events = marksText(report.chart);
    const double below = wrappedHeight(chartNote, pageFont(kSmallText)) +
                         (events.isEmpty() ? 0.0 : wrappedHeight(events, pageFont(kSmallText)));
    const double chartHeight = std::clamp(kPageHeight - page.y() - headingHeight() - below,
                                          kChartMinimumHeight, kChartMaximumHeight);
    page.heading(DoctorReportTexts::tr("%1日間のグラフ(%2)")
                     .arg(report.chart.dayCount())
                     .arg(evaluation::periodText(report.chart.span)));
    page.chart(report.chart, chartHeight);
    page.wrapped(chartNote, pageFont(kSmallText));
    if (!events.isEmpty())
        page.wrapped(events, pageFont(kSmallText));
}

void drawSecondPage(PageWriter& page, const DoctorReport& report) {
    const evaluation::Evaluation& evaluation = report.evaluation;
    page.line(DoctorReportTexts::tr("氏名: %1  評価期間: %2  作成日: %3(2/2)")
                  .arg(report.name, evaluation::periodText(evaluation.period),
                       report.printedOn.toString(kDateFormat)),
              pageFont(kSmallText), Qt::AlignRight);

    const ReportTable days = dayTable(report);
    page.heading(DoctorReportTexts::tr("直近%1日の測定値(網掛けは評価期間)").arg(kTableDays));
    page.table(days, pageFont(kSmallText));
    const QStringList footnotes = leftOutNotes(report);
    for (const QString& note : footnotes)
        page.wrapped(note, pageFont(kSmallText));

    page.heading(DoctorReportTexts::tr("長期の推移: 月ごとの平均(%1〜%2)")
                     .arg(report.months.front().month.toString(QStringLiteral("yyyy/MM")),
                          report.months.back().month.toString(QStringLiteral("yyyy/MM"))));
    // The months' table on the left, their chart beside it as tall as the page allows.
    const ReportTable months = figureReportTable(evaluation::monthlyTable(report.months));
    const QFont small = pageFont(kSmallText);
    const double tableWidth = std::min(reportTableNaturalWidth(months, small), kPageWidth / 2);
    const QString method = evaluation::methodLine(evaluation.method);
    const QString note = evaluation::reportNote();
    const QString events = marksText(report.longView);
    const double below = (events.isEmpty() ? 0.0 : wrappedHeight(events, small)) + kGap +
                         wrappedHeight(method, small) + 6 + wrappedHeight(note, small);
    const double tableHeight = reportTableHeight(months, small, tableWidth);
    const double chartHeight =
        std::clamp(kPageHeight - page.y() - kGap - below,
                   std::max(tableHeight, kLongViewMinimumHeight), kChartMaximumHeight);
    page.skip(kGap / 2);
    page.tableAndChart(months, tableWidth, small, report.longView, chartHeight);
    if (!events.isEmpty())
        page.wrapped(events, small);

    page.skip(kGap);
    page.wrapped(method, pageFont(kSmallText));
    page.skip(6);
    page.wrapped(note, pageFont(kSmallText));
}

void beginPage(QPainter& painter, const QPaintDevice& device) {
    painter.resetTransform();
    const double scale = std::min(device.width() / kPageWidth, device.height() / kPageHeight);
    painter.translate((device.width() - kPageWidth * scale) / 2, 0);
    painter.scale(scale, scale);
}

void drawPage(QPainter& painter, const QPaintDevice& device, const DoctorReport& report,
              int index) {
    beginPage(painter, device);
    PageWriter page(painter);
    if (index == 0)
        drawFirstPage(page, report);
    else
        drawSecondPage(page, report);
}

void begin(QPainter& painter, QPaintDevice& device) {
    if (!painter.begin(&device))
        throw ReportError(
            DoctorReportTexts::tr("医師用レポートを描けません: 出力先を開始できませんでした")
                .toStdString());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

void end(QPainter& painter) {
    if (!painter.end())
        throw ReportError(
            DoctorReportTexts::tr("医師用レポートを描けません: 出力を終えられませんでした")
                .toStdString());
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
    int marks = 0;
    for (const ReportDay& day : report.days) {
        const int row = static_cast<int>(table.rows.size());
        QStringList cells{day.day.toString(kDateFormat)};
        int column = 1;
        for (const auto* reading : {&day.morning, &day.evening}) {
            cells << valueText(*reading, &Measurement::systolic)
                  << valueText(*reading, &Measurement::diastolic)
                  << valueText(*reading, &Measurement::pulse);
            if (leftOut(*reading)) {
                cells[0] += u' ' + leftOutMark(++marks);
                for (int i = 0; i < 3; ++i)
                    table.struckCells << TableCell{row, column + i};
            }
            column += 3;
        }
        cells << commentOf(day);
        if (day.evaluated)
            table.shadedRows << row;
        table.rows << cells;
    }
    return table;
}

QStringList leftOutNotes(const DoctorReport& report) {
    QStringList notes;
    for (const ReportDay& day : report.days)
        for (const auto* reading : {&day.morning, &day.evening})
            if (leftOut(*reading))
                notes << DoctorReportTexts::tr("%1 %2 %3 %4/%5/%6: %7 のため、評価から除きました"
                                               "(取り消し線)。")
                             .arg(leftOutMark(static_cast<int>(notes.size()) + 1),
                                  day.day.toString(kDateFormat),
                                  reading == &day.morning ? DoctorReportTexts::tr("朝")
                                                          : DoctorReportTexts::tr("夜"))
                             .arg((*reading)->systolic)
                             .arg((*reading)->diastolic)
                             .arg((*reading)->pulse)
                             .arg(evaluation::impossibleReason(**reading));
    return notes;
}

QStringList reportNotes(const DoctorReport& report) {
    QStringList notes;
    if (report.emptyPeriodAsked)
        notes << evaluation::latestDaysNote(*report.emptyPeriodAsked, report.evaluation.period);
    notes << evaluation::periodNotes(report.evaluation, report.dates);
    return notes;
}

void drawDoctorReport(const DoctorReport& report, QPagedPaintDevice& device) {
    QPainter painter;
    begin(painter, device);
    for (int index = 0; index < kReportPages; ++index) {
        if (index > 0 && !device.newPage())
            throw ReportError(DoctorReportTexts::tr(
                                  "医師用レポートを描けません: 次のページを始められませんでした")
                                  .toStdString());
        drawPage(painter, device, report, index);
    }
    end(painter);
}

void drawDoctorReportPage(const DoctorReport& report, QPaintDevice& device, int page) {
    QPainter painter;
    begin(painter, device);
    drawPage(painter, device, report, page);
    end(painter);
}

} // namespace tolvi::report
