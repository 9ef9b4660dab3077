#include "about_box.h"

#include "program_picture.h"
#include "ui/captions.h"
#include "ui/fitted_geometry.h"
#include "ui/message_box.h"
#include "ui/named.h"
#include "ui/program_font.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QProcess>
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
    , openUrl_([this](const QUrl& url) { return openWithDesktop(url); }) {
    setWindowTitle(tr("バージョン情報"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(298, 244);
    setFont(programFont(12));

    // The OK button comes first in the tab order, so the box opens with the focus on it.
    okButton_ = named(new QPushButton(tr("OK"), this), "okButton");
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

    productName_ = label(panel_, "productName", productName(), {88, 24, 115, 14});
    // The version the build gives the program, as --version prints it. Right-aligned to the
    // label's right edge, so the text stays inside the panel whatever
    // the font's width.
    version_ =
        label(panel_, "version", QStringLiteral("Version " TOLVI_VERSION), {143, 48, 120, 14});
    version_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    notice_ =
        label(panel_, "notice", tr("家庭の血圧を記録するプログラムです。"), {47, 80, 200, 14});

    homePageButton_ = named(new QPushButton(tr("作者ホームページ"), panel_), "homePageButton");
    homePageButton_->setGeometry(76, 144, 129, 25);
    homePageButton_->setAutoDefault(false);
    connect(homePageButton_, &QPushButton::clicked, this, [this] { openHomePage(); });

    // A longer caption (a translation) widens its control rather than being cut.
    for (QWidget* control : std::initializer_list<QWidget*>{productName_, notice_, homePageButton_})
        widenToFit(*control);
    setTabOrder(okButton_, homePageButton_);
}

void AboutBox::setUrlOpener(UrlOpener opener) {
    openUrl_ = std::move(opener);
}

void AboutBox::openHomePage() {
    if (!openUrl_(authorUrl_))
        cannotOpen(authorUrl_);
}

void AboutBox::cannotOpen(const QUrl& url) {
    showMessageBox(this, productName(),
                   tr("実行する事が出来ませんでした。\nページ: %1").arg(url.toDisplayString()));
}

// On a Linux desktop Qt starts xdg-open and counts that as done, though xdg-open may then
// find no browser at all: it is run here, and a failure it ends with is said.
bool AboutBox::openWithDesktop(const QUrl& url) {
#if defined(Q_OS_LINUX)
    auto* opener = new QProcess(this);
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments({url.toString(QUrl::FullyEncoded)});
    opener->setStandardInputFile(QProcess::nullDevice());
    connect(opener, &QProcess::finished, this,
            [this, opener, url](int code, QProcess::ExitStatus status) {
                opener->deleteLater();
                if (status != QProcess::NormalExit || code != 0)
                    cannotOpen(url);
            });
    connect(opener, &QProcess::errorOccurred, this,
            [this, opener, url](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;
                opener->deleteLater();
                cannotOpen(url);
            });
    opener->start();
    return true;
#else
    return QDesktopServices::openUrl(url);
#endif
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
