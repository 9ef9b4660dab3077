#pragma once

#include "plan/measurement_week.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QCheckBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimeEdit;

namespace tolvi {

// Plans one person's measurement week: the seven days before the visit to the doctor (or
// the next seven days), the times the reminders ask at, with the measuring advice and the
// method the week serves. Also holds the program's choices about running on without its
// window. The dialog only gathers the choice; the caller makes it.
class MeasurementWeekDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MeasurementWeekDialog)

public:
    enum class Choice { Set, Remove };

    explicit MeasurementWeekDialog(QWidget* parent = nullptr);

    // Shows the person's plan, or a new one whose visit is a week after today.
    void setPlan(const QString& name, const std::optional<MeasurementPlan>& plan,
                 const QDate& today, const ReminderTimes& defaults);
    // The plan as the dialog shows it now.
    MeasurementPlan plan() const;
    // Set (the OK button) or Remove (the remove button); valid once the dialog was accepted.
    Choice choice() const { return choice_; }

    // The choices about the tray: close to the tray (offered only where the desktop has one)
    // and start with the session.
    void setTrayChoices(bool trayAvailable, bool closeToTray, bool startWithSession);
    bool closeToTray() const;
    bool startWithSession() const;

private:
    void showDays();

    QString name_;
    QDate today_;
    ReminderTimes defaults_;
    Choice choice_ = Choice::Set;

    QLabel* personLabel_ = nullptr;
    QRadioButton* beforeVisitButton_ = nullptr;
    QDateEdit* visitEdit_ = nullptr;
    QRadioButton* nextDaysButton_ = nullptr;
    QTimeEdit* morningTimeEdit_ = nullptr;
    QTimeEdit* eveningTimeEdit_ = nullptr;
    QLabel* daysLabel_ = nullptr;
    QLabel* methodLabel_ = nullptr;
    QLabel* adviceLabel_ = nullptr;
    QCheckBox* closeToTrayBox_ = nullptr;
    QCheckBox* startWithSessionBox_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    QPushButton* removeButton_ = nullptr;
};

} // namespace tolvi
