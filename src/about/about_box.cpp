#include "about_box.h"

#include "program_picture.h"
#include "ui/captions.h"
#include "ui/message_box.h"
#include "ui/named.h"
#include "ui/program_font.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace tolvi {
namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    auto* l = named(new QLabel(text, parent), name);
    l->setGeometry(geometry);
    return l;
}

} // namespace

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent)
    , authorUrl_(QUrl(QStringLiteral(TOLVI_AUTHOR_URL)))
    , openUrl_([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
    setWindowTitle(QStringLiteral("バージョン情報"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(298, 244);
    setFont(programFont(12));

    // The OK button comes first in the tab order, so the box opens with the focus on it.
    okButton_ = named(new QPushButton(QStringLiteral("OK"), this), "okButton");
    okButton_->setGeometry(111, 204, 75, 25);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    panel_ = named(new QFrame(this), "panel");
    panel_->setGeometry(8, 8, 281, 185);
    panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel_->setLineWidth(2);

    programPicture_ = named(new QLabel(panel_), "programPicture");
    programPicture_->setGeometry(8, 8, 65, 57);
    programPicture_->setScaledContents(true);
    programPicture_->setPixmap(programPicture(61, 53));

    productName_ = label(panel_, "productName", kProductName, {88, 24, 115, 14});
    // Right-aligned to the label's right edge, so the text stays inside the panel whatever
    // the font's width.
    version_ = label(panel_, "version", QStringLiteral("Version 1.1.10"), {143, 48, 120, 14});
    version_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    notice_ = label(panel_, "notice", QStringLiteral("家庭の血圧を記録するプログラムです。"),
                    {47, 80, 200, 14});

    homePageButton_ =
        named(new QPushButton(QStringLiteral("作者ホームページ"), panel_), "homePageButton");
    homePageButton_->setGeometry(76, 144, 129, 25);
    homePageButton_->setAutoDefault(false);
    connect(homePageButton_, &QPushButton::clicked, this, [this] { openHomePage(); });

    setTabOrder(okButton_, homePageButton_);
}

void AboutBox::setUrlOpener(UrlOpener opener) {
    openUrl_ = std::move(opener);
}

void AboutBox::openHomePage() {
    if (!openUrl_(authorUrl_))
        showMessageBox(this, kProductName, QStringLiteral("実行する事が出来ませんでした。"));
}

void AboutBox::showEvent(QShowEvent* event) {
    // Centred the first time, then reopened where the user left it.
    if (placed_)
        move(lastPosition_);
    QDialog::showEvent(event);
    placed_ = true;
    okButton_->setFocus();
}

void AboutBox::hideEvent(QHideEvent* event) {
    lastPosition_ = pos();
    QDialog::hideEvent(event);
}

} // namespace tolvi
