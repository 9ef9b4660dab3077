#include "entry_dialog.h"

#include "clock.h"
#include "date_picker.h"
#include "typing_validator.h"
#include "up_down.h"
#include "views/message_box.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int kCommentMaxBytes = 200;
constexpr int kMeasureMinimum = 0;
constexpr int kMeasureMaximum = 500;

QFont dialogFont(int pixelHeight) {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(pixelHeight);
    return font;
}

} // namespace

EntryDialog::EntryDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("ダイアログ"));
    setFixedSize(227, 356);
    createControls();
    placeControls();
    setFonts();
    setTabOrderOfFields();
    connect(OKBtn, &QPushButton::clicked, this, &EntryDialog::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void EntryDialog::createControls() {
    // Created in the order the tab order starts with, so that the dialog opens with the
    // focus on OKBtn.
    OKBtn = new QPushButton(QStringLiteral("登録"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("中止"), this);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->lower();

    DateTimePicker1 = new tolvi::DatePicker(this);

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setText(tolvi::kMorningText);
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setText(tolvi::kEveningText);
    TimeOfDayGroup = new QButtonGroup(this);
    TimeOfDayGroup->setExclusive(true);
    for (QToolButton* button : {SpeedButton1, SpeedButton2}) {
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        TimeOfDayGroup->addButton(button);
    }
    SpeedButton1->setChecked(true);

    Label1 = new QLabel(QStringLiteral("年月日"), this);
    Label2 = new QLabel(QStringLiteral("最高血圧"), this);
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    UpDown1 = new tolvi::UpDown(this);
    Label3 = new QLabel(QStringLiteral("最低血圧"), this);
    Edit2 = new QLineEdit(QStringLiteral("0"), this);
    UpDown2 = new tolvi::UpDown(this);
    Label4 = new QLabel(QStringLiteral("脈拍数"), this);
    Edit3 = new QLineEdit(QStringLiteral("0"), this);
    UpDown3 = new tolvi::UpDown(this);
    Label5 = new QLabel(QStringLiteral("コメント"), this);
    Edit4 = new QLineEdit(this);
    Label6 = new QLabel(QStringLiteral("氏名"), this);
    Edit5 = new QLineEdit(this);
    Edit5->setEnabled(false);

    const std::pair<QLineEdit*, tolvi::UpDown*> spins[] = {
        {Edit1, UpDown1}, {Edit2, UpDown2}, {Edit3, UpDown3}};
    for (const auto& [edit, upDown] : spins) {
        upDown->setRange(kMeasureMinimum, kMeasureMaximum);
        upDown->setAssociate(edit);
    }
    for (QLineEdit* edit : {Edit1, Edit2, Edit3})
        tolvi::limitTyping(edit);
    // The name and the comment are written to the exchange file as they are: they refuse
    // what the file could not carry, and say why.
    const auto explain = [this](const QString& reason) {
        tolvi::showMessageBox(this, tolvi::kErrorCaption, reason);
    };
    connect(tolvi::limitTyping(Edit4, tolvi::commentRules(kCommentMaxBytes)),
            &tolvi::TypingValidator::refused, this, explain);
    connect(tolvi::limitTyping(Edit5, tolvi::nameRules()), &tolvi::TypingValidator::refused, this,
            explain);
}

void EntryDialog::placeControls() {
    Bevel1->setGeometry(8, 8, 209, 297);
    Label6->setGeometry(24, 24, 32, 16);
    Edit5->setGeometry(72, 22, 121, 20);
    Label1->setGeometry(24, 64, 48, 16);
    // Wider than the other fields' 105 pixels: "yyyy/MM/dd" in IPAPGothic at 16 pixels and the
    // calendar button need 121, and the right edge lines up with the comment box.
    DateTimePicker1->setGeometry(80, 60, 121, 24);
    SpeedButton1->setGeometry(96, 96, 33, 33);
    SpeedButton2->setGeometry(152, 96, 33, 33);
    Label2->setGeometry(24, 152, 64, 16);
    Edit1->setGeometry(100, 148, 65, 24);
    UpDown1->setGeometry(165, 148, 28, 24);
    Label3->setGeometry(24, 184, 64, 16);
    Edit2->setGeometry(100, 180, 65, 24);
    UpDown2->setGeometry(165, 180, 28, 24);
    Label4->setGeometry(24, 216, 48, 16);
    Edit3->setGeometry(100, 212, 65, 24);
    UpDown3->setGeometry(165, 212, 28, 24);
    Label5->setGeometry(24, 248, 49, 16);
    Edit4->setGeometry(24, 264, 177, 20);
    OKBtn->setGeometry(39, 316, 75, 25);
    CancelBtn->setGeometry(119, 316, 75, 25);
}

void EntryDialog::setFonts() {
    setFont(dialogFont(12));
    const QFont large = dialogFont(16);
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, Label3, Label4, Label5,
                                                      Label6, DateTimePicker1, SpeedButton1,
                                                      SpeedButton2, Edit1, Edit2, Edit3})
        w->setFont(large);
}

void EntryDialog::setTabOrderOfFields() {
    QWidget* const order[] = {OKBtn, CancelBtn, DateTimePicker1, Edit1, Edit2, Edit3, Edit4, Edit5};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void EntryDialog::FormCreate() {
    DateTimePicker1->setDate(tolvi::currentDateTime().date());
    UpDown1->setPosition(130);
    UpDown2->setPosition(80);
    UpDown3->setPosition(80);
}

void EntryDialog::OKBtnClick() {
    const QString problem =
        tolvi::firstEntryProblem(Edit5->text(), Edit1->text(), Edit2->text(), Edit3->text());
    if (!problem.isEmpty()) {
        tolvi::showMessageBox(this, tolvi::kErrorCaption, problem);
        return;
    }
    accept();
}

int EntryDialog::timeOfDayCode() const {
    return SpeedButton1->isChecked() ? tolvi::kMorning : tolvi::kEvening;
}

void EntryDialog::pressTimeOfDay(bool morning) {
    (morning ? SpeedButton1 : SpeedButton2)->setChecked(true);
}

tolvi::EntryValues EntryDialog::entryValues() const {
    return {Edit5->text(), DateTimePicker1->date(), timeOfDayCode(), Edit1->text(),
            Edit2->text(), Edit3->text(),           Edit4->text()};
}
