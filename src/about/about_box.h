#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace tolvi {

// The About box: the product's name and version, and a button that opens the author's web
// page in the default browser.
//
// Every control is a private member whose objectName is the member's name without the
// trailing underscore ("homePageButton"), so tests find it with findChild.
class AboutBox final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutBox)

public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    explicit AboutBox(QWidget* parent = nullptr);

    // The author's web page, from the build setting.
    QUrl authorUrl() const { return authorUrl_; }
    // What opens the page: the desktop's default browser unless replaced. It answers
    // whether the page could be opened.
    void setUrlOpener(UrlOpener opener);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void openHomePage();
    void cannotOpen(const QUrl& url);
    bool openWithDesktop(const QUrl& url);

    QUrl authorUrl_;
    UrlOpener openUrl_;
    bool placed_ = false;
    QPoint lastPosition_;

    QFrame* panel_ = nullptr;
    QLabel* programPicture_ = nullptr;
    QLabel* productName_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* notice_ = nullptr;
    QPushButton* homePageButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

} // namespace tolvi
