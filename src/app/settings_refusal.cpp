/*
 * Builds the text that refuses a file as settings file and asks in a modal box whether to start
 * without it. The answer goes back as a bool; the file itself is neither read nor written here.
 */
#include "settings_refusal.h"

#include "ui/captions.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

namespace tolvi {

QString notSettingsFileMessage(const QString& path, const QString& reason) {
    return QCoreApplication::translate("Settings", "設定ファイルではありません: %1")
               .arg(QDir::toNativeSeparators(path)) +
           QLatin1Char('\n') + reason + QLatin1Char('\n') +
           QCoreApplication::translate(
               "Settings",
               "このファイルには何も書き込みません。最初の引数には設定ファイル（tolvi.ini など）"
               "を指定してください。別のテーブルを使うには、設定ファイルの DatabaseName と "
               "TableName にその場所を書きます。") +
           QLatin1Char('\n') +
           QCoreApplication::translate("Settings", "いつもの設定で起動しますか？");
}

bool askToStartWithUsualSettings(const QString& path, const QString& reason, QWidget* parent) {
    QMessageBox box(QMessageBox::NoIcon, productName(), notSettingsFileMessage(path, reason),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("notSettingsFileBox"));
    // With the default format Qt would guess, and a path or reason that looks like markup would be
    // shown as rich text.
    box.setTextFormat(Qt::PlainText);
    QPushButton* start = box.addButton(
        QCoreApplication::translate("Settings", "いつもの設定で起動"), QMessageBox::AcceptRole);
    QPushButton* quit =
        box.addButton(QCoreApplication::translate("Settings", "終了"), QMessageBox::RejectRole);
    // Quit is both default and escape button, so Enter on the untouched box, Escape and closing
    // the window all return false.
    box.setDefaultButton(quit);
    box.setEscapeButton(quit);
    box.exec();
    return box.clickedButton() == start;
}

} // namespace tolvi
