#include "application.h"

#include <QFont>
#include <QMessageBox>
#include <exception>

namespace tolvi {

const QString kProductName = QStringLiteral("カルナリオ");

TolviApplication::TolviApplication(int& argc, char** argv)
    : QApplication(argc, argv) {
    setUpApplication();
}

bool TolviApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showExceptionBox(QString::fromUtf8(e.what()));
    } catch (...) {
        showExceptionBox(QString());
    }
    return false;
}

void setUpApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Tolvi"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOLVI_VERSION));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"));
}

void showExceptionBox(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, kProductName, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace tolvi
