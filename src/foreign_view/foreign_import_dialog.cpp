/*
 * Shows a file from another program, lets the user correct how it is read, and previews what an
 * import would store. The layout inside source_ is the state the choosers write to; a change
 * normally ends in replan(), which works out plan_ anew, and showPlan() then fills the tables,
 * labels and import button from it. A new encoding or delimiter goes through readAgain(), which
 * reads the file again and rebuilds the column choosers first. The flag showing_ keeps the
 * dialog's own updates of its widgets from being taken for the user's.
 */
#include "foreign_import_dialog.h"

#include "foreign/foreign_texts.h"
#include "store/time_of_day.h"
#include "ui/named.h"
#include "ui/work_progress.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tolvi::foreign {
namespace {

// Past this many rows a new look at the file shows its progress.
constexpr qsizetype kRowsWithProgress = 50'000;
// Limits only the table rows built for the refusals; the plan itself keeps the full list.
constexpr int kRefusalsShown = 10'000;
// The rows table's columns before the file's own: the slot and the reason.
constexpr int kFileColumns = 2;

const QColor kRefusedColour(255, 214, 214);
const QColor kStoredColour(228, 228, 228);
const QColor kHeaderColour(236, 240, 250);

// A missing value becomes a dash, so 128 over 82 without a pulse reads "128/82 -". The comment
// follows in brackets only when there is one.
QString measuresText(const NullableMeasurement& m) {
    const auto number = [](const std::optional<int>& v) {
        return v ? QString::number(*v) : QStringLiteral("-");
    };
    QString text = number(m.systolic) + u'/' + number(m.diastolic) + u' ' + number(m.pulse);
    if (!m.comment.isEmpty())
        text += QStringLiteral(" 「") + m.comment + u'」';
    return text;
}

// The flags leave out Qt::ItemIsEditable, which a new table item has by default, so cells can be
// selected but not typed over.
QTableWidgetItem* item(const QString& text) {
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cell;
}

// A chooser's parts a screen reader meets apart from it, its list and its typing field, carry
// its name.
void nameChooser(QComboBox& box, const QString& name) {
    box.setAccessibleName(name);
    box.view()->setAccessibleName(name);
    if (QLineEdit* edit = box.lineEdit())
        edit->setAccessibleName(name);
}

// A table whose Tab leads on to the next control rather than from cell to cell.
void nameTable(QTableWidget& table, const QString& name) {
    table.setAccessibleName(name);
    table.setTabKeyNavigation(false);
}

} // namespace

