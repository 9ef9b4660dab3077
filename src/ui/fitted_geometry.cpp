#include "fitted_geometry.h"

#include <QWidget>
#include <algorithm>

namespace tolvi {
namespace {

// Moves the control right by `shift` and widens it to fit; returns how much it grew.
int placeFitted(QWidget& control, int shift) {
    QRect place = control.geometry().translated(shift, 0);
    const int grown = std::max(0, control.sizeHint().width() - place.width());
    place.setWidth(place.width() + grown);
    control.setGeometry(place);
    return grown;
}

} // namespace

void widenToFit(QWidget& control) {
    placeFitted(control, 0);
}

void widenRowToFit(std::initializer_list<QWidget*> row) {
    int shift = 0;
    for (QWidget* control : row)
        shift += placeFitted(*control, shift);
}

} // namespace tolvi
