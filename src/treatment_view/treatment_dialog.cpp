/*
 * Shows one person's medicines and events in two lists and turns the buttons below them into
 * commands on the shared table. refresh() reads the records into medicines_ and events_ and
 * rebuilds the lists in the same order, so a row number is also an index into the vector. A button
 * opens a form or a question, and the answer goes as a Command through run() to TableCommands. The
 * lists are not edited directly: the notifier's tableChanged signal refreshes them while the
 * window is visible. showButtons() derives which buttons work from the table's state and the
 * selection.
 */
#include "treatment_dialog.h"

#include "commands/change_notifier.h"
#include "commands/table_commands.h"
#include "commands/treatment_commands.h"
#include "editing/clock.h"
#include "store/measurement.h"
#include "store/measurement_table.h"
#include "treatment_forms.h"
#include "treatment_texts.h"
#include "ui/message_box.h"
#include "ui/named.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

namespace tolvi {
namespace {

QDate today() {
    return currentDateTime().date();
}

// The rows have no children, so the tree is drawn as a flat table, without room for expand arrows.
// Uniform heights let Qt measure one row instead of all of them.
QTreeWidget* list(QWidget* parent, const char* name, const QStringList& headers) {
    auto* tree = named(new QTreeWidget(parent), name);
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setAllColumnsShowFocus(true);
    tree->setHeaderLabels(headers);
    tree->header()->setStretchLastSection(true);
    return tree;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, QLayout* row) {
    auto* b = named(new QPushButton(text, parent), name);
    // In a QDialog a push button is an auto-default one unless told otherwise, and Enter pressed
    // in a list would then click a button.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

// Fills the list with one row per entry, keeping the row chosen before where it can.
void fill(QTreeWidget& tree, const std::vector<QStringList>& rows, int keep) {
    // Clearing also drops the current item, so `keep` has to be read by the caller before this.
    tree.clear();
    for (const QStringList& row : rows)
        tree.addTopLevelItem(new QTreeWidgetItem(row));
    // The last column is left out because the header stretches it over the remaining width.
    for (int column = 0; column + 1 < tree.columnCount(); ++column)
        tree.resizeColumnToContents(column);
    // `keep` is a position, not a record: with row 2 of three removed, 2 is clamped to 1, the new
    // last row. With nothing chosen before, -1 becomes 0 and the first row is chosen. An empty
    // list stays without a current row.
    if (!rows.empty())
        tree.setCurrentItem(
            tree.topLevelItem(std::clamp(keep, 0, static_cast<int>(rows.size()) - 1)));
}

} // namespace

TreatmentDialog::TreatmentDialog(TableCommands& commands, QWidget* parent)
    : QDialog(parent)
    , commands_(commands) {
    setWindowTitle(TreatmentViewTexts::tr("服薬と出来事"));
    auto* layout = new QVBoxLayout(this);
    personLabel_ = named(new QLabel(this), "personLabel");
    personLabel_->setWordWrap(true);
    layout->addWidget(personLabel_);

    auto* medicines = new QGroupBox(TreatmentViewTexts::tr("服薬"), this);
    auto* medicineLayout = new QVBoxLayout(medicines);
    medicationList_ = list(medicines, "medicationList",
                           {TreatmentViewTexts::tr("薬"), TreatmentViewTexts::tr("用量"),
                            TreatmentViewTexts::tr("開始日"), TreatmentViewTexts::tr("終了日")});
    medicationList_->setAccessibleName(medicines->title());
    medicineLayout->addWidget(medicationList_);
    auto* medicineButtons = new QHBoxLayout;
    // The access letters in these source texts (A, C, D, S, R here and E, M, X below) differ
    // across both groups, since the groups share one window and a repeated letter would be
    // ambiguous.
    addMedicationButton_ = button(medicines, "addMedicationButton",
                                  TreatmentViewTexts::tr("薬の追加(&A)..."), medicineButtons);
    changeMedicationButton_ = button(medicines, "changeMedicationButton",
                                     TreatmentViewTexts::tr("修正(&C)..."), medicineButtons);
    doseButton_ = button(medicines, "doseButton", TreatmentViewTexts::tr("用量の変更(&D)..."),
                         medicineButtons);
    endMedicationButton_ = button(medicines, "endMedicationButton",
                                  TreatmentViewTexts::tr("服用の終了(&S)..."), medicineButtons);
    removeMedicationButton_ = button(medicines, "removeMedicationButton",
                                     TreatmentViewTexts::tr("削除(&R)..."), medicineButtons);
    medicineButtons->addStretch();
    medicineLayout->addLayout(medicineButtons);
    // The stretch factors, 3 here and 2 for the events, share out spare height in favour of the
    // medicines.
    layout->addWidget(medicines, 3);

    auto* events = new QGroupBox(TreatmentViewTexts::tr("出来事"), this);
    auto* eventLayout = new QVBoxLayout(events);
    eventList_ = list(events, "eventList",
                      {TreatmentViewTexts::tr("年月日"), TreatmentViewTexts::tr("内容")});
    eventList_->setAccessibleName(events->title());
    eventLayout->addWidget(eventList_);
    auto* eventButtons = new QHBoxLayout;
    addEventButton_ = button(events, "addEventButton",
                             TreatmentViewTexts::tr("出来事の追加(&E)..."), eventButtons);
    changeEventButton_ =
        button(events, "changeEventButton", TreatmentViewTexts::tr("修正(&M)..."), eventButtons);
    removeEventButton_ =
        button(events, "removeEventButton", TreatmentViewTexts::tr("削除(&X)..."), eventButtons);
    eventButtons->addStretch();
    eventLayout->addLayout(eventButtons);
    layout->addWidget(events, 2);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeButton_ = button(this, "closeButton", TreatmentViewTexts::tr("閉じる"), closeRow);
    layout->addLayout(closeRow);
    // Room for a few months of medicines, within the screen it opens on.
    QSize wanted(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 80,
                 fontMetrics().height() * 30);
    // The dialog is not on display yet, so the parent's screen is asked where there is a parent.
    // The limit is nine tenths of the free area: 1920 x 1080 allows at most 1728 x 972.
    if (const QScreen* screen = parent != nullptr ? parent->screen() : this->screen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(wanted);

    connect(addMedicationButton_, &QPushButton::clicked, this, [this] { addMedication(); });
    connect(changeMedicationButton_, &QPushButton::clicked, this, [this] { changeMedication(); });
    connect(doseButton_, &QPushButton::clicked, this, [this] { changeDose(); });
    connect(endMedicationButton_, &QPushButton::clicked, this, [this] { endMedication(); });
    connect(removeMedicationButton_, &QPushButton::clicked, this, [this] { removeMedication(); });
    connect(addEventButton_, &QPushButton::clicked, this, [this] { addEvent(); });
    // The lambda picks the overload without arguments; the bare name changeEvent also means the
    // QEvent handler.
    connect(changeEventButton_, &QPushButton::clicked, this, [this] { changeEvent(); });
    connect(removeEventButton_, &QPushButton::clicked, this, [this] { removeEvent(); });
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::close);
    // A double click does not pass through the button, so the button's state is checked here to
    // keep a read-only table or a missing selection from opening the form.
    connect(medicationList_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (changeMedicationButton_->isEnabled())
            changeMedication();
    });
    connect(eventList_, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (changeEventButton_->isEnabled())
            changeEvent();
    });
    connect(medicationList_, &QTreeWidget::currentItemChanged, this, [this] { showButtons(); });
    connect(eventList_, &QTreeWidget::currentItemChanged, this, [this] { showButtons(); });
    // A hidden window skips the work, because showFor() reads the table again before showing it.
    connect(&commands_.notifier(), &ChangeNotifier::tableChanged, this, [this] {
        if (isVisible())
            refresh();
    });
}