// The order of steps matters: the widgets are built first, then the layout is settled, then
// showLayout() and replan() fill the widgets from it. The choosers above the tables are connected
// last, so that this first filling does not set off further readings of the file or further plans.
ForeignImportDialog::ForeignImportDialog(ForeignSource source, Setup setup, QWidget* parent)
    : QDialog(parent)
    , source_(std::move(source))
    , setup_(std::move(setup)) {
    setWindowTitle(ForeignTexts::tr("ほかのソフトから取り込む"));
    setSizeGripEnabled(true);
    // Room for a wide file's columns, within the screen it opens on.
    const QSize room = (parent ? parent->screen() : screen())->availableSize() * 9 / 10;
    // With 1000 by 600 pixels available, the room is 900 by 540 and the dialog opens at that size
    // instead of 960 by 640.
    resize(QSize(960, 640).boundedTo(room));
    // Everything above the buttons scrolls where the screen is short, as with large text; the
    // tables keep room for a few rows there, the buttons stay in view.
    auto* outer = new QVBoxLayout(this);
    auto* scrollArea = new QScrollArea(this);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setAccessibleName(windowTitle());
    // Tab passes over the scroll area itself and stops only at the controls inside it.
    scrollArea->setFocusPolicy(Qt::NoFocus);
    auto* body = new QWidget(scrollArea);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    scrollArea->setWidget(body);
    outer->addWidget(scrollArea, 1);

    sourceLabel_ = named(new QLabel(this), "sourceLabel");
    sourceLabel_->setTextFormat(Qt::PlainText);
    layout->addWidget(sourceLabel_);

    auto* choices = new QHBoxLayout;
    auto* form = new QFormLayout;
    auto* form2 = new QFormLayout;
    choices->addLayout(form);
    choices->addLayout(form2);
    choices->addStretch(1);
    layout->addLayout(choices);

    encodingBox_ = named(new QComboBox(this), "encodingBox");
    // The enum value is stored as item data, so showLayout() and readAgain() depend neither on the
    // order of the entries nor on their translated text.
    for (TextEncoding e : {TextEncoding::Utf8, TextEncoding::Utf16LittleEndian,
                           TextEncoding::Utf16BigEndian, TextEncoding::Cp932})
        encodingBox_->addItem(encodingName(e), int(e));
    delimiterBox_ = named(new QComboBox(this), "delimiterBox");
    delimiterBox_->setEditable(true);
    for (QChar d : {QChar(u','), QChar(u'\t'), QChar(u';'), QChar(u'|'), QChar(u' ')})
        delimiterBox_->addItem(delimiterName(d), QString(d));
    headerRowsBox_ = named(new QSpinBox(this), "headerRowsBox");
    headerRowsBox_->setRange(0, 3);
    dateOrderBox_ = named(new QComboBox(this), "dateOrderBox");
    dateOrderBox_->addItem(ForeignTexts::tr("年/月/日 (2026/12/16)"), int(DateOrder::YearMonthDay));
    dateOrderBox_->addItem(ForeignTexts::tr("月/日/年 (12/16/2026)"), int(DateOrder::MonthDayYear));
    dateOrderBox_->addItem(ForeignTexts::tr("日/月/年 (16.12.2026)"), int(DateOrder::DayMonthYear));
    personBox_ = named(new QComboBox(this), "personBox");
    personBox_->setEditable(true);
    personBox_->addItems(setup_.persons);
    personBox_->setMinimumContentsLength(12);
    form->addRow(ForeignTexts::tr("文字コード(&C):"), encodingBox_);
    form->addRow(ForeignTexts::tr("区切り(&S):"), delimiterBox_);
    form->addRow(ForeignTexts::tr("見出しの行数(&H):"), headerRowsBox_);
    form2->addRow(ForeignTexts::tr("日付の並び(&D):"), dateOrderBox_);
    form2->addRow(ForeignTexts::tr("名前の列がないときの名前(&N):"), personBox_);
    nameChooser(*encodingBox_, ForeignTexts::tr("文字コード"));
    nameChooser(*delimiterBox_, ForeignTexts::tr("区切り"));
    headerRowsBox_->setAccessibleName(ForeignTexts::tr("見出しの行数"));
    nameChooser(*dateOrderBox_, ForeignTexts::tr("日付の並び"));
    nameChooser(*personBox_, ForeignTexts::tr("名前の列がないときの名前"));
    // Encoding, delimiter and header rows can be changed only for delimited text; readAgain()
    // makes the same test before it touches the source.
    const bool delimited = source_.kind == SourceKind::Delimited;
    encodingBox_->setEnabled(delimited);
    delimiterBox_->setEnabled(delimited);
    headerRowsBox_->setEnabled(delimited);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    auto* upper = new QWidget(splitter);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    rowsTable_ = named(new QTableWidget(upper), "rowsTable");
    const int rowHeight = fontMetrics().height() + 8;
    rowsTable_->verticalHeader()->setDefaultSectionSize(rowHeight);
    rowsTable_->setMinimumHeight(7 * rowHeight);
    nameTable(*rowsTable_, ForeignTexts::tr("ファイルの最初の行"));
    auto* rowsLabel = new QLabel(ForeignTexts::tr("ファイルの最初の行と列の中身(&F):"), upper);
    rowsLabel->setBuddy(rowsTable_);
    upperLayout->addWidget(rowsLabel);
    upperLayout->addWidget(rowsTable_);
    auto* lower = new QWidget(splitter);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    problemsLabel_ = named(new QLabel(lower), "problemsLabel");
    problemsLabel_->setTextFormat(Qt::PlainText);
    problemsLabel_->setStyleSheet(QStringLiteral("color: #b00000"));
    countsLabel_ = named(new QLabel(lower), "countsLabel");
    countsLabel_->setTextFormat(Qt::PlainText);
    refusalsTable_ = named(new QTableWidget(0, 4, lower), "refusalsTable");
    refusalsTable_->setHorizontalHeaderLabels(
        {ForeignTexts::tr("行と時間帯"), ForeignTexts::tr("取り込めない理由"),
         ForeignTexts::tr("登録済みのデータ"), ForeignTexts::tr("ファイルのデータ")});
    refusalsTable_->horizontalHeader()->setStretchLastSection(true);
    refusalsTable_->verticalHeader()->hide();
    refusalsTable_->setMinimumHeight(4 * rowHeight);
    nameTable(*refusalsTable_, ForeignTexts::tr("取り込めない行"));
    auto* refusalsLabel = new QLabel(ForeignTexts::tr("取り込めない行の一覧(&R):"), lower);
    refusalsLabel->setBuddy(refusalsTable_);
    lowerLayout->addWidget(problemsLabel_);
    lowerLayout->addWidget(countsLabel_);
    lowerLayout->addWidget(refusalsLabel);
    lowerLayout->addWidget(refusalsTable_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    layout->addWidget(splitter, 1);

    buttons_ = new QDialogButtonBox(this);
    importButton_ =
        named(buttons_->addButton(ForeignTexts::tr("取り込む(&I)"), QDialogButtonBox::AcceptRole),
              "importButton");
    buttons_->addButton(QDialogButtonBox::Cancel);
    outer->addWidget(buttons_);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // A layout remembered for this header wins over the one detected.
    if (setup_.rememberedLayout && !layoutKey().isEmpty()) {
        // The key is made from the header rows as detected, before the layout is replaced, so the
        // lookup depends on the file and not on an earlier choice.
        if (const auto setting = setup_.rememberedLayout(layoutKey())) {
            // The setting is read against this file's number of columns, and it is dropped when
            // its count of header rows differs from the detected one, since the key was formed
            // with that count.
            if (auto remembered = layoutOfSetting(*setting, qsizetype(source_.layout.roles.size()));
                remembered && remembered->headerRows == source_.layout.headerRows)
                source_.layout = *std::move(remembered);
        }
    }
    // Set after the remembered layout has been taken over, so that the person given by the caller
    // wins over the one stored with the layout.
    if (!setup_.person.isEmpty())
        source_.layout.person = setup_.person;
    showLayout();
    replan();

    connect(encodingBox_, &QComboBox::currentIndexChanged, this, [this] { readAgain(); });
    connect(delimiterBox_, &QComboBox::currentTextChanged, this, [this] { readAgain(); });
    connect(headerRowsBox_, &QSpinBox::valueChanged, this, [this](int rows) {
        if (showing_)
            return;
        source_.layout.headerRows = rows;
        replan();
    });
    connect(dateOrderBox_, &QComboBox::currentIndexChanged, this, [this] {
        if (showing_)
            return;
        source_.layout.dateOrder = DateOrder(dateOrderBox_->currentData().toInt());
        // The user has now chosen the order, so it no longer counts as a guess from the file's
        // dates.
        source_.layout.dateOrderCertain = true;
        replan();
    });
    connect(personBox_, &QComboBox::currentTextChanged, this, [this](const QString& person) {
        if (showing_)
            return;
        source_.layout.person = person;
        replan();
    });
}

ForeignImportDialog::~ForeignImportDialog() = default;

// The key follows the current number of header rows, so it can change when the user changes that
// number.
QString ForeignImportDialog::layoutKey() const {
    return headerKey(*source_.rows, source_.layout.headerRows);
}

// The role row is left as it is, because the chooser that calls this already shows the new role;
// only the plan and what is drawn from it are renewed. The range check comes before the cast,
// which would turn a negative column into a huge index.
void ForeignImportDialog::setRole(int column, ColumnRole role) {
    if (column < 0 || column >= int(source_.layout.roles.size()))
        return;
    source_.layout.roles[std::size_t(column)] = role;
    replan();
}

// Takes both choices from the widgets, reads the file again with them, then shows the resulting
// layout and its plan. It returns at once while showLayout() is filling the same widgets, which
// would otherwise start another reading from within the first.
void ForeignImportDialog::readAgain() {
    if (showing_ || source_.kind != SourceKind::Delimited)
        return;
    const auto encoding = TextEncoding(encodingBox_->currentData().toInt());
    QString typed = delimiterBox_->currentText();
    // A listed delimiter shows a readable name but carries the character itself as data, so a name
    // found in the list is swapped for that character. Text that is not in the list is taken as
    // typed, for example "#".
    const int index = delimiterBox_->findText(typed);
    if (index >= 0)
        typed = delimiterBox_->itemData(index).toString();
    // The field signals at each keystroke. While it is empty or holds several characters, as
    // halfway through typing a name, the last reading and its plan stay in place.
    if (typed.size() != 1)
        return;
    try {
        rereadDelimited(source_, encoding, typed.front());
    } catch (const std::runtime_error& e) {
        // The failure is put into an otherwise empty plan as a layout problem. showPlan() then
        // displays it like any other, and canImport() turns false, which disables the import
        // button.
        plan_ = {};
        plan_.layoutProblems = {QString::fromUtf8(e.what())};
        showPlan();
        return;
    }
    // The new reading may have a different number of columns, so the table's columns and choosers
    // are rebuilt before showPlan() fills the rows beneath them.
    showLayout();
    replan();
}

void ForeignImportDialog::showLayout() {
    // Setting the widgets below makes them signal as if the user had changed them. While this flag
    // is set their handlers return early; the caller runs replan() once afterwards.
    showing_ = true;
    sourceLabel_->setText(QFileInfo(source_.path).fileName() + QStringLiteral("  —  ") +
                          source_.description());
    encodingBox_->setCurrentIndex(encodingBox_->findData(int(source_.encoding)));
    // A delimiter outside the offered list has no entry to select, so its character is written
    // into the editable field, where readAgain() can take it up again.
    const int delimiter = delimiterBox_->findData(QString(source_.delimiter));
    if (delimiter >= 0)
        delimiterBox_->setCurrentIndex(delimiter);
    else
        delimiterBox_->setEditText(QString(source_.delimiter));
    headerRowsBox_->setValue(source_.layout.headerRows);
    dateOrderBox_->setCurrentIndex(dateOrderBox_->findData(int(source_.layout.dateOrder)));
    personBox_->setEditText(source_.layout.person);
    buildRoleRow();
    showing_ = false;
}

// Rebuilds the table from nothing with a single row, row 0, which holds one chooser for each
// column of the file. The data rows are left to showPlan(), so a call has to be followed by it, as
// happens through replan(). File column c stands at table column c + 2, after the slot and the
// reason.
void ForeignImportDialog::buildRoleRow() {
    const int columns = int(source_.layout.roles.size());
    rowsTable_->clear();
    rowsTable_->setColumnCount(columns + kFileColumns);
    rowsTable_->setRowCount(1);
    const QStringList names = columnNames(*source_.rows, source_.layout.headerRows);
    // What becomes of each row stands first, where it is seen beside however many columns.
    QStringList labels{ForeignTexts::tr("時間帯"), ForeignTexts::tr("取り込めない理由")};
    // value() gives an empty string past the end of the list, so a column without a name, or
    // beyond the named ones, is labelled by its number from 1: c = 2 becomes "列3".
    for (int c = 0; c < columns; ++c)
        labels << (names.value(c).isEmpty() ? ForeignTexts::tr("列%1").arg(c + 1) : names.value(c));
    rowsTable_->setHorizontalHeaderLabels(labels);
    rowsTable_->setVerticalHeaderItem(0, new QTableWidgetItem(ForeignTexts::tr("列の中身")));
    QList<QWidget*> order;
    for (int c = 0; c < columns; ++c) {
        auto* box = new QComboBox(rowsTable_);
        box->setObjectName(QStringLiteral("roleBox%1").arg(c));
        // Roles are added in the order of their enum values, so a chooser's index is the role's
        // value. Both setCurrentIndex() below and the cast in the handler rely on this.
        for (int r = 0; r < kColumnRoleCount; ++r)
            box->addItem(roleText(ColumnRole(r)), r);
        box->setCurrentIndex(int(source_.layout.roles[std::size_t(c)]));
        const QString name = ForeignTexts::tr("%1列目の項目").arg(c + 1);
        nameChooser(*box, name);
        // The cell under the chooser says the same to a screen reader walking the table.
        QTableWidgetItem* cell = item(QString());
        cell->setData(Qt::AccessibleTextRole, name + QStringLiteral(": ") + box->currentText());
        rowsTable_->setItem(0, c + kFileColumns, cell);
        // Connected only after the current role is set, so building the row does not call
        // setRole(). This is why setRole() needs no test of showing_.
        connect(box, &QComboBox::currentIndexChanged, this, [this, c, cell, box, name](int role) {
            cell->setData(Qt::AccessibleTextRole, name + QStringLiteral(": ") + box->currentText());
            setRole(c, ColumnRole(role));
        });
        rowsTable_->setCellWidget(0, c + kFileColumns, box);
        // A chooser's name is its choice; its label, unseen since the column header shows
        // above it, says what it chooses.
        auto* label = new QLabel(name, rowsTable_->viewport());
        label->hide();
        label->setBuddy(box);
        connect(box, &QObject::destroyed, label, &QObject::deleteLater);
        box->setAccessibleDescription(name);
        order << box;
    }
    // The choosers join the focus chain last as they are placed in the table. Tab goes from
    // the choices above through them, left to right, then to the rows and on below; the
    // table's own Tab would skip its choosers.
    order.prepend(personBox_);
    order << rowsTable_ << refusalsTable_ << importButton_
          << buttons_->button(QDialogButtonBox::Cancel);
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Works out the whole plan again from the current rows and layout, whatever the change was. Both
// branches make the same plan; the one for large files adds a progress window that can be
// cancelled, and that window is gone before showPlan() runs.
void ForeignImportDialog::replan() {
    try {
        if (source_.rows->rowCount() > kRowsWithProgress) {
            WorkProgress progress(
                this, windowTitle(),
                [](qint64 done, qint64 total) {
                    return ForeignTexts::tr("%1行のうち%2行を確かめました。")
                        .arg(QLocale().toString(total), QLocale().toString(done));
                },
                true);
            plan_ = planImport(*source_.rows, source_.layout, setup_.boundaries, setup_.table,
                               progress.handler());
        } else
            plan_ = planImport(*source_.rows, source_.layout, setup_.boundaries, setup_.table);
    } catch (const WorkCancelled&) {
        // A cancelled check leaves no half-made plan behind: the message becomes a layout problem,
        // so nothing can be imported until a later change brings a complete plan.
        plan_ = {};
        plan_.layoutProblems = {ForeignTexts::tr("ファイルの確認を中止しました。")};
    }
    showPlan();
}

void ForeignImportDialog::showPlan() {
    const int columns = int(source_.layout.roles.size());
    const CellRows& rows = *source_.rows;
    // With a layout problem the plan describes no rows, yet the user needs to see the file to
    // correct its columns, so up to 200 rows are shown without a verdict.
    const qsizetype shownData = plan_.layoutProblems.isEmpty()
                                    ? qsizetype(plan_.shown.size())
                                    : std::min<qsizetype>(200, rows.rowCount());
    const int header = source_.layout.headerRows;
    // With one header row and 200 planned rows, a file of 5000 rows shows 201 of them; a shorter
    // file ends the list earlier. The sum also keeps r - header below within the plan's shown
    // rows.
    const qsizetype shownRows = std::min<qsizetype>(rows.rowCount(), header + shownData);
    // The extra row is row 0 with the choosers. The count never falls below 1, so the choosers
    // outlive each new plan, and file row r stands at table row r + 1.
    rowsTable_->setRowCount(int(1 + shownRows));
    for (qsizetype r = 0; r < shownRows; ++r) {
        const int tableRow = int(r + 1);
        const QStringList cells = rows.row(r);
        rowsTable_->setVerticalHeaderItem(tableRow,
                                          new QTableWidgetItem(QString::number(rows.lineOf(r))));
        QColor colour;
        QString slot;
        QString problem;
        if (r < header) {
            colour = kHeaderColour;
            slot = ForeignTexts::tr("(見出し)");
        } else if (plan_.layoutProblems.isEmpty()) {
            const PlannedRow& planned = plan_.shown[std::size_t(r - header)];
            slot = planned.slots;
            // An actual problem comes before the note that the values are stored already, both in
            // the text and in the colour chosen below.
            problem = planned.alreadyStored && planned.problem.isEmpty()
                          ? ForeignTexts::tr("同じ値で登録済み")
                          : planned.problem;
            if (!planned.problem.isEmpty())
                colour = kRefusedColour;
            else if (planned.alreadyStored)
                colour = kStoredColour;
        }
        for (int c = 0; c < columns + kFileColumns; ++c) {
            // A row with fewer cells than the layout has columns is padded with empty text, since
            // value() tolerates an index past the end.
            const QString text = c == 0 ? slot : c == 1 ? problem : cells.value(c - kFileColumns);
            QTableWidgetItem* cell = item(text);
            // A default QColor is invalid, so a row that will simply be imported keeps the table's
            // ordinary background.
            if (colour.isValid())
                cell->setBackground(colour);
            if (c < kFileColumns)
                cell->setToolTip(text);
            rowsTable_->setItem(tableRow, c, cell);
        }
    }
    rowsTable_->resizeColumnsToContents();
    // The slot and the reason leave room for the file's own columns and their choosers; a
    // reason cut short shows whole in its tooltip and in the list of refusals.
    const int widest = std::max(width() / 5, 8 * fontMetrics().averageCharWidth());
    for (int c = 0; c < kFileColumns; ++c)
        rowsTable_->setColumnWidth(c, std::min(rowsTable_->columnWidth(c), widest));

    problemsLabel_->setText(plan_.layoutProblems.join(u'\n'));
    problemsLabel_->setVisible(!plan_.layoutProblems.isEmpty());
    // With a layout problem no rows were judged, so the counts would be zeros that say nothing;
    // the label is left blank instead.
    countsLabel_->setText(plan_.layoutProblems.isEmpty() ? plannedCountsText(plan_) : QString());
    const int refusals = int(std::min<std::size_t>(plan_.refusals.size(), kRefusalsShown));
    refusalsTable_->setRowCount(refusals);
    for (int i = 0; i < refusals; ++i) {
        const Refusal& refusal = plan_.refusals[std::size_t(i)];
        // Gives the line alone, as in "12行目", or followed by the slot where the row has one, as in
        // "12行目 2026/12/16 朝".
        const QString where = ForeignTexts::tr("%1行目").arg(refusal.line) +
                              (refusal.slot.isEmpty() ? QString() : u' ' + refusal.slot);
        refusalsTable_->setItem(i, 0, item(where));
        refusalsTable_->setItem(i, 1, item(refusal.reason));
        // The two readings are optional, and their cells stay empty for a refusal that does not
        // carry them.
        refusalsTable_->setItem(i, 2,
                                item(refusal.stored ? measuresText(*refusal.stored) : QString()));
        refusalsTable_->setItem(
            i, 3, item(refusal.fromFile ? measuresText(*refusal.fromFile) : QString()));
    }
    refusalsTable_->resizeColumnsToContents();
    // Set on each pass, so the button follows the latest plan: it is enabled only when the layout
    // has no problem and at least one reading would be added. A file whose readings are all stored
    // already leaves it disabled.
    importButton_->setEnabled(plan_.canImport());
}

} // namespace tolvi::foreign
