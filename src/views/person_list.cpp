#include "person_list.h"

#include <QItemSelectionModel>
#include <QSignalBlocker>

namespace tolvi {

PersonList::PersonList(QWidget* parent)
    : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setAccessibleName(tr("名前の一覧"));
}

void PersonList::focusInEvent(QFocusEvent* event) {
    QItemSelectionModel* selection = selectionModel();
    if (currentIndex().isValid() || !selection) {
        QListWidget::focusInEvent(event);
        return;
    }
    // The item the base class makes current here is taken back before anyone hears of it;
    // the view itself was never told, so it still shows no current item.
    const QSignalBlocker blocker(selection);
    QListWidget::focusInEvent(event);
    selection->clearCurrentIndex();
}

} // namespace tolvi