// The lists are filled before the window appears. Raising and activating matter when it is already
// open behind another window.
void TreatmentDialog::showFor(const QString& person) {
    person_ = person;
    refresh();
    show();
    raise();
    activateWindow();
}

// While hidden, person_ keeps its old value; showFor() sets it on the next opening.
void TreatmentDialog::follow(const QString& person) {
    if (!isVisible() || person == person_)
        return;
    person_ = person;
    refresh();
}

// Rebuilds everything from the table: the vectors first, then the label and title, the lists, and
// last the buttons. Without a person or an open table, both lists end up empty.
void TreatmentDialog::refresh() {
    const MeasurementTable& table = commands_.table();
    medicines_.clear();
    events_.clear();
    QString unreadable;
    try {
        if (!person_.isEmpty() && table.isOpen()) {
            medicines_ = medicationsOf(table, person_);
            events_ = eventsOf(table, person_);
        }
    } catch (const std::exception& e) {
        // A damaged table whose medicines cannot be read: the window says so and lists none.
        medicines_.clear();
        // Both vectors are emptied together, since medicines_ may already be filled when
        // eventsOf() throws.
        events_.clear();
        unreadable = QString::fromUtf8(e.what());
    }
    personLabel_->setText(person_.isEmpty()
                              ? TreatmentViewTexts::tr("名前が選ばれていません。")
                              : TreatmentViewTexts::tr("%1 さんの服薬と出来事").arg(person_));
    if (!unreadable.isEmpty())
        personLabel_->setText(personLabel_->text() + u'\n' + unreadable);
    setWindowTitle(person_.isEmpty() ? TreatmentViewTexts::tr("服薬と出来事")
                                     : TreatmentViewTexts::tr("服薬と出来事 - %1").arg(person_));
    std::vector<QStringList> medicineRows;
    for (const Medication& m : medicines_)
        medicineRows.push_back(medicationRow(m));
    std::vector<QStringList> eventRows;
    for (const HealthEvent& e : events_)
        eventRows.push_back(eventRow(e));
    // Both positions are taken before fill() clears the trees and loses them.
    const int medicineAt = medicationList_->indexOfTopLevelItem(medicationList_->currentItem());
    const int eventAt = eventList_->indexOfTopLevelItem(eventList_->currentItem());
    // Choosing a row in fill() already triggers showButtons() through currentItemChanged, at a
    // moment when the event list still has its old rows but events_ is new. The range checks in
    // the selected...() methods cover that moment, and the call at the end settles the buttons
    // once lists and vectors agree.
    fill(*medicationList_, medicineRows, medicineAt);
    fill(*eventList_, eventRows, eventAt);
    showButtons();
}

