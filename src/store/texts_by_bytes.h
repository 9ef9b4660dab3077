#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

namespace tolvi {

// What a stored text becomes (decoded, encoded for a file), made once per distinct text:
// a person's comments repeat ("薬を飲んだ" day after day). Holds at most `kept` texts and
// starts afresh past that, so a table of ever new texts costs no more than making each.
template <typename Value> class TextsByBytes {
public:
    explicit TextsByBytes(qsizetype kept)
        : kept_(kept) {}

    // The value for `bytes`, made by make(bytes) when they are new. Valid until the next call.
    template <typename Make> const Value& valueOf(QByteArrayView bytes, Make make) {
        // A key over the caller's bytes for the lookup; a copy of them only for a new text.
        const QByteArray key = QByteArray::fromRawData(bytes.data(), bytes.size());
        auto known = values_.constFind(key);
        if (known == values_.cend()) {
            if (values_.size() >= kept_)
                values_.clear();
            known = values_.insert(bytes.toByteArray(), make(bytes));
        }
        return *known;
    }

private:
    qsizetype kept_;
    QHash<QByteArray, Value> values_;
};

} // namespace tolvi
