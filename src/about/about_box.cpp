#include "about_box.h"

#include "program_picture.h"
#include "views/message_box.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {

QLabel* label(QWidget* parent, const QString& text, QRect geometry) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}

} // namespace

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent)
    , authorUrl(QUrl(QStringLiteral(TOLVI_AUTHOR_URL)))
    , openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(298, 244);
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(12);
    setFont(font);

    // The OK button comes first in the tab order, so the box opens with the focus on it.
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(111, 204, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    Panel1 = new QFrame(this);
    Panel1->setGeometry(8, 8, 281, 185);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setGeometry(8, 8, 65, 57);
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(tolvi::programPicture(61, 53));

    ProductName = label(Panel1, QStringLiteral("カルナリオ"), {88, 24, 115, 14});
    // Right-aligned to the label's right edge, so the text stays inside the panel whatever
    // the font's width.
    Version = label(Panel1, QStringLiteral("Version 1.1.10"), {143, 48, 120, 14});
    Version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Notice =
        label(Panel1, QStringLiteral("家庭の血圧を記録するプログラムです。"), {47, 80, 200, 14});

    Button1 = new QPushButton(QStringLiteral("作者ホームページ"), Panel1);
    Button1->setGeometry(76, 144, 129, 25);
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    setTabOrder(OKButton, Button1);
}

void AboutBox::Button1Click() {
    if (!openUrl(authorUrl))
        tolvi::showMessageBox(this, QStringLiteral("カルナリオ"),
                              QStringLiteral("実行する事が出来ませんでした。"));
}

void AboutBox::showEvent(QShowEvent* event) {
    // Centred the first time, then reopened where the user left it.
    if (placed_)
        move(lastPosition_);
    QDialog::showEvent(event);
    placed_ = true;
    OKButton->setFocus();
}

void AboutBox::hideEvent(QHideEvent* event) {
    lastPosition_ = pos();
    QDialog::hideEvent(event);
}