// ActivationChange arrives on gaining and on losing activation; only gaining it updates the
// buttons. The lists are not read again here.
void TreatmentDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showButtons();
}

void TreatmentDialog::showButtons() {
    const MeasurementTable& table = commands_.table();
    // Shared by the writing buttons: there must be a person to write for, and a table that is
    // open, not read-only and not being checked.
    const bool writable =
        !person_.isEmpty() && table.isOpen() && !table.isReadOnly() && !table.isChecking();
    const std::optional<Medication> medicine = selectedMedication();
    const bool eventChosen = selectedEvent().has_value();
    addMedicationButton_->setEnabled(writable);
    changeMedicationButton_->setEnabled(writable && medicine);
    removeMedicationButton_->setEnabled(writable && medicine);
    // Ending is offered only while no end day is stored; a stored end is altered through the
    // change form.
    endMedicationButton_->setEnabled(writable && medicine && !medicine->end);
    // A new dose must start after the first day and by the last. A medicine taken from 1 July to 1
    // July leaves no such day, while one ending on 2 July leaves exactly 2 July.
    doseButton_->setEnabled(writable && medicine &&
                            (!medicine->end || *medicine->end > medicine->start));
    addEventButton_->setEnabled(writable);
    changeEventButton_->setEnabled(writable && eventChosen);
    removeEventButton_->setEnabled(writable && eventChosen);
}

// Returns a copy, so the caller's record survives a refresh() that replaces medicines_ while a
// form is open. Without a current item the row is -1 and nothing is returned.
std::optional<Medication> TreatmentDialog::selectedMedication() const {
    const int row = medicationList_->indexOfTopLevelItem(medicationList_->currentItem());
    if (row < 0 || row >= static_cast<int>(medicines_.size()))
        return std::nullopt;
    return medicines_[static_cast<std::size_t>(row)];
}

