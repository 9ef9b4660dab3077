#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace tolvi::foreign {

// The choice of whose readings, and of which days, a FHIR file holds.
class FhirExportDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FhirExportDialog)

public:
    FhirExportDialog(const QStringList& persons, const QString& current, QWidget* parent = nullptr);

    // Empty: everyone.
    QStringList persons() const;
    std::optional<QDate> from() const;
    std::optional<QDate> to() const;

private:
    QComboBox* personBox_ = nullptr;
    QCheckBox* wholePeriodBox_ = nullptr;
    QDateEdit* fromEdit_ = nullptr;
    QDateEdit* toEdit_ = nullptr;
};

} // namespace tolvi::foreign
