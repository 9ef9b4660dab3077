/*
 * Builds the modal forms in which medicines and events are typed, on a common base that holds the
 * field rows, a line for problems and the OK and Cancel buttons. Each derived constructor adds its
 * rows, filled from the record it is given. OK runs CheckedForm::accept(), which asks the derived
 * problem(); that reads the fields and passes them to a check from treatment_texts. The forms
 * store nothing: after acceptance the caller reads the values through the accessors.
 */
#include "treatment_forms.h"

#include "editing/date_picker.h"
#include "treatment_texts.h"
#include "ui/named.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace tolvi {

// The row layout is still empty here and is filled by the derived constructors. It is added first,
// so later rows still appear above the problem line and the buttons.
CheckedForm::CheckedForm(const QString& title, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    form_ = new QFormLayout;
    layout->addLayout(form_);
    problemLabel_ = named(new QLabel(this), "problemLabel");
    problemLabel_->setWordWrap(true);
    problemLabel_->hide();
    layout->addWidget(problemLabel_);
    auto* buttons = named(
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this), "formButtons");
    connect(buttons, &QDialogButtonBox::accepted, this, &CheckedForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CheckedForm::reject);
    layout->addWidget(buttons);
}

// QDialog::accept() closes the form and makes exec() return Accepted, so it is reached only
// without a problem. A message once shown stays until the next OK replaces it or the form closes.
void CheckedForm::accept() {
    const QString why = problem();
    if (why.isEmpty()) {
        QDialog::accept();
        return;
    }
    problemLabel_->setText(why);
    problemLabel_->show();
}

DatePicker* CheckedForm::addDatePicker(const QString& label, const char* name, const QDate& day) {
    auto* picker = named(new DatePicker(this), name);
    picker->setDate(day);
    form_->addRow(label, picker);
    return picker;
}

QLineEdit* CheckedForm::addLineEdit(const QString& label, const char* name, const QString& text) {
    auto* edit = named(new QLineEdit(text, this), name);
    edit->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 28);
    form_->addRow(label, edit);
    return edit;
}

// The person's name has no field; it is kept in name_ and returned unchanged by medication().
MedicationForm::MedicationForm(const QString& title, const Medication& shown, QWidget* parent)
    : CheckedForm(title, parent)
    , name_(shown.name) {
    drugEdit_ = addLineEdit(TreatmentViewTexts::tr("薬(&N):"), "drugEdit", shown.drug);
    doseEdit_ = addLineEdit(TreatmentViewTexts::tr("用量(&O):"), "doseEdit", shown.dose);
    doseEdit_->setPlaceholderText(TreatmentViewTexts::tr("例: 5mg 朝1回"));
    startPicker_ = addDatePicker(TreatmentViewTexts::tr("開始日(&S):"), "startPicker", shown.start);
    endedCheck_ = named(new QCheckBox(TreatmentViewTexts::tr("終了した(&F)"), this), "endedCheck");
    endedCheck_->setChecked(shown.end.has_value());
    form()->addRow(QString(), endedCheck_);
    // Without a stored end the picker starts at the first day, merely as a starting value:
    // medication() ignores it while the box is not ticked.
    endPicker_ = addDatePicker(TreatmentViewTexts::tr("終了日(&L):"), "endPicker",
                               shown.end.value_or(shown.start));
    // The box was set before the connection below exists, so the picker's first state has to be
    // set by hand.
    endPicker_->setEnabled(shown.end.has_value());
    connect(endedCheck_, &QCheckBox::toggled, endPicker_, &QWidget::setEnabled);
}

Medication MedicationForm::medication() const {
    Medication m{name_, drugEdit_->text().trimmed(), doseEdit_->text().trimmed(),
                 startPicker_->date(), std::nullopt};
    // Unticking the box drops the end even though the disabled picker still holds a date.
    if (endedCheck_->isChecked())
        m.end = endPicker_->date();
    return m;
}

QString MedicationForm::problem() const {
    return medicationProblem(medication());
}

// The offered day is today, but not before the start, which endProblem() would refuse: for a start
// on 10 July and today 5 July it is 10 July.
EndForm::EndForm(const Medication& stored, const QDate& today, QWidget* parent)
    : CheckedForm(TreatmentViewTexts::tr("服薬の終了"), parent)
    , stored_(stored) {
    form()->addRow(new QLabel(medicationName(stored), this));
    endPicker_ = addDatePicker(TreatmentViewTexts::tr("最後に飲んだ日(&L):"), "endPicker",
                               std::max(today, stored.start));
}

QDate EndForm::lastDay() const {
    return endPicker_->date();
}

QString EndForm::problem() const {
    return endProblem(stored_, lastDay());
}

namespace {

// Today, within the days a new dose can start: after the first day, by the last day.
QDate firstDayOffered(const Medication& stored, const QDate& today) {
    // For a medicine from 1 to 5 July and today 9 July, 9 is first taken and then pulled back to
    // 5. If start and end are both 5 July, the result is 6 July, which doseChangeProblem()
    // refuses.
    QDate day = std::max(today, stored.start.addDays(1));
    if (stored.end && day > *stored.end)
        day = std::max(*stored.end, stored.start.addDays(1));
    return day;
}

} // namespace

// The field starts with the present dose for easy editing, so OK without a change is refused by
// problem().
DoseForm::DoseForm(const Medication& stored, const QDate& today, QWidget* parent)
    : CheckedForm(TreatmentViewTexts::tr("用量の変更"), parent)
    , stored_(stored) {
    form()->addRow(new QLabel(medicationName(stored), this));
    doseEdit_ = addLineEdit(TreatmentViewTexts::tr("新しい用量(&O):"), "doseEdit", stored.dose);
    firstDayPicker_ = addDatePicker(TreatmentViewTexts::tr("新しい用量の開始日(&S):"),
                                    "firstDayPicker", firstDayOffered(stored, today));
    auto* note = new QLabel(TreatmentViewTexts::tr("今の用量はその前の日で終わります。"), this);
    note->setWordWrap(true);
    form()->addRow(note);
}

QString DoseForm::dose() const {
    return doseEdit_->text().trimmed();
}

QDate DoseForm::firstDay() const {
    return firstDayPicker_->date();
}

QString DoseForm::problem() const {
    return doseChangeProblem(stored_, dose(), firstDay());
}

EventForm::EventForm(const QString& title, const HealthEvent& shown, QWidget* parent)
    : CheckedForm(title, parent)
    , name_(shown.name) {
    dayPicker_ = addDatePicker(TreatmentViewTexts::tr("年月日(&D):"), "dayPicker", shown.day);
    textEdit_ = addLineEdit(TreatmentViewTexts::tr("内容(&C):"), "textEdit", shown.text);
    textEdit_->setPlaceholderText(TreatmentViewTexts::tr("例: 受診、減塩を始めた"));
}

// The text is trimmed here, so the check and the stored event see the same value.
HealthEvent EventForm::healthEvent() const {
    return {name_, dayPicker_->date(), textEdit_->text().trimmed()};
}

QString EventForm::problem() const {
    return eventProblem(healthEvent());
}

} // namespace tolvi
