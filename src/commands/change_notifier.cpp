/*
 * Passes each change on to the connected views as a signal.
 */
#include "change_notifier.h"

namespace tolvi {

ChangeNotifier::ChangeNotifier(QObject* parent)
    : QObject(parent) {}

void ChangeNotifier::notify(const TableChange& change) {
    Q_EMIT tableChanged(change);
}

} // namespace tolvi
