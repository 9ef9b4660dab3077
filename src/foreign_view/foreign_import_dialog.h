#pragma once

#include "bluetooth/monitor_readings.h"
#include "foreign/foreign_source.h"
#include "foreign/import_plan.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tolvi {
class MeasurementTable;
}

namespace tolvi::foreign {

// The preview of an import from another program's file: the first rows with a choice of
// what each column holds, the date order, the person, and beside each row the slot its
// readings go to or why they are refused; below, every refusal (a slot already holding
// another reading shows both) and the counts. Nothing is stored here: once accepted, the
// plan() says what to store.
class ForeignImportDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ForeignImportDialog)

public:
    struct Setup {
        // The persons the table holds, offered for readings whose file names none.
        QStringList persons;
        // The person offered first (the one shown in the main window).
        QString person;
        bluetooth::SlotBoundaries boundaries;
        // What the table holds, to find slots already taken; may be nullptr.
        const MeasurementTable* table = nullptr;
        // The layout remembered for a header line's key, if any.
        std::function<std::optional<QString>(const QString& key)> rememberedLayout;
    };

    ForeignImportDialog(ForeignSource source, Setup setup, QWidget* parent = nullptr);
    ~ForeignImportDialog() override;

    const ImportPlan& plan() const { return plan_; }
    // The readings to store, handed over once the dialog is done.
    std::vector<NullableMeasurement> takeReadings() { return std::move(plan_.readings); }
    const ImportLayout& layout() const { return source_.layout; }
    const ForeignSource& source() const { return source_; }
    // The key to remember the layout under; empty for a file without a header.
    QString layoutKey() const;

    // Chooses what column `column` holds, as its choice box does.
    void setRole(int column, ColumnRole role);

private:
    void buildRoleRow();
    void showLayout();
    void replan();
    void showPlan();
    void readAgain();

    ForeignSource source_;
    Setup setup_;
    ImportPlan plan_;
    bool showing_ = false;

    QLabel* sourceLabel_ = nullptr;
    QComboBox* encodingBox_ = nullptr;
    QComboBox* delimiterBox_ = nullptr;
    QSpinBox* headerRowsBox_ = nullptr;
    QComboBox* dateOrderBox_ = nullptr;
    QComboBox* personBox_ = nullptr;
    QTableWidget* rowsTable_ = nullptr;
    QLabel* problemsLabel_ = nullptr;
    QLabel* countsLabel_ = nullptr;
    QTableWidget* refusalsTable_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    QPushButton* importButton_ = nullptr;
};

} // namespace tolvi::foreign
