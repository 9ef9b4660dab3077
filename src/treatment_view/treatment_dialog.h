#pragma once

#include "store/treatment.h"

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace tolvi {

class Command;
class TableCommands;

// The person's medicines and events, listed beside the main window, with the commands that
// add, change, end and remove them. Every change is one step of the table's history; the
// lists follow every change to the table (an undo in the main window included).
//
// Every control is a private member whose objectName is the member's name without the
// trailing underscore ("medicationList"), so tests find it with findChild.
class TreatmentDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TreatmentDialog)

public:
    TreatmentDialog(TableCommands& commands, QWidget* parent);

    // Shows the person's medicines and events and opens the window.
    void showFor(const QString& person);
    // Moves to the person the main window shows, while open.
    void follow(const QString& person);
    const QString& person() const { return person_; }

protected:
    // The commands that write come on once the table may be written (its check may end
    // while the window is open).
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void showButtons();
    std::optional<Medication> selectedMedication() const;
    std::optional<HealthEvent> selectedEvent() const;
    // Runs the command as one step; a failure is shown, and the lists show the table as it is.
    void run(std::unique_ptr<Command> command);

    void addMedication();
    void changeMedication();
    void changeDose();
    void endMedication();
    void removeMedication();
    void addEvent();
    void changeEvent();
    void removeEvent();

    TableCommands& commands_;
    QString person_;
    std::vector<Medication> medicines_;
    std::vector<HealthEvent> events_;

    QLabel* personLabel_ = nullptr;
    QTreeWidget* medicationList_ = nullptr;
    QPushButton* addMedicationButton_ = nullptr;
    QPushButton* changeMedicationButton_ = nullptr;
    QPushButton* doseButton_ = nullptr;
    QPushButton* endMedicationButton_ = nullptr;
    QPushButton* removeMedicationButton_ = nullptr;
    QTreeWidget* eventList_ = nullptr;
    QPushButton* addEventButton_ = nullptr;
    QPushButton* changeEventButton_ = nullptr;
    QPushButton* removeEventButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

} // namespace tolvi
