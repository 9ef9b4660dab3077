#include "evaluation_window.h"

#include "evaluation/evaluation_texts.h"
#include "store/measurement_table.h"
#include "ui/named.h"
#include "ui/program_font.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolvi {

namespace {

QDateEdit* dayEdit(QWidget* parent, const char* name) {
    auto* edit = named(new QDateEdit(parent), name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(kDateFormat);
    return edit;
}

} // namespace

EvaluationWindow::EvaluationWindow(QWidget* parent, std::function<QDate()> today)
    : QDialog(parent)
    , today_(std::move(today)) {
    setWindowTitle(tr("家庭血圧の評価"));
    setFont(programFont(14));

    personLabel_ = named(new QLabel(this), "personLabel");
    QFont personFont = programFont(16);
    personFont.setBold(true);
    personLabel_->setFont(personFont);

    firstDayEdit_ = dayEdit(this, "firstDayEdit");
    lastDayEdit_ = dayEdit(this, "lastDayEdit");
    defaultPeriodButton_ =
        named(new QPushButton(tr("直近%1日に戻す").arg(evaluation::kDefaultPeriodDays), this),
              "defaultPeriodButton");
    methodChoice_ = named(new QComboBox(this), "methodChoice");
    methodChoice_->addItem(tr("日本高血圧学会(JSH)"),
                           static_cast<int>(evaluation::Method::Japanese));
    methodChoice_->addItem(tr("欧州高血圧学会(ESH)"),
                           static_cast<int>(evaluation::Method::European));

    figuresTable_ = named(new QTableWidget(this), "figuresTable");
    figuresTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    figuresTable_->setSelectionMode(QAbstractItemView::NoSelection);
    figuresTable_->setFocusPolicy(Qt::NoFocus);
    figuresTable_->verticalHeader()->setVisible(false);
    figuresTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    figuresTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    assessmentLabel_ = named(new QLabel(this), "assessmentLabel");
    assessmentLabel_->setFont(programFont(15));
    assessmentLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    methodLabel_ = named(new QLabel(this), "methodLabel");
    methodLabel_->setWordWrap(true);
    noteLabel_ = named(new QLabel(evaluation::disclaimer(), this), "noteLabel");
    noteLabel_->setWordWrap(true);
    QFont noteFont = programFont(14);
    noteFont.setBold(true);
    noteLabel_->setFont(noteFont);

    auto* buttons = new QDialogButtonBox(this);
    closeButton_ =
        named(buttons->addButton(tr("閉じる"), QDialogButtonBox::RejectRole), "closeButton");

    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(new QLabel(tr("期間"), this));
    periodRow->addWidget(firstDayEdit_);
    periodRow->addWidget(new QLabel(tr("〜"), this));
    periodRow->addWidget(lastDayEdit_);
    periodRow->addWidget(defaultPeriodButton_);
    periodRow->addSpacing(24);
    periodRow->addWidget(new QLabel(tr("方法"), this));
    periodRow->addWidget(methodChoice_);
    periodRow->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(personLabel_);
    layout->addLayout(periodRow);
    layout->addWidget(figuresTable_);
    layout->addWidget(assessmentLabel_);
    layout->addWidget(methodLabel_);
    layout->addWidget(noteLabel_);
    layout->addStretch();
    layout->addWidget(buttons);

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
        useDefaultPeriod();
        evaluateAndShow();
    });
    connect(methodChoice_, &QComboBox::currentIndexChanged, this, [this] { evaluateAndShow(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    useDefaultPeriod();
    evaluateAndShow();
}

EvaluationWindow::~EvaluationWindow() = default;

void EvaluationWindow::showFor(const MeasurementTable& table, const QString& name) {
    table_ = &table;
    setPerson(name);
    show();
    raise();
    activateWindow();
}

void EvaluationWindow::setPerson(const QString& name) {
    name_ = name;
    periodChosen_ = false;
    refresh();
}

void EvaluationWindow::refresh() {
    readings_.clear();
    if (table_ && table_->isOpen() && !name_.isEmpty())
        readings_ = table_->readingsNewestFirst(name_);
    if (!periodChosen_)
        useDefaultPeriod();
    evaluateAndShow();
}

void EvaluationWindow::setPeriod(const evaluation::Period& period) {
    showPeriod(period);
    periodChosen_ = true;
    evaluateAndShow();
}

evaluation::Period EvaluationWindow::period() const {
    return {firstDayEdit_->date(), lastDayEdit_->date()};
}

void EvaluationWindow::setMethod(evaluation::Method method) {
    methodChoice_->setCurrentIndex(methodChoice_->findData(static_cast<int>(method)));
}

evaluation::Method EvaluationWindow::method() const {
    return static_cast<evaluation::Method>(methodChoice_->currentData().toInt());
}

void EvaluationWindow::choosePeriod() {
    if (showingPeriod_)
        return;
    periodChosen_ = true;
    evaluateAndShow();
}

void EvaluationWindow::useDefaultPeriod() {
    periodChosen_ = false;
    showPeriod(evaluation::defaultPeriod(readings_, today_()));
}

void EvaluationWindow::showPeriod(const evaluation::Period& period) {
    showingPeriod_ = true;
    firstDayEdit_->setDate(period.first);
    lastDayEdit_->setDate(period.last);
    showingPeriod_ = false;
}

void EvaluationWindow::evaluateAndShow() {
    evaluation_ = evaluation::evaluate(readings_, period(), method());
    personLabel_->setText(name_.isEmpty() ? tr("人が選ばれていません") : tr("氏名: %1").arg(name_));
    showFigures();
    assessmentLabel_->setText(evaluation::assessmentLines(evaluation_).join(u'\n'));
    methodLabel_->setText(evaluation::methodLine(method()));
}

void EvaluationWindow::showFigures() {
    const evaluation::FigureTable table = evaluation::figureTable(evaluation_);
    figuresTable_->clear();
    figuresTable_->setColumnCount(static_cast<int>(table.columns.size()));
    figuresTable_->setRowCount(static_cast<int>(table.rows.size()));
    QStringList headers;
    for (const evaluation::FigureColumn& column : table.columns)
        headers << (column.group.isEmpty() ? column.label
                                           : tr("%1\n%2").arg(column.group, column.label));
    figuresTable_->setHorizontalHeaderLabels(headers);
    for (int row = 0; row < table.rows.size(); ++row) {
        const QStringList& cells = table.rows[row];
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            const bool isNumber = column > 0 && column + 1 < cells.size();
            item->setTextAlignment(isNumber ? (Qt::AlignRight | Qt::AlignVCenter)
                                            : (Qt::AlignLeft | Qt::AlignVCenter));
            figuresTable_->setItem(row, column, item);
        }
    }
    figuresTable_->resizeColumnsToContents();
    figuresTable_->resizeRowsToContents();
    // A small table shown whole: as tall as its rows, as wide as its columns.
    const int frame = 2 * figuresTable_->frameWidth();
    int height = figuresTable_->horizontalHeader()->sizeHint().height() + frame;
    for (int row = 0; row < figuresTable_->rowCount(); ++row)
        height += figuresTable_->rowHeight(row);
    figuresTable_->setFixedHeight(height);
    figuresTable_->setMinimumWidth(figuresTable_->horizontalHeader()->length() + frame);
}

} // namespace tolvi
