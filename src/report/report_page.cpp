/*
 * Lays out the doctor's report in page units and paints it onto a paint device. drawContents fixes
 * the order of the parts and hands them to a PageWriter, which tracks the height used and breaks
 * to a new page where a part does not fit. Each drawing function runs this layout twice: on a
 * scratch image to learn the page total for the running heads, then on the real device; both break
 * alike because texts are measured without reference to the device. dayTable and leftOutNotes
 * number left-out readings independently, so both must walk the days in the same order.
 */
#include "report_page.h"

#include "doctor_report.h"
#include "evaluation/evaluation_texts.h"
#include "report_chart.h"
#include "report_table.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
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

// The size is in pixels, which the painter's scale turns into page units; a point size would also
// follow the device's resolution and upset the layout.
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

// Must equal what heading() moves down for a one-line text: the gap above, the line, and 10 units
// after the rule.
double headingHeight() {
    return kGap + lineHeight(headingFont()) + 10;
}

// The width decides where the text wraps. The extra quarter of a font height is added once for the
// whole paragraph, so one line of height h takes 1.25h, as in lineHeight, and two lines about
// 2.25h.
double wrappedHeight(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(0, 0, kPageWidth, kPageHeight), Qt::TextWordWrap, text)
               .height() +
           metrics.height() * 0.25;
}

// Writes the report's contents down the pages, beginning a new page where a part does not
// fit. Every page is laid out the same whatever the device; only the pages `shown` are
// painted (all when it is empty), so a first run counts the pages and a second draws them.
class PageWriter {
public:
    // The painter must already be active on the device, as page 0 is set up at once. Painter,
    // device and report are kept by reference and must outlive the writer.
    PageWriter(QPainter& painter, const QPaintDevice& device, QPagedPaintDevice* paged,
               std::optional<int> shown, const DoctorReport& report, int pageCount)
        : painter_(painter)
        , device_(device)
        , paged_(paged)
        , shown_(shown)
        , report_(report)
        , pageCount_(pageCount) {
        beginPage();
    }

    double y() const { return y_; }
    double room() const { return kPageHeight - y_; }
    int pages() const { return page_ + 1; }
    void skip(double units) { y_ += units; }

    // Begins a new page unless `height` fits below.
    void keepTogether(double height) {
        // At the top of a page nothing is gained by moving on, so a part taller than the page is
        // drawn there instead of leaving a blank page before it.
        if (height > room() && y_ > top_)
            nextPage();
    }

    // One line; a text too long for the page wraps rather than being cut.
    void line(const QString& text, const QFont& font, Qt::Alignment align = Qt::AlignLeft) {
        if (QFontMetricsF(font).horizontalAdvance(text) > kPageWidth) {
            wrapped(text, font);
            return;
        }
        const double height = lineHeight(font);
        keepTogether(height);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        painter_.drawText(QRectF(0, y_, kPageWidth, height), align | Qt::AlignVCenter, text);
        y_ += height;
    }

    void wrapped(const QString& text, const QFont& font) {
        const double height = wrappedHeight(text, font);
        keepTogether(height);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        painter_.drawText(QRectF(0, y_, kPageWidth, height), Qt::TextWordWrap, text);
        y_ += height;
    }

    // A heading stays with at least `following` of what comes under it.
    void heading(const QString& text, double following) {
        // Space for the heading and what follows is claimed in one go, so that line() does not
        // break the page between the gap and the text.
        keepTogether(headingHeight() + following);
        skip(kGap);
        line(text, headingFont());
        painter_.setPen(QPen(Qt::black, 3));
        painter_.drawLine(QPointF(0, y_), QPointF(kPageWidth, y_));
        skip(10);
    }

    // A table runs on over as many pages as it needs, its header repeated on each.
    void table(const ReportTable& table, const QFont& font) {
        for (int first = 0; first < table.rows.size();) {
            // rowsFitting counts at least one row even when it is too tall, so the test below
            // decides whether that row fits here. On a fresh page it is drawn regardless, which
            // lets the loop end.
            const int count = rowsFitting(table, font, kPageWidth, first, room());
            if (y_ > top_ &&
                reportTableHeight(rowsOf(table, first, 1), font, kPageWidth) > room()) {
                nextPage();
                continue;
            }
            y_ += drawReportTable(painter_, QPointF(0, y_), kPageWidth, rowsOf(table, first, count),
                                  font);
            first += count;
            if (first < table.rows.size())
                nextPage();
        }
    }

