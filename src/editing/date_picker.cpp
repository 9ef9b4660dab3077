#include "date_picker.h"

#include "store/measurement.h"

namespace tolvi {

DatePicker::DatePicker(QWidget* parent)
    : QDateEdit(parent) {
    setDisplayFormat(kDateFormat);
    setCalendarPopup(true);
    // Any day the table can hold, so that a correction never shifts a stored day.
    setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
}

bool DatePicker::focusNextPrevChild(bool next) {
    // Past QDateTimeEdit on purpose: its override steps through the sections first.
    return QAbstractSpinBox::focusNextPrevChild(next); // NOLINT(bugprone-parent-virtual-call)
}

} // namespace tolvi
