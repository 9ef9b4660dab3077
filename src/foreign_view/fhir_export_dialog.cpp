/*
 * Asks whose readings and which span of days to export, and answers through three getters. They
 * read the widgets directly, so there is no second copy of the choice to keep in step. The
 * checkbox decides whether the two dates count: while it is ticked they are disabled and from()
 * and to() give nothing.
 */
#include "fhir_export_dialog.h"

#include "foreign/foreign_texts.h"
#include "store/measurement.h"
#include "ui/named.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>

namespace tolvi::foreign {

FhirExportDialog::FhirExportDialog(const QStringList& persons, const QString& current,
                                   QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(ForeignTexts::tr("FHIR形式で書き出す"));
    auto* form = new QFormLayout(this);
    personBox_ = named(new QComboBox(this), "personBox");
    personBox_->addItem(ForeignTexts::tr("全員"));
    personBox_->addItems(persons);
    // Its list of names, as a screen reader meets it once opened.
    personBox_->view()->setAccessibleName(ForeignTexts::tr("名前"));
    // Index 0 is the entry for everyone and -1 means not found, so only a listed name moves the
    // selection; otherwise everyone stays chosen.
    if (const int index = personBox_->findText(current); index > 0 && !current.isEmpty())
        personBox_->setCurrentIndex(index);
    wholePeriodBox_ = named(new QCheckBox(ForeignTexts::tr("全期間(&W)"), this), "wholePeriodBox");
    wholePeriodBox_->setChecked(true);
    const QDate today = QDate::currentDate();
    fromEdit_ = named(new QDateEdit(today.addMonths(-3), this), "fromEdit");
    toEdit_ = named(new QDateEdit(today, this), "toEdit");
    // The checkbox was ticked before its signal is connected below, so the date fields have to be
    // disabled here by hand to match it.
    for (QDateEdit* edit : {fromEdit_, toEdit_}) {
        edit->setDisplayFormat(kDateFormat);
        edit->setCalendarPopup(true);
        edit->setEnabled(false);
    }
    connect(wholePeriodBox_, &QCheckBox::toggled, this, [this](bool whole) {
        fromEdit_->setEnabled(!whole);
        toEdit_->setEnabled(!whole);
    });
    form->addRow(ForeignTexts::tr("名前(&N):"), personBox_);
    form->addRow(wholePeriodBox_);
    form->addRow(ForeignTexts::tr("開始日(&S):"), fromEdit_);
    form->addRow(ForeignTexts::tr("終了日(&E):"), toEdit_);
    // Wide enough for the title, which the window's frame would otherwise cut.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) * 2 + 120);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QStringList FhirExportDialog::persons() const {
    // The first entry, or no selection, gives the empty list that stands for everyone. Testing the
    // index rather than the text keeps a person whose name equals that entry's label apart from
    // it.
    if (personBox_->currentIndex() <= 0)
        return {};
    return {personBox_->currentText()};
}

std::optional<QDate> FhirExportDialog::from() const {
    if (wholePeriodBox_->isChecked())
        return std::nullopt;
    return fromEdit_->date();
}

std::optional<QDate> FhirExportDialog::to() const {
    if (wholePeriodBox_->isChecked())
        return std::nullopt;
    return toEdit_->date();
}

} // namespace tolvi::foreign
