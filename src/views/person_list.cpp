#include "person_list.h"

#include <QItemSelectionModel>
#include <QPainter>
#include <QSignalBlocker>

namespace tolvi {

PersonList::PersonList(QWidget* parent)
    : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setAccessibleName(tr("名前の一覧"));
}

void PersonList::focusInEvent(QFocusEvent* event) {
    viewport()->update();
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

void PersonList::focusOutEvent(QFocusEvent* event) {
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

void PersonList::paintEvent(QPaintEvent* event) {
    QListWidget::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(viewport()->rect().adjusted(1, 1, -1, -1));
}

} // namespace tolvi
