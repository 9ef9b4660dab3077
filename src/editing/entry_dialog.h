#pragma once

#include "reading_entry.h"

#include <QDialog>

class QButtonGroup;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tolvi {
class UpDown;
}

// The entry dialog in which readings are typed and corrected. One instance lives from start
// to exit and keeps its control values between uses; the commands preset what they need,
// open it modally and read the values back after an OK close. The dialog checks the name
// and the three measures itself and never touches the table.
class EntryDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EntryDialog)

public:
    explicit EntryDialog(QWidget* parent = nullptr);

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QFrame* Bevel1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QToolButton* SpeedButton1 = nullptr; // 朝
    QToolButton* SpeedButton2 = nullptr; // 夜
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr; // systolic
    tolvi::UpDown* UpDown1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit2 = nullptr; // diastolic
    tolvi::UpDown* UpDown2 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Edit3 = nullptr; // pulse
    tolvi::UpDown* UpDown3 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Edit4 = nullptr; // comment
    QLabel* Label6 = nullptr;
    QLineEdit* Edit5 = nullptr; // name

    // SpeedButton1 and SpeedButton2 as one choice: exactly one is down.
    QButtonGroup* TimeOfDayGroup = nullptr;

    void FormCreate();
    void OKBtnClick();

    // 1 (morning) while SpeedButton1 is down, else 9 (evening).
    int timeOfDayCode() const;
    // Presses SpeedButton1 (morning) or SpeedButton2 (evening) down.
    void pressTimeOfDay(bool morning);
    // The values as the commands read them after an OK close; the name from the name box.
    tolvi::EntryValues entryValues() const;

private:
    void createControls();
    void placeControls();
    void setFonts();
    void setTabOrderOfFields();
};
