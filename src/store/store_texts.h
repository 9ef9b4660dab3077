#pragma once

#include <QCoreApplication>
#include <QString>

namespace tolvi {

// The translation context of the store's messages, which reach the user in message boxes.
class StoreTexts {
    Q_DECLARE_TR_FUNCTIONS(Store)
};

// Two sentences of a message in a row, the second often the system's reason: Japanese
// writes them together, other languages with a blank between. An empty second is left out.
inline QString sentences(const QString& first, const QString& second) {
    if (second.isEmpty())
        return first;
    //: Two sentences of a message in a row: a blank between them where the language wants one.
    return StoreTexts::tr("%1%2").arg(first, second);
}

// Why a path that is a folder, a pipe or a device is not taken as a table file.
inline QString notARegularFile() {
    return StoreTexts::tr("普通のファイルではありません（フォルダ、パイプ、装置など）。");
}

} // namespace tolvi
