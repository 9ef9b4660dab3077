#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

// The About box: the product's name and version, and a button that opens the author's web
// page in the default browser.
class AboutBox final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutBox)

public:
    explicit AboutBox(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Notice = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* OKButton = nullptr;

    // The author's web page, from the build setting; and what opens it (the desktop's
    // default browser unless replaced).
    QUrl authorUrl;
    std::function<bool(const QUrl&)> openUrl;

    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool placed_ = false;
    QPoint lastPosition_;
};