    // A table at the left and a chart in the width it leaves; the taller sets the height.
    void tableAndChart(const ReportTable& table, double tableWidth, const QFont& font,
                       const ReportChart& chart, double chartHeight) {
        const double tableHeight = reportTableHeight(table, font, tableWidth);
        keepTogether(std::max(tableHeight, chartHeight));
        drawReportTable(painter_, QPointF(0, y_), tableWidth, table, font);
        // Beside a table 900 units wide the chart starts at 930 and is 870 wide, ending at the
        // page's right edge.
        const double left = tableWidth + kGap * 1.5;
        drawReportChart(painter_, QRectF(left, y_, kPageWidth - left, chartHeight), chart,
                        pageFont(kSmallText));
        y_ += std::max(tableHeight, chartHeight);
    }

    void chart(const ReportChart& chart, double height) {
        keepTogether(height);
        drawReportChart(painter_, QRectF(0, y_, kPageWidth, height), chart, pageFont(kSmallText));
        y_ += height;
    }

    void nextPage() {
        ++page_;
        // The device is asked for a new page only when all pages are painted; when counting or
        // painting a single page it stays on the page it has.
        if (paged_ && !shown_ && !paged_->newPage())
            throw ReportError(DoctorReportTexts::tr(
                                  "医師用レポートを描けません: 次のページを始められませんでした")
                                  .toStdString());
        beginPage();
    }

private:
    void beginPage() {
        // The previous page's transform and clip are undone first; otherwise the scales would
        // multiply, and an empty clip would hide a later page that is to be shown.
        painter_.resetTransform();
        painter_.setClipping(false);
        // The smaller ratio keeps the whole page visible: on a device of 4000 by 5340 the ratios
        // are 2.22 and 2, so the scale is 2 and the page, 3600 wide, is moved right by 200.
        const double scale = std::min(device_.width() / kPageWidth, device_.height() / kPageHeight);
        painter_.translate((device_.width() - kPageWidth * scale) / 2, 0);
        painter_.scale(scale, scale);
        // A page not asked for is laid out but not painted.
        if (shown_ && *shown_ != page_)
            painter_.setClipRect(QRectF(), Qt::ReplaceClip);
        y_ = 0.0;
        // When counting, the total in this running head is still 0, but the page is clipped away
        // and the head's height stays the same while it fits on one line.
        if (page_ > 0) {
            const evaluation::Evaluation& evaluation = report_.evaluation;
            line(DoctorReportTexts::tr("氏名: %1  評価期間: %2  作成日: %3(%4/%5)")
                     .arg(report_.name, evaluation::periodText(evaluation.period),
                          report_.printedOn.toString(kDateFormat))
                     .arg(page_ + 1)
                     .arg(pageCount_),
                 pageFont(kSmallText), Qt::AlignRight);
        }
        // The parts start here; keepTogether and table compare y_ with it to tell a fresh page
        // from a used one.
        top_ = y_;
    }

    QPainter& painter_;
    const QPaintDevice& device_;
    QPagedPaintDevice* paged_;
    // A value matching no page, such as -1, lays everything out and paints nothing.
    std::optional<int> shown_;
    const DoctorReport& report_;
    int pageCount_;
    int page_ = 0;
    double y_ = 0.0;
    double top_ = 0.0;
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
    // With both comments the cell holds two lines split by a newline, which the table's filling
    // column keeps when it wraps.
    QStringList lines;
    if (day.morning && !day.morning->comment.isEmpty())
        lines << DoctorReportTexts::tr("朝: %1").arg(day.morning->comment);
    if (day.evening && !day.evening->comment.isEmpty())
        lines << DoctorReportTexts::tr("夜: %1").arg(day.evening->comment);
    return lines.join(u'\n');
}

// A missing reading does not count as left out, so no mark is spent on it.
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

