#pragma once

#include "table_change.h"

#include <QObject>

namespace tolvi {

// The one signal the views follow: after every command, undo, redo, import and restore it
// says what changed. One object, owned beside the table; every view connects to it once.
class ChangeNotifier final : public QObject {
    Q_OBJECT

public:
    explicit ChangeNotifier(QObject* parent = nullptr);

    void notify(const TableChange& change);

Q_SIGNALS:
    void tableChanged(const tolvi::TableChange& change);
};

} // namespace tolvi