// Works like selectedMedication(), with a copy for the same reason.
std::optional<HealthEvent> TreatmentDialog::selectedEvent() const {
    const int row = eventList_->indexOfTopLevelItem(eventList_->currentItem());
    if (row < 0 || row >= static_cast<int>(events_.size()))
        return std::nullopt;
    return events_[static_cast<std::size_t>(row)];
}

// Success needs no refresh here, as the tableChanged connection takes care of it. After a failure
// the lists are read again before the message is shown, so they match the table behind it.
void TreatmentDialog::run(std::unique_ptr<Command> command) {
    try {
        commands_.run(std::move(command));
    } catch (const std::exception& e) {
        refresh();
        showExceptionBox(QString::fromUtf8(e.what()));
    }
}

// The form starts with empty drug and dose, today as the first day and no end. Accepted means that
// its problem() found nothing, so the values are not checked again here.
void TreatmentDialog::addMedication() {
    MedicationForm form(TreatmentViewTexts::tr("薬の追加"),
                        {person_, QString(), QString(), today(), std::nullopt}, this);
    if (form.exec() == QDialog::Accepted)
        run(addMedicationCommand(form.medication()));
}

// The command gets the record as it was read and the new one. If the two are equal it is not run,
// which keeps a step that changes nothing out of the history.
void TreatmentDialog::changeMedication() {
    const std::optional<Medication> stored = selectedMedication();
    if (!stored)
        return;
    MedicationForm form(TreatmentViewTexts::tr("服薬の修正"), *stored, this);
    if (form.exec() == QDialog::Accepted && !(form.medication() == *stored))
        run(changeMedicationCommand(*stored, form.medication()));
}

// No comparison with the stored record is needed: DoseForm refuses a dose equal to the present
// one.
void TreatmentDialog::changeDose() {
    const std::optional<Medication> stored = selectedMedication();
    if (!stored)
        return;
    DoseForm form(*stored, today(), this);
    if (form.exec() == QDialog::Accepted)
        run(changeDoseCommand(*stored, form.dose(), form.firstDay()));
}

// The form returns just the last day; the stored record tells the command which medicine it
// belongs to.
void TreatmentDialog::endMedication() {
    const std::optional<Medication> stored = selectedMedication();
    if (!stored)
        return;
    EndForm form(*stored, today(), this);
    if (form.exec() == QDialog::Accepted)
        run(endMedicationCommand(*stored, form.lastDay()));
}

// No is the default answer, so pressing Enter at once removes nothing.
void TreatmentDialog::removeMedication() {
    const std::optional<Medication> stored = selectedMedication();
    if (!stored)
        return;
    if (showMessageBox(this, windowTitle(),
                       TreatmentViewTexts::tr("%1 を削除しますか?").arg(medicationName(*stored)),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes)
        run(removeMedicationCommand(*stored));
}

void TreatmentDialog::addEvent() {
    EventForm form(TreatmentViewTexts::tr("出来事の追加"), {person_, today(), QString()}, this);
    if (form.exec() == QDialog::Accepted)
        run(addEventCommand(form.healthEvent()));
}

// As with medicines, an OK without any change runs no command.
void TreatmentDialog::changeEvent() {
    const std::optional<HealthEvent> stored = selectedEvent();
    if (!stored)
        return;
    EventForm form(TreatmentViewTexts::tr("出来事の修正"), *stored, this);
    if (form.exec() == QDialog::Accepted && !(form.healthEvent() == *stored))
        run(changeEventCommand(*stored, form.healthEvent()));
}

void TreatmentDialog::removeEvent() {
    const std::optional<HealthEvent> stored = selectedEvent();
    if (!stored)
        return;
    // Day and text go into one arg() call: with two chained calls, a "%2" typed in the text could
    // be taken for a placeholder.
    if (showMessageBox(this, windowTitle(),
                       TreatmentViewTexts::tr("%1 の出来事「%2」を削除しますか?")
                           .arg(stored->day.toString(kDateFormat), stored->text),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes)
        run(removeEventCommand(*stored));
}

} // namespace tolvi
