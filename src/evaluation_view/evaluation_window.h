#pragma once

#include "evaluation/home_bp_evaluation.h"
#include "evaluation/monthly_means.h"
#include "evaluation/treatment_effect.h"
#include "store/treatment.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace tolvi {

class ElidedLabel;
class LongViewChart;
class MeasurementTable;

// The evaluation of one person's home readings by guideline, in a window of its own that
// stays open beside the main window: the period (editable, up to today), notes on it, a
// summary of the means, the treatment target (for a person taking a medicine), the
// categories and verdicts in bold, the figures, the readings before and after a change of
// treatment chosen from a list (the latest change of a medicine at first), the months of the last
// year as a table and a chart, the method and the note that this is no diagnosis. The window takes
// the size its contents need whenever they change, within the screen; what the screen cannot hold
// scrolls.
class EvaluationWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EvaluationWindow)

public:
    // today gives the day the default period looks back from; the clock's day by default.
    explicit EvaluationWindow(QWidget* parent = nullptr,
                              std::function<QDate()> today = &QDate::currentDate);
    ~EvaluationWindow() override;

    // Evaluates the person's readings in the table over the default period and shows the
    // window. The table must stay open while the window may refresh.
    void showFor(const MeasurementTable& table, const QString& name);
    // Follows another person (empty: none), over the default period.
    void setPerson(const QString& name);
    // Reads the readings again after they changed. A period the user chose is kept; the
    // default period moves with the readings.
    void refresh();
    // Follows the main window's notice that `name`'s readings are shown afresh (another
    // person chosen, or readings changed): while open, shows that person, read again.
    void follow(const QString& name);

    // A period the window takes for a person in place of the default one (a measurement
    // week's days), with a note that says what it is; none gives the default. The button
    // that goes back to the default period leaves it for the person shown. From then on the
    // window also offers the button that plans a week (measurementWeekAsked).
    struct PresetPeriod {
        evaluation::Period period;
        QString note;
    };
    void setPresetPeriod(std::function<std::optional<PresetPeriod>(const QString& name)> preset);

    // A period the user chose; it is kept when the readings change.
    void setPeriod(const evaluation::Period& period);
    evaluation::Period period() const;
    void setMethod(evaluation::Method method);
    evaluation::Method method() const;

    QString person() const { return name_; }

Q_SIGNALS:
    void measurementWeekAsked();

public:
    // The person's readings as last read, newest first: the report of the person shown here
    // is made from these.
    const std::vector<Measurement>& readings() const { return readings_; }
    const evaluation::Evaluation& shownEvaluation() const { return evaluation_; }
    // The days each series is evaluated over: the default period's own days per series, or
    // the period chosen for both.
    evaluation::SeriesPeriods periods() const;
    const std::vector<Medication>& medicines() const { return medicines_; }
    const std::vector<HealthEvent>& events() const { return events_; }
    // The change the comparison is around; none when the person has none.
    std::optional<evaluation::TreatmentChange> chosenChange() const;
    // Chooses the change to compare around (one of the list, by its place, 0 the latest).
    void chooseChange(int index);

private:
    void choosePeriod();
    void useDefaultPeriod();
    void showPeriod(const evaluation::Period& period);
    void evaluateAndShow();
    void showFigures();
    void showPeriodNotes();
    void showComparison();
    void showLongView();
    void fitToContents();

    std::function<QDate()> today_;
    std::function<std::optional<PresetPeriod>(const QString&)> presetPeriod_;
    bool presetLeft_ = false;
    QString presetNote_;
    const MeasurementTable* table_ = nullptr;
    QString name_;
    bool periodChosen_ = false;
    bool showingPeriod_ = false;
    std::vector<Measurement> readings_;
    std::vector<Medication> medicines_;
    std::vector<HealthEvent> events_;
    std::vector<evaluation::TreatmentChange> changes_;
    evaluation::SeriesPeriods defaultPeriods_;
    evaluation::Evaluation evaluation_;

    std::optional<evaluation::Period> latestDays_;

    QScrollArea* scrollArea_ = nullptr;
    QWidget* contents_ = nullptr;
    ElidedLabel* personLabel_ = nullptr;
    QDateEdit* firstDayEdit_ = nullptr;
    QDateEdit* lastDayEdit_ = nullptr;
    QPushButton* defaultPeriodButton_ = nullptr;
    QPushButton* measurementWeekButton_ = nullptr;
    QComboBox* methodChoice_ = nullptr;
    QLabel* periodNoteLabel_ = nullptr;
    QPushButton* latestDaysButton_ = nullptr;
    QLabel* summaryLabel_ = nullptr;
    QTableWidget* figuresTable_ = nullptr;
    QLabel* assessmentLabel_ = nullptr;
    QLabel* comparisonHeading_ = nullptr;
    QComboBox* changeChoice_ = nullptr;
    QLabel* comparisonNoteLabel_ = nullptr;
    QTableWidget* comparisonTable_ = nullptr;
    QTableWidget* monthsTable_ = nullptr;
    LongViewChart* longViewChart_ = nullptr;
    QLabel* eventsLabel_ = nullptr;
    QLabel* methodLabel_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

} // namespace tolvi
