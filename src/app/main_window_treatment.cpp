// MainWindow's window of the current person's medicines and events, and their bands on the
// chart.
#include "application.h"
#include "main_window.h"
#include "store/store_error.h"
#include "store/treatment.h"
#include "treatment_view/treatment_dialog.h"
#include "ui/named.h"
#include "views/pressure_chart.h"
#include "views/trend_chart.h"

#include <QAction>

namespace tolvi {

void MainWindow::showTreatment() {
    if (!treatmentDialog_) {
        treatmentDialog_ = named(new TreatmentDialog(*commands_, this), "treatmentDialog");
        // After the main window's own views: a rename or a restore has settled the person.
        connect(&notifier_, &ChangeNotifier::tableChanged, treatmentDialog_,
                [this] { runHandler([this] { treatmentDialog_->follow(currentName_); }); });
    }
    treatmentDialog_->showFor(currentName_);
}

void MainWindow::showMedicineBands(bool shown) {
    medicineBandsAction_->setChecked(shown);
    updateMedicineBands();
}

void MainWindow::updateMedicineBands() {
    // Rebuilt after every change to the table, so a medicine added or undone shows at once.
    const bool shown =
        medicineBandsAction_->isChecked() && !currentName_.isEmpty() && table_.isOpen();
    std::vector<Medication> medicines;
    try {
        if (shown)
            medicines = medicationsOf(table_, currentName_);
    } catch (const StoreError& e) {
        // A damaged table's medicines that cannot be read leave the chart as it always was.
        qWarning("%s", e.what());
    }
    chart_->pressureChart()->setMedications(std::move(medicines));
}

} // namespace tolvi
