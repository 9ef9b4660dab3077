#pragma once

#include <QTableView>

namespace tolvi {

// The main window's grid of readings over its cell store. (Placeholder: the real cell
// store, model and painting replace the bodies; the members below are what the rest of
// the program uses.)
class MeasurementGrid final : public QTableView {
    Q_OBJECT

public:
    explicit MeasurementGrid(QWidget* parent = nullptr);

    // Cell texts by column and row, kept independently of rowCount(); any row may be read.
    QString cell(int column, int row) const;
    void setCell(int column, int row, const QString& text);
    int rowCount() const;
    void setRowCount(int rows);
    // The grid's current (selected) row; 1 when nothing else has been chosen.
    int currentRow() const;
    void setCurrentRow(int row);
};

} // namespace tolvi
