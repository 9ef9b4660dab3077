/*
 * Builds and drives the dialog that evaluates one person's home readings over a period. refresh
 * loads readings, medicines and events from the table into members; evaluateAndShow computes the
 * result from them and has the show functions fill the labels, tables and chart. A new period or
 * method repeats only this second step. The period lives in the two date edits, and periodChosen_
 * tells whether it was picked or is the default. showPeriod sets the edits without starting an
 * evaluation, so its callers evaluate afterwards. fitToContents comes last, once the texts and
 * tables are in place.
 */
#include "evaluation_window.h"

#include "elided_label.h"
#include "evaluation/evaluation_texts.h"
#include "long_view_chart.h"
#include "store/measurement_table.h"
#include "ui/named.h"
#include "ui/program_font.h"
#include "ui/screen_fit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tolvi {

namespace {

QDateEdit* dayEdit(QWidget* parent, const char* name) {
    auto* edit = named(new QDateEdit(parent), name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(kDateFormat);
    return edit;
}

// No scroll bars, focus or selection: fillTable sizes the widget to hold all its rows, so there is
// nothing to scroll to.
QTableWidget* figureTableWidget(QWidget* parent, const char* name) {
    auto* table = named(new QTableWidget(parent), name);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->setVisible(false);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return table;
}

// Fills a small table shown whole: as tall as its rows, as wide as its columns. A measure
// and its unit head the first of its columns only, which keeps the table narrow.
void fillTable(QTableWidget* widget, const evaluation::FigureTable& table) {
    widget->clear();
    widget->setColumnCount(static_cast<int>(table.columns.size()));
    widget->setRowCount(static_cast<int>(table.rows.size()));
    QStringList headers;
    QString group;
    for (const evaluation::FigureColumn& column : table.columns) {
        // With 平均 and 範囲 both under 最高血圧, the first header reads 最高血圧 over 平均 and the second an
        // empty line over 範囲, so the labels line up. A column without a group resets the group,
        // and the same group after it is headed again.
        const bool startsGroup = !column.group.isEmpty() && column.group != group;
        group = column.group;
        headers << (startsGroup ? EvaluationWindow::tr("%1\n%2").arg(column.group, column.label)
                    : column.group.isEmpty() ? column.label
                                             : u'\n' + column.label);
    }
    widget->setHorizontalHeaderLabels(headers);
    // A screen reader hears each column with its measure: 「最高血圧 範囲」, not 「範囲」.
    for (int column = 0; column < headers.size(); ++column) {
        const evaluation::FigureColumn& figure = table.columns[column];
        widget->horizontalHeaderItem(column)->setData(
            Qt::AccessibleTextRole,
            figure.group.isEmpty() ? figure.label : figure.group + u' ' + figure.label);
    }
    for (int row = 0; row < table.rows.size(); ++row) {
        const QStringList& cells = table.rows[row];
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // The first and the last cell of a row are aligned left, those between them right.
            const bool isNumber = column > 0 && column + 1 < cells.size();
            item->setTextAlignment(isNumber ? (Qt::AlignRight | Qt::AlignVCenter)
                                            : (Qt::AlignLeft | Qt::AlignVCenter));
            widget->setItem(row, column, item);
        }
    }
    widget->resizeColumnsToContents();
    widget->resizeRowsToContents();
    const int frame = 2 * widget->frameWidth();
    // Row heights are final only after resizeRowsToContents. A header of 40, a frame of 1 on each
    // side and three rows of 30 give 40 + 2 + 90 = 132. The height is fixed because a row cut off
    // could not be scrolled to.
    int height = widget->horizontalHeader()->sizeHint().height() + frame;
    for (int row = 0; row < widget->rowCount(); ++row)
        height += widget->rowHeight(row);
    widget->setFixedHeight(height);
    widget->setMinimumWidth(widget->horizontalHeader()->length() + frame);
}

QLabel* sectionHeading(const QString& text, QWidget* parent, const char* name) {
    auto* label = named(new QLabel(text, parent), name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// today must hold a function, as it is called before the constructor ends. The handlers are
// connected only after the widgets exist, because evaluateAndShow writes to nearly all of them.
// The last two calls then show the state with no person and no readings.
EvaluationWindow::EvaluationWindow(QWidget* parent, std::function<QDate()> today)
    : QDialog(parent)
    , today_(std::move(today)) {
    setWindowTitle(tr("家庭血圧の評価"));
    setFont(programFont(14));

    // Has no parent until setWidget hands it to the scroll area, which then owns it.
    contents_ = named(new QWidget, "contents");
    personLabel_ = named(new ElidedLabel(contents_), "personLabel");
    QFont personFont = programFont(16);
    personFont.setBold(true);
    personLabel_->setFont(personFont);

    firstDayEdit_ = dayEdit(contents_, "firstDayEdit");
    lastDayEdit_ = dayEdit(contents_, "lastDayEdit");
    defaultPeriodButton_ =
        named(new QPushButton(tr("直近%1日に戻す").arg(evaluation::kDefaultPeriodDays), contents_),
              "defaultPeriodButton");
    methodChoice_ = named(new QComboBox(contents_), "methodChoice");
    methodChoice_->addItem(tr("日本高血圧学会(JSH)"),
                           static_cast<int>(evaluation::Method::Japanese));
    methodChoice_->addItem(tr("欧州高血圧学会(ESH)"),
                           static_cast<int>(evaluation::Method::European));

    periodNoteLabel_ = named(new QLabel(contents_), "periodNoteLabel");
    periodNoteLabel_->setWordWrap(true);
    latestDaysButton_ = named(new QPushButton(contents_), "latestDaysButton");

    summaryLabel_ = named(new QLabel(contents_), "summaryLabel");
    summaryLabel_->setFont(programFont(15));
    summaryLabel_->setWordWrap(true);
    summaryLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    assessmentLabel_ = named(new QLabel(contents_), "assessmentLabel");
    QFont verdictFont = programFont(15);
    verdictFont.setBold(true);
    assessmentLabel_->setFont(verdictFont);
    assessmentLabel_->setWordWrap(true);
    assessmentLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    figuresTable_ = figureTableWidget(contents_, "figuresTable");

    comparisonHeading_ = sectionHeading(tr("服薬の変更の前後"), contents_, "comparisonHeading");
    changeChoice_ = named(new QComboBox(contents_), "changeChoice");
    changeChoice_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    comparisonNoteLabel_ = named(new QLabel(contents_), "comparisonNoteLabel");
    comparisonNoteLabel_->setWordWrap(true);
    comparisonTable_ = figureTableWidget(contents_, "comparisonTable");

    monthsTable_ = figureTableWidget(contents_, "monthsTable");
    longViewChart_ = named(new LongViewChart(contents_), "longViewChart");
    eventsLabel_ = named(new QLabel(contents_), "eventsLabel");
    eventsLabel_->setWordWrap(true);

    methodLabel_ = named(new QLabel(contents_), "methodLabel");
    methodLabel_->setWordWrap(true);
    noteLabel_ = named(new QLabel(evaluation::disclaimer(), contents_), "noteLabel");
    noteLabel_->setWordWrap(true);
    QFont noteFont = programFont(14);
    noteFont.setBold(true);
    noteLabel_->setFont(noteFont);

    auto* buttons = new QDialogButtonBox(this);
    closeButton_ =
        named(buttons->addButton(tr("閉じる"), QDialogButtonBox::RejectRole), "closeButton");

    auto* periodLabel = new QLabel(tr("期間(&T)"), contents_);
    periodLabel->setBuddy(firstDayEdit_);
    auto* methodLabel = new QLabel(tr("方法(&M)"), contents_);
    methodLabel->setBuddy(methodChoice_);
    // What a screen reader says for each control: the labels beside them name only some.
    firstDayEdit_->setAccessibleName(tr("期間の最初の日"));
    lastDayEdit_->setAccessibleName(tr("期間の最後の日"));
    methodChoice_->view()->setAccessibleName(tr("方法"));
    latestDaysButton_->setAccessibleName(tr("測定値のある最後の日を表示"));
    figuresTable_->setAccessibleName(tr("数値"));
    changeChoice_->setAccessibleName(tr("比べる変更"));
    changeChoice_->view()->setAccessibleName(tr("比べる変更"));

    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(periodLabel);
    periodRow->addWidget(firstDayEdit_);
    periodRow->addWidget(new QLabel(tr("〜"), contents_));
    periodRow->addWidget(lastDayEdit_);
    periodRow->addWidget(defaultPeriodButton_);
    measurementWeekButton_ =
        named(new QPushButton(tr("測定週間..."), contents_), "measurementWeekButton");
    measurementWeekButton_->hide();
    connect(measurementWeekButton_, &QPushButton::clicked, this,
            &EvaluationWindow::measurementWeekAsked);
    periodRow->addWidget(measurementWeekButton_);
    periodRow->addSpacing(24);
    periodRow->addWidget(methodLabel);
    periodRow->addWidget(methodChoice_);
    periodRow->addStretch();

    auto* noteRow = new QHBoxLayout;
    noteRow->addWidget(periodNoteLabel_, 1);
    noteRow->addWidget(latestDaysButton_);

    auto* contentsLayout = new QVBoxLayout(contents_);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    contentsLayout->addWidget(personLabel_);
    contentsLayout->addLayout(periodRow);
    contentsLayout->addLayout(noteRow);
    contentsLayout->addWidget(summaryLabel_);
    contentsLayout->addWidget(assessmentLabel_);
    contentsLayout->addWidget(figuresTable_);
    auto* changeRow = new QHBoxLayout;
    changeRow->addWidget(comparisonHeading_);
    changeRow->addWidget(changeChoice_);
    changeRow->addStretch();
    contentsLayout->addLayout(changeRow);
    contentsLayout->addWidget(comparisonNoteLabel_);
    contentsLayout->addWidget(comparisonTable_);
    contentsLayout->addWidget(
        sectionHeading(tr("長期の推移: 月ごとの平均(直近%1か月)").arg(evaluation::kLongViewMonths),
                       contents_, "longViewHeading"));
    auto* longViewRow = new QHBoxLayout;
    longViewRow->addWidget(monthsTable_, 0, Qt::AlignTop);
    longViewRow->addWidget(longViewChart_, 1, Qt::AlignTop);
    contentsLayout->addLayout(longViewRow);
    contentsLayout->addWidget(eventsLabel_);
    contentsLayout->addWidget(methodLabel_);
    contentsLayout->addWidget(noteLabel_);
    contentsLayout->addStretch();

    scrollArea_ = named(new QScrollArea(this), "scrollArea");
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setWidget(contents_);
    scrollArea_->setAccessibleName(windowTitle());

    // The smallest window still shows a dozen lines and the period's row; the rest scrolls.
    scrollArea_->setMinimumSize(fontMetrics().averageCharWidth() * 48, fontMetrics().height() * 12);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scrollArea_, 1);
    // Outside the scroll area, so the close button stays in view while the contents scroll.
    layout->addWidget(buttons);

    // A first day after the last one pulls the last along, and the handler below does the reverse,
    // so the period is not left back to front. With 1 to 14 May shown, choosing 20 May as the
    // first day gives 20 to 20 May. The two do not chase each other: once the days are equal,
    // neither condition holds.
    connect(firstDayEdit_, &QDateEdit::dateChanged, this, [this](const QDate& day) {
        if (day > lastDayEdit_->date())
            lastDayEdit_->setDate(day);
        choosePeriod();
    });
    connect(lastDayEdit_, &QDateEdit::dateChanged, this, [this](const QDate& day) {
        if (day < firstDayEdit_->date())
            firstDayEdit_->setDate(day);
        choosePeriod();
    });
    connect(defaultPeriodButton_, &QPushButton::clicked, this, [this] {
        // Set before useDefaultPeriod, which would otherwise put the preset period back. It holds
        // through later refreshes until setPerson clears it.
        presetLeft_ = true;
        useDefaultPeriod();
        evaluateAndShow();
    });
    connect(latestDaysButton_, &QPushButton::clicked, this, [this] {
        if (latestDays_)
            setPeriod(*latestDays_);
    });
    // currentIndexChanged also fires for a change made in code, which setMethod relies on.
    connect(methodChoice_, &QComboBox::currentIndexChanged, this, [this] { evaluateAndShow(); });
    // activated fires only for the user's choice, so refresh can rebuild the list without a
    // comparison being drawn at each step.
    connect(changeChoice_, &QComboBox::activated, this, [this] {
        showComparison();
        fitToContents();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    useDefaultPeriod();
    evaluateAndShow();
}

EvaluationWindow::~EvaluationWindow() = default;

// Keeps a pointer to the table, not a copy, so the table must outlive its use here. The person is
// set before the window is shown, so the readings are fresh even if follow skipped changes while
// it was hidden.
void EvaluationWindow::showFor(const MeasurementTable& table, const QString& name) {
    table_ = &table;
    setPerson(name);
    show();
    raise();
    activateWindow();
}

// Only stores the function; it is first asked at the next useDefaultPeriod. It may return nullopt
// for a person without a preset, and the ordinary default then applies.
void EvaluationWindow::setPresetPeriod(
    std::function<std::optional<PresetPeriod>(const QString& name)> preset) {
    presetPeriod_ = std::move(preset);
    measurementWeekButton_->show();
}

// Forgets a picked period and a preset that was left, even when the name is the same. follow calls
// refresh instead when both should be kept.
void EvaluationWindow::setPerson(const QString& name) {
    name_ = name;
    periodChosen_ = false;
    presetLeft_ = false;
    refresh();
}

void EvaluationWindow::refresh() {
    readings_.clear();
    medicines_.clear();
    events_.clear();
    // With no table, a closed one or no name the lists stay empty, so nothing of the previous
    // person remains on show.
    if (table_ && table_->isOpen() && !name_.isEmpty()) {
        readings_ = table_->readingsNewestFirst(name_);
        medicines_ = medicationsOf(*table_, name_);
        events_ = eventsOf(*table_, name_);
    }
    // The change chosen stays chosen while it is still there.
    const std::optional<evaluation::TreatmentChange> chosen = chosenChange();
    // chosenChange looks up the combo box's index in changes_, so it has to be read before either
    // is replaced.
    changes_ = evaluation::treatmentChanges(medicines_, events_, today_());
    changeChoice_->clear();
    for (const evaluation::TreatmentChange& change : changes_)
        changeChoice_->addItem(evaluation::changeText(change));
    // Else the latest change of a medicine, the one the question is mostly about.
    auto shown = chosen ? std::find(changes_.begin(), changes_.end(), *chosen) : changes_.end();
    if (shown == changes_.end())
        shown = std::find_if(changes_.begin(), changes_.end(), [](const auto& change) {
            return change.kind != evaluation::ChangeKind::Event;
        });
    // This draws nothing yet; evaluateAndShow below calls showComparison. When there are only
    // events, the combo box stays at index 0, the newest, which it selected itself when the first
    // item went in.
    if (shown != changes_.end())
        changeChoice_->setCurrentIndex(static_cast<int>(shown - changes_.begin()));
    // Comes after the readings are loaded, since the default is derived from them.
    if (!periodChosen_)
        useDefaultPeriod();
    evaluateAndShow();
}

void EvaluationWindow::follow(const QString& name) {
    // A closed window reads the readings again when it is shown.
    if (!isVisible())
        return;
    if (name != name_)
        setPerson(name);
    else
        refresh();
}

void EvaluationWindow::setPeriod(const evaluation::Period& period) {
    // The argument must be used before evaluateAndShow: latestDaysButton_ passes a reference into
    // latestDays_, which showPeriodNotes resets during the evaluation.
    showPeriod(period);
    periodChosen_ = true;
    evaluateAndShow();
}

evaluation::Period EvaluationWindow::period() const {
    return {firstDayEdit_->date(), lastDayEdit_->date()};
}

void EvaluationWindow::setMethod(evaluation::Method method) {
    // Evaluates through currentIndexChanged, so setting the method already chosen does nothing.
    methodChoice_->setCurrentIndex(methodChoice_->findData(static_cast<int>(method)));
}

evaluation::Method EvaluationWindow::method() const {
    return static_cast<evaluation::Method>(methodChoice_->currentData().toInt());
}

void EvaluationWindow::choosePeriod() {
    // The edits also emit dateChanged while showPeriod fills them; that must not count as the
    // user's choice or evaluate a half-set period.
    if (showingPeriod_)
        return;
    periodChosen_ = true;
    evaluateAndShow();
}

// Shows the preset period if this person has one and it has not been left, else the default
// derived from the readings. The caller evaluates next.
void EvaluationWindow::useDefaultPeriod() {
    periodChosen_ = false;
    presetNote_.clear();
    if (presetPeriod_ && !presetLeft_ && !name_.isEmpty()) {
        if (const std::optional<PresetPeriod> preset = presetPeriod_(name_)) {
            // A measurement week: both series over its days.
            presetNote_ = preset->note;
            defaultPeriods_ = evaluation::SeriesPeriods::whole(preset->period);
            showPeriod(preset->period);
            return;
        }
    }
    defaultPeriods_ = evaluation::defaultPeriods(readings_, today_());
    showPeriod(defaultPeriods_.span);
}

evaluation::SeriesPeriods EvaluationWindow::periods() const {
    // The default periods hold more than the two edits can express, so they apply only while the
    // edits still show their span. Otherwise, for example when a preset ends after today and the
    // edit was held at today, both series take the period on display.
    if (!periodChosen_ && defaultPeriods_.span == period())
        return defaultPeriods_;
    return evaluation::SeriesPeriods::whole(period());
}

std::optional<evaluation::TreatmentChange> EvaluationWindow::chosenChange() const {
    const int index = changeChoice_->currentIndex();
    if (index < 0 || index >= static_cast<int>(changes_.size()))
        return std::nullopt;
    return changes_[static_cast<std::size_t>(index)];
}

void EvaluationWindow::chooseChange(int index) {
    // Setting the index in code does not emit activated, so the comparison is drawn here.
    changeChoice_->setCurrentIndex(index);
    showComparison();
    fitToContents();
}

void EvaluationWindow::showPeriod(const evaluation::Period& period) {
    showingPeriod_ = true;
    // Readings dated after today take part in no period.
    const QDate today = today_();
    // The limit is renewed before the dates go in: in a window left open past midnight the old one
    // would hold the new last day at yesterday.
    firstDayEdit_->setMaximumDate(today);
    lastDayEdit_->setMaximumDate(today);
    firstDayEdit_->setDate(period.first);
    lastDayEdit_->setDate(period.last);
    showingPeriod_ = false;
}

void EvaluationWindow::evaluateAndShow() {
    // Replaced first, because the show functions below read it.
    evaluation_ = evaluation::evaluate(readings_, periods(), method());
    personLabel_->setFullText(name_.isEmpty() ? tr("人が選ばれていません")
                                              : tr("氏名: %1").arg(name_));
    showPeriodNotes();
    summaryLabel_->setText(
        evaluation_.isEmpty() ? QString() : evaluation::summaryLines(evaluation_).join(u'\n'));
    summaryLabel_->setVisible(!evaluation_.isEmpty());
    showFigures();
    assessmentLabel_->setText(
        evaluation::assessmentLines(evaluation_,
                                    evaluation::medicinesDuring(medicines_, evaluation_.period))
            .join(u'\n'));
    showComparison();
    showLongView();
    methodLabel_->setText(evaluation::methodLine(method()));
    fitToContents();
}

void EvaluationWindow::showPeriodNotes() {
    const QDate today = today_();
    QStringList notes =
        evaluation::periodNotes(evaluation_, evaluation::readingDates(readings_, today));
    // The preset's note goes first, and only until the user picks a period.
    if (!periodChosen_ && !presetNote_.isEmpty())
        notes.prepend(presetNote_);
    // Asks medicationChanges rather than using changes_, so events are left out of this note.
    if (const QString across = evaluation::changesWithinNote(
            evaluation::medicationChanges(medicines_, today), evaluation_.period);
        !across.isEmpty())
        notes << across;
    periodNoteLabel_->setText(notes.join(u'\n'));
    periodNoteLabel_->setVisible(!notes.isEmpty());
    // Reset first, so that no earlier offer remains once the period has readings. A click on the
    // button shows the days kept here.
    latestDays_.reset();
    if (evaluation_.isEmpty())
        latestDays_ = evaluation::latestDaysWithReadings(readings_, today);
    if (latestDays_)
        latestDaysButton_->setText(tr("測定値のある最後の%1日(%2)を表示")
                                       .arg(evaluation::kDefaultPeriodDays)
                                       .arg(evaluation::periodText(*latestDays_)));
    latestDaysButton_->setVisible(latestDays_.has_value());
}

// The size the contents ask for, within the screen; beyond it the contents scroll.
void EvaluationWindow::fitToContents() {
    // Brings the layout up to date with the new texts and hidden widgets; the size hints below
    // could otherwise be those of the previous contents.
    contents_->layout()->activate();
    const int contentsWidth = contents_->sizeHint().width();
    // Word-wrapped labels make the height depend on the width, so it is asked for at the width
    // just found.
    const int contentsHeight = contents_->hasHeightForWidth()
                                   ? contents_->heightForWidth(contentsWidth)
                                   : contents_->sizeHint().height();
    // What the window needs besides the scroll area: buttons, spacing and margins. With hints of
    // 460 for the whole and 400 for the scroll area, 60 remain.
    const int chromeHeight = layout()->sizeHint().height() - scrollArea_->sizeHint().height();
    const QMargins margins = layout()->contentsMargins();
    QSize wanted(contentsWidth + margins.left() + margins.right(), contentsHeight + chromeHeight);
    const QScreen* shownOn = screen();
    if (!shownOn) {
        resize(wanted);
        return;
    }
    const QRect available = shownOn->availableGeometry();
    // Before the window is first shown its frame is not known yet: a typical one stands in.
    const QSize room = roomOnScreen(*this);
    // A scroll bar needed in one direction takes room from the other.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With 900 x 800 wanted, room for 1000 x 700 and a bar of 16, the height does not fit, so the
    // width grows to 916 and the window becomes 916 x 700.
    if (wanted.height() > room.height())
        wanted.rwidth() += scrollBar;
    if (wanted.width() > room.width())
        wanted.rheight() += scrollBar;
    resize(wanted.boundedTo(room));
    // Grown past the screen's edge: moved back onto it.
    QRect placed = frameGeometry();
    if (placed.right() > available.right())
        placed.moveRight(available.right());
    if (placed.bottom() > available.bottom())
        placed.moveBottom(available.bottom());
    // The left and top edges have the last word, so a window too large for the screen keeps its
    // title bar in reach rather than its lower right corner.
    if (placed.topLeft() != frameGeometry().topLeft())
        move(std::max(placed.left(), available.left()), std::max(placed.top(), available.top()));
}

void EvaluationWindow::showFigures() {
    fillTable(figuresTable_, evaluation::figureTable(evaluation_));
}

// The days compared follow from the change and today alone; the period in the edits plays no part.
void EvaluationWindow::showComparison() {
    const std::optional<evaluation::TreatmentChange> change = chosenChange();
    changeChoice_->setVisible(change.has_value());
    comparisonTable_->setVisible(change.has_value());
    if (!change) {
        comparisonNoteLabel_->setText(
            tr("服薬と出来事が記録されていないため、比べる変更がありません。"));
        return;
    }
    const evaluation::BeforeAfter comparison =
        evaluation::compareAround(readings_, *change, today_());
    comparisonNoteLabel_->setText(evaluation::comparisonNote(comparison));
    fillTable(comparisonTable_, evaluation::comparisonTable(comparison));
}

void EvaluationWindow::showLongView() {
    const std::vector<evaluation::MonthlyMeans> months =
        evaluation::monthlyMeans(readings_, std::min(evaluation_.period.last, today_()));
    fillTable(monthsTable_, evaluation::monthlyTable(months));
    report::ReportChart chart = report::longViewChart(months);
    // Adds the marks, so it has to come before setChart and before marksText reads them.
    report::addTreatment(chart, medicines_, events_);
    longViewChart_->setChart(chart);
    eventsLabel_->setText(report::marksText(chart));
    eventsLabel_->setVisible(!chart.marks.empty());
}

} // namespace tolvi
