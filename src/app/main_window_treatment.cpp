// MainWindow's window of the current person's medicines and events.
#include "main_window.h"
#include "treatment_view/treatment_dialog.h"
#include "ui/named.h"

namespace tolvi {

void MainWindow::showTreatment() {
    if (!treatmentDialog_)
        treatmentDialog_ = named(new TreatmentDialog(*commands_, this), "treatmentDialog");
    treatmentDialog_->showFor(currentName_);
}

} // namespace tolvi
