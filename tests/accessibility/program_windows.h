#pragma once

#include "data_folder.h"

#include <QList>
#include <memory>

class QWidget;

namespace tolvi {
class AboutBox;
class EntryDialog;
class EvaluationWindow;
class MainWindow;
class MeasurementWeekDialog;
class RestoreDialog;
namespace bluetooth {
class MonitorImportDialog;
}
namespace foreign {
class FhirExportDialog;
class ForeignImportDialog;
} // namespace foreign
} // namespace tolvi

namespace tolvi::test {

// Every window of the program over a table of a few persons' readings, each built as the
// program builds it and none shown yet: the main window, the entry dialog, the evaluation,
// the restore dialog, the monitor import, the About box, the FHIR export, the preview of an
// import from another program's file (a wide diary), the measurement week, and, once shown,
// the medicines and events.
class ProgramWindows {
public:
    ProgramWindows();
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // Shows every window, each as the program shows it (the evaluation through showFor).
    void showAll();
    // Every window shown.
    QList<QWidget*> windows() const;

    DataFolder folder;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<EntryDialog> entryDialog;
    std::unique_ptr<EvaluationWindow> evaluationWindow;
    std::unique_ptr<RestoreDialog> restoreDialog;
    std::unique_ptr<bluetooth::MonitorImportDialog> monitorImportDialog;
    std::unique_ptr<AboutBox> aboutBox;
    std::unique_ptr<foreign::FhirExportDialog> fhirExportDialog;
    std::unique_ptr<foreign::ForeignImportDialog> foreignImportDialog;
    std::unique_ptr<MeasurementWeekDialog> measurementWeekDialog;
};

} // namespace tolvi::test
