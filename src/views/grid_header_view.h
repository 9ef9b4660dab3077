#pragma once

#include <QHeaderView>

namespace tolvi {

// The fixed cells of the measurement grid: the caption row as the horizontal header and
// the number column as the vertical header, painted as raised button-face cells with the
// grid's lines after them. Beyond the last cell the header shows the grid's base colour,
// as the table's empty area does.
class GridHeaderView final : public QHeaderView {
    Q_OBJECT

public:
    explicit GridHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Paints the fixed cell (column, row) holding `text` into `rect`, the grid line along
    // its right and bottom edges included. Used for the top left corner as well.
    void paintFixedCell(QPainter& painter, const QRect& rect, int column, int row,
                        const QString& text) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace tolvi