// Runs once for counting and once for painting, so nothing here may depend on the device or the
// page shown; otherwise the counted total would not match the pages drawn.
void drawContents(PageWriter& page, const DoctorReport& report) {
    const evaluation::Evaluation& evaluation = report.evaluation;
    const QFont small = pageFont(kSmallText);
    page.line(DoctorReportTexts::tr("作成日: %1").arg(report.printedOn.toString(kDateFormat)),
              small, Qt::AlignRight);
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
                     small);
    for (const QString& note : reportNotes(report))
        page.wrapped(note, pageFont(kSmallText, true));

    page.heading(DoctorReportTexts::tr("要約"), lineHeight(pageFont(kSummaryText)) * 2);
    for (const QString& text : evaluation::summaryLines(evaluation))
        page.line(text, pageFont(kSummaryText));
    page.skip(6);
    for (const QString& text : evaluation::assessmentLines(evaluation, report.medicines))
        page.line(text, pageFont(kVerdictText, true));

    if (report.comparison) {
        ReportTable table = figureReportTable(evaluation::comparisonTable(*report.comparison));
        // A filling last column stretches the table to the page width, the width its height is
        // measured with below.
        table.columns.last().fills = true;
        const QString note = evaluation::comparisonNote(*report.comparison);
        page.heading(DoctorReportTexts::tr("服薬の変更の前後: %1")
                         .arg(evaluation::changeText(report.comparison->change)),
                     wrappedHeight(note, small) + reportTableHeight(table, small, kPageWidth));
        page.wrapped(note, small);
        page.table(table, small);
    }

    ReportTable series = figureReportTable(evaluation::figureTable(evaluation));
    series.columns.last().fills = true;
    page.heading(DoctorReportTexts::tr("朝と夜の平均(詳細)"),
                 reportTableHeight(series, small, kPageWidth));
    page.table(series, small);

    const QString chartNote =
        DoctorReportTexts::tr("網掛けは評価期間です。脈拍はグラフに描かず、表に示します。");
    const QString events = marksText(report.chart);
    const double below =
        wrappedHeight(chartNote, small) + (events.isEmpty() ? 0.0 : wrappedHeight(events, small));
    // If heading and notes need 200 units, 900 units of room give a chart of 700, and 1500 give
    // 1300, cut to 1150. With 700 left only 500 would remain, under the minimum of 560, so the
    // full 1150 is asked for and heading() moves chart and notes to a new page.
    double chartHeight = page.room() - headingHeight() - below;
    if (chartHeight < kChartMinimumHeight)
        chartHeight = kChartMaximumHeight;
    chartHeight = std::min(chartHeight, kChartMaximumHeight);
    page.heading(DoctorReportTexts::tr("%1日間のグラフ(%2)")
                     .arg(report.chart.dayCount())
                     .arg(evaluation::periodText(report.chart.span)),
                 chartHeight + below);
    page.chart(report.chart, chartHeight);
    page.wrapped(chartNote, small);
    if (!events.isEmpty())
        page.wrapped(events, small);

    // The readings of the last days begin the second page.
    page.nextPage();
    const ReportTable days = dayTable(report);
    // Claims the table's header and first three rows, or fewer if there are fewer; the rest may
    // run on to further pages.
    page.heading(DoctorReportTexts::tr("直近%1日の測定値(網掛けは評価期間)").arg(kTableDays),
                 reportTableHeight(rowsOf(days, 0, 3), small, kPageWidth));
    page.table(days, small);
    for (const QString& note : leftOutNotes(report))
        page.wrapped(note, small);

    // The months' table on the left, their chart beside it as tall as the page allows.
    const ReportTable months = figureReportTable(evaluation::monthlyTable(report.months));
    // Half the page at most, so the chart beside it keeps at least 870 units.
    const double tableWidth = std::min(reportTableNaturalWidth(months, small), kPageWidth / 2);
    const QString method = evaluation::methodLine(evaluation.method);
    const QString note = evaluation::reportNote();
    const QString longEvents = marksText(report.longView);
    const double tableHeight = reportTableHeight(months, small, tableWidth);
    // Must add up the same texts and skips that follow the chart at the end of this function, or
    // the last lines could slip onto another page.
    const double after = (longEvents.isEmpty() ? 0.0 : wrappedHeight(longEvents, small)) + kGap +
                         wrappedHeight(method, small) + 6 + wrappedHeight(note, small);
    double longHeight = page.room() - headingHeight() - kGap - after;
    // The chart may be no lower than the table beside it, nor than 480 units. With 400 units left
    // and a table of 300, longHeight becomes 1150, and heading() begins a new page where that does
    // not fit.
    if (longHeight < std::max(tableHeight, kLongViewMinimumHeight))
        longHeight = kChartMaximumHeight;
    longHeight =
        std::clamp(longHeight, std::max(tableHeight, kLongViewMinimumHeight), kChartMaximumHeight);
    // report.months must hold at least one month, as its first and last give the heading's range.
    page.heading(DoctorReportTexts::tr("長期の推移: 月ごとの平均(%1〜%2)")
                     .arg(report.months.front().month.toString(QStringLiteral("yyyy/MM")),
                          report.months.back().month.toString(QStringLiteral("yyyy/MM"))),
                 longHeight + kGap);
    page.skip(kGap / 2);
    page.tableAndChart(months, tableWidth, small, report.longView, longHeight);
    if (!longEvents.isEmpty())
        page.wrapped(longEvents, small);

    page.skip(kGap);
    page.wrapped(method, small);
    page.skip(6);
    page.wrapped(note, small);
}

