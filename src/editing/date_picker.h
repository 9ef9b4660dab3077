#pragma once

#include <QDateEdit>

namespace tolvi {

// The dialog's date picker: a date edit with a calendar pop-up, showing yyyy/MM/dd. Tab
// moves on to the next control instead of stepping through year, month and day, so the
// dialog keeps one tab stop per field; the arrow keys still move between the parts.
class DatePicker final : public QDateEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DatePicker)

public:
    explicit DatePicker(QWidget* parent = nullptr);

protected:
    bool focusNextPrevChild(bool next) override;
};

} // namespace tolvi
