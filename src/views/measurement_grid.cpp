#include "measurement_grid.h"

namespace tolvi {

MeasurementGrid::MeasurementGrid(QWidget* parent)
    : QTableView(parent)
{
}

QString MeasurementGrid::cell(int, int) const { return {}; }
void MeasurementGrid::setCell(int, int, const QString&) {}
int MeasurementGrid::rowCount() const { return 2; }
void MeasurementGrid::setRowCount(int) {}
int MeasurementGrid::currentRow() const { return 1; }
void MeasurementGrid::setCurrentRow(int) {}

} // namespace tolvi