void begin(QPainter& painter, QPaintDevice& device) {
    if (!painter.begin(&device))
        throw ReportError(
            DoctorReportTexts::tr("医師用レポートを描けません: 出力先を開始できませんでした")
                .toStdString());
    // The hints are set after begin(), which resets the painter's state.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

// Ending explicitly lets a failure be thrown; the painter's destructor would also end the painting
// but could not report it.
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
    // The columns come out as 0 the date, 1 to 3 the morning, 4 to 6 the evening and 7 the
    // comment; the time of day as group gives each trio a shared heading.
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
        // Goes through the two readings in column order; `column` is the first of the reading's
        // three cells, so an impossible evening reading strikes 4, 5 and 6.
        for (const auto* reading : {&day.morning, &day.evening}) {
            cells << valueText(*reading, &Measurement::systolic)
                  << valueText(*reading, &Measurement::diastolic)
                  << valueText(*reading, &Measurement::pulse);
            if (leftOut(*reading)) {
                // Marks are numbered across the whole table and follow the date, so a first day
                // with both readings left out shows ※1 ※2.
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

// The next mark is the number of notes so far plus one, which gives dayTable's numbers as long as
// both go day by day, morning before evening.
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
    if (!report.periodNote.isEmpty())
        notes << report.periodNote;
    if (report.emptyPeriodAsked)
        notes << evaluation::latestDaysNote(*report.emptyPeriodAsked, report.evaluation.period);
    notes << evaluation::periodNotes(report.evaluation, report.dates);
    if (const QString across =
            evaluation::changesWithinNote(report.changes, report.evaluation.period);
        !across.isEmpty())
        notes << across;
    return notes;
}

// The scratch image's size does not matter, since breaks are decided in page units, and page -1 is
// never reached, so nothing is painted. The total is passed as 0 because it is what this run finds
// out.
int doctorReportPageCount(const DoctorReport& report) {
    QImage scratch(8, 12, QImage::Format_RGB32);
    QPainter painter(&scratch);
    PageWriter page(painter, scratch, nullptr, -1, report, 0);
    drawContents(page, report);
    return page.pages();
}

// Beginning the painter opens the device's first page, so newPage() is needed only from the second
// page on.
void drawDoctorReport(const DoctorReport& report, QPagedPaintDevice& device) {
    const int pages = doctorReportPageCount(report);
    QPainter painter;
    begin(painter, device);
    PageWriter page(painter, device, &device, std::nullopt, report, pages);
    drawContents(page, report);
    end(painter);
}

// All pages are laid out, but those other than `index` are clipped away, and the null paged device
// means no new page is begun. An index beyond the last page paints nothing.
void drawDoctorReportPage(const DoctorReport& report, QPaintDevice& device, int index) {
    const int pages = doctorReportPageCount(report);
    QPainter painter;
    begin(painter, device);
    PageWriter page(painter, device, nullptr, index, report, pages);
    drawContents(page, report);
    end(painter);
}

} // namespace tolvi::report
