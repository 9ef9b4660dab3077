#pragma once

#include <QStyledItemDelegate>

namespace tolvi {

// Paints the data cells of the measurement grid (columns 1 to 9 of the data rows).
class GridCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace tolvi
