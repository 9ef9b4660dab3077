#pragma once

#include "store/treatment.h"

#include <QDialog>

class QCheckBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace tolvi {

class DatePicker;

// A small modal form whose OK first checks what was typed: a problem shows under the fields
// and the form stays open.
//
// Every control is a private member whose objectName is the member's name without the
// trailing underscore ("drugEdit"), so tests find it with findChild.
class CheckedForm : public QDialog {
    Q_OBJECT

public:
    void accept() override;

protected:
    CheckedForm(const QString& title, QWidget* parent);
    // What keeps the typed values from being stored; empty when nothing does.
    virtual QString problem() const = 0;
    QFormLayout* form() const { return form_; }
    DatePicker* addDatePicker(const QString& label, const char* name, const QDate& day);
    QLineEdit* addLineEdit(const QString& label, const char* name, const QString& text);

private:
    QFormLayout* form_ = nullptr;
    QLabel* problemLabel_ = nullptr;
};

// A medicine added or changed: drug, dose as typed, start, and the end once it is no longer
// taken.
class MedicationForm final : public CheckedForm {
    Q_OBJECT

public:
    MedicationForm(const QString& title, const Medication& shown, QWidget* parent);
    Medication medication() const;

protected:
    QString problem() const override;

private:
    QString name_;
    QLineEdit* drugEdit_ = nullptr;
    QLineEdit* doseEdit_ = nullptr;
    DatePicker* startPicker_ = nullptr;
    QCheckBox* endedCheck_ = nullptr;
    DatePicker* endPicker_ = nullptr;
};

// The last day a medicine was taken.
class EndForm final : public CheckedForm {
    Q_OBJECT

public:
    EndForm(const Medication& stored, const QDate& today, QWidget* parent);
    QDate lastDay() const;

protected:
    QString problem() const override;

private:
    Medication stored_;
    DatePicker* endPicker_ = nullptr;
};

// A new dose and the day it starts.
class DoseForm final : public CheckedForm {
    Q_OBJECT

public:
    DoseForm(const Medication& stored, const QDate& today, QWidget* parent);
    QString dose() const;
    QDate firstDay() const;

protected:
    QString problem() const override;

private:
    Medication stored_;
    QLineEdit* doseEdit_ = nullptr;
    DatePicker* firstDayPicker_ = nullptr;
};

// An event added or changed: its day and text.
class EventForm final : public CheckedForm {
    Q_OBJECT

public:
    EventForm(const QString& title, const HealthEvent& shown, QWidget* parent);
    HealthEvent healthEvent() const;

protected:
    QString problem() const override;

private:
    QString name_;
    DatePicker* dayPicker_ = nullptr;
    QLineEdit* textEdit_ = nullptr;
};

} // namespace tolvi
