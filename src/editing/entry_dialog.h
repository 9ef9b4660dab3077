#pragma once

#include "store/measurement.h"

#include <QDialog>

class QButtonGroup;
class QDateEdit;
class QDateTime;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tolvi {

class UpDown;

// The entry dialog in which readings are typed and corrected. One instance lives from start
// to exit and keeps its control values between uses; the commands preset what they need,
// open it modally and read the reading back after an OK close. The dialog checks the name
// and the three measures itself and never touches the table.
//
// Every control is a private member whose objectName is the member's name without the
// trailing underscore ("systolicEdit"), so tests find it with findChild.
class EntryDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EntryDialog)

public:
    explicit EntryDialog(QWidget* parent = nullptr);

    // Shows a whole reading: name, day, morning for a morning reading and evening for any other,
    // the three measures through their spin controls (a value outside the spin range shows
    // the nearest bound) and the comment.
    void setEntry(const Measurement& entry);
    // The reading as the commands read it after an OK close, the name from the name box.
    // Throws EntryError when a measure box holds no whole number, which the OK check never
    // lets through.
    Measurement entry() const;

    // Presets a new reading: the name, the day of `now`, morning or evening by its time, an
    // empty comment. The measures stay as they were last shown.
    void presetNewReading(const QString& name, const QDateTime& now);
    void setName(const QString& name);
    // The name box is editable only while a new person is added.
    void setNameEditable(bool editable);

    // Locks the day and the time of day shown, the key of a reading being corrected: the
    // date and the other time-of-day button are greyed until unlockKey().
    void lockKey();
    void unlockKey();

    // Closes with OK only when the name and the three measures pass their checks; otherwise
    // says what is wrong and stays open. Values no body shows are stored only when the user
    // says yes to the question that names them.
    void accept() override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The arrow keys move between morning and evening while a time-of-day button has the
    // focus (it takes the focus only from a click: Tab passes it by).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Morning (Ctrl+1) or evening (Ctrl+9) from the keyboard; not while the time of day is
    // locked.
    void chooseTimeOfDay(bool morning);
    // Asks a yes-or-no question, no being the default answer.
    bool confirmed(const QString& question);
    void createControls();
    void placeControls();
    void makeRoomForCaptions();
    void fitCaption();
    void setFonts();
    void setTabOrderOfFields();
    void setStartValues();
    void pressTimeOfDay(bool morning);

    // The width the controls need, and how far a long caption has moved them right.
    int baseWidth_ = 0;
    int contentShift_ = 0;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QFrame* frame_ = nullptr;
    QDateEdit* dateEdit_ = nullptr;
    QToolButton* morningButton_ = nullptr;
    QToolButton* eveningButton_ = nullptr;
    // The morning and evening buttons as one choice: exactly one is down.
    QButtonGroup* timeOfDayGroup_ = nullptr;
    QLabel* dateLabel_ = nullptr;
    QLabel* systolicLabel_ = nullptr;
    QLineEdit* systolicEdit_ = nullptr;
    UpDown* systolicSpin_ = nullptr;
    QLabel* diastolicLabel_ = nullptr;
    QLineEdit* diastolicEdit_ = nullptr;
    UpDown* diastolicSpin_ = nullptr;
    QLabel* pulseLabel_ = nullptr;
    QLineEdit* pulseEdit_ = nullptr;
    UpDown* pulseSpin_ = nullptr;
    QLabel* commentLabel_ = nullptr;
    QLineEdit* commentEdit_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
};

} // namespace tolvi
