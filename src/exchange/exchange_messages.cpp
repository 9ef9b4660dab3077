/*
 * Builds the translated texts for failures of an exchange file. Each puts the path, with the
 * platform's separators, into a sentence; the open, read and write texts also pass through one
 * helper that adds the reason on a second line.
 */
#include "exchange_messages.h"

#include <QDir>
#include <limits>

namespace tolvi {
namespace {

// An empty reason adds no line, so the text does not end in a bare line feed.
QString withReason(const QString& text, const QString& reason) {
    return reason.isEmpty() ? text : text + u'\n' + reason;
}

} // namespace

// Clamps before the cast, which could otherwise turn a large count negative: 3,000,000,000 gives
// 2,147,483,647.
int pluralCount(qint64 count) {
    return static_cast<int>(std::min<qint64>(count, std::numeric_limits<int>::max()));
}

QString cannotOpenMessage(const QString& fileName, const QString& reason) {
    return withReason(
        ExchangeTexts::tr("ファイル「%1」を開けません。").arg(QDir::toNativeSeparators(fileName)),
        reason);
}

QString cannotReadMessage(const QString& fileName, const QString& reason) {
    return withReason(ExchangeTexts::tr("ファイル「%1」を読み込めません。")
                          .arg(QDir::toNativeSeparators(fileName)),
                      reason);
}

QString cannotWriteMessage(const QString& fileName, const QString& reason) {
    return withReason(ExchangeTexts::tr("ファイル「%1」に書き込めません。")
                          .arg(QDir::toNativeSeparators(fileName)),
                      reason);
}

QString tableFileChosenMessage(const QString& fileName) {
    return ExchangeTexts::tr("ファイル「%1」は、記録を保存しているテーブルのファイルです。"
                             "交換用のファイルには使えません。")
        .arg(QDir::toNativeSeparators(fileName));
}

} // namespace tolvi
