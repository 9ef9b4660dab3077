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

} // namespace tolvi
