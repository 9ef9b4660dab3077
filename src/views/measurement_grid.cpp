#include "measurement_grid.h"

#include "grid_cell_delegate.h"
#include "grid_header_view.h"
#include "grid_layout.h"
#include "grid_model.h"
#include "ui/fitted_geometry.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cstddef>

namespace tolvi {
namespace {

// Widths and heights name the cell itself; the grid line after it comes on top, as the
// header sections and the table's rows hold both.
constexpr int kGridLineWidth = 1;

} // namespace

MeasurementGrid::MeasurementGrid(QWidget* parent)
    : QTableView(parent)
    , model_(new GridModel(this))
    , captions_(new GridHeaderView(Qt::Horizontal, this))
    , numbers_(new GridHeaderView(Qt::Vertical, this)) {
    setFont(gridFont());
    setAccessibleName(tr("測定値の一覧"));
    setHorizontalHeader(captions_);
    setVerticalHeader(numbers_);
    for (GridHeaderView* header : {captions_, numbers_})
        header->setFont(gridFont());
    setModel(model_);
    setItemDelegate(new GridCellDelegate(this));

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(true);
    setCornerButtonEnabled(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Column 0 is shown by the vertical header, so it stays in place when the grid
    // scrolls sideways, as the caption row does when it scrolls down.
    setColumnHidden(0, true);
    captions_->setDefaultSectionSize(kDefaultColumnWidth + kGridLineWidth);
    numbers_->setDefaultSectionSize(kDataRowHeight + kGridLineWidth);
    setGridColumnWidth(0, kDefaultColumnWidth);
    setHeaderRowHeight(kDataRowHeight);

    corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (corner_)
        corner_->installEventFilter(this);
    connect(model_, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int) {
                if (orientation == Qt::Horizontal && first == 0 && corner_)
                    corner_->update();
            });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // A refill that passed through fewer rows took the current row up with it, as the
        // rows shrank, even when they grew back afterwards.
        currentRow_ = std::min(currentRow_, std::max(1, model_->cells().lowestRowCount() - 1));
        keepCurrentRowInRange();
        selectCurrentRow();
        if (corner_)
            corner_->update();
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!selectionModel()->currentIndex().isValid())
            selectCurrentRow();
    });
    selectCurrentRow();
}

QString MeasurementGrid::cell(int column, int row) const {
    return model_->cell(column, row);
}

void MeasurementGrid::setCell(int column, int row, const QString& text) {
    model_->setCell(column, row, text);
}

GridRow MeasurementGrid::readRow(int row) const {
    return readGridRow(model_->cells(), row);
}

int MeasurementGrid::rowCount() const {
    return model_->gridRowCount();
}

void MeasurementGrid::setRowCount(int rows) {
    model_->setGridRowCount(rows);
    keepCurrentRowInRange();
}

int MeasurementGrid::currentRow() const {
    return currentRow_;
}

void MeasurementGrid::setCurrentRow(int row) {
    currentRow_ = row;
    keepCurrentRowInRange();
    selectCurrentRow();
}

void MeasurementGrid::setGridColumnWidth(int column, int width) {
    if (column == 0)
        numbers_->setFixedWidth(width + kGridLineWidth);
    else
        setColumnWidth(column, width + kGridLineWidth);
}

int MeasurementGrid::gridColumnWidth(int column) const {
    return (column == 0 ? numbers_->width() : columnWidth(column)) - kGridLineWidth;
}

void MeasurementGrid::setHeaderRowHeight(int height) {
    captions_->setFixedHeight(height + kGridLineWidth);
}

int MeasurementGrid::headerRowHeight() const {
    return captions_->height() - kGridLineWidth;
}

void MeasurementGrid::updateCells(const std::function<void(GridCellStore&)>& change) {
    model_->update(change);
}

void MeasurementGrid::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool rowKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete;
    if (rowKey && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (!cell(gridcol::date, currentRow()).isEmpty())
            Q_EMIT rowKeyPressed(key);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void MeasurementGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!current.isValid())
        return;
    currentRow_ = current.row() + 1;
    // The current cell stays in the date column, whichever cell of the row was clicked.
    if (current.column() != gridcol::date)
        selectionModel()->setCurrentIndex(model_->index(current.row(), gridcol::date),
                                          QItemSelectionModel::NoUpdate);
}

bool MeasurementGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == corner_ && event->type() == QEvent::Paint) {
        QPainter painter(corner_);
        captions_->paintFixedCell(painter, corner_->rect(), 0, 0, cell(0, 0));
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void MeasurementGrid::keepCurrentRowInRange() {
    currentRow_ = std::clamp(currentRow_, 1, std::max(1, rowCount() - 1));
}

void MeasurementGrid::selectCurrentRow() {
    const QModelIndex target = model_->index(currentRow_ - 1, gridcol::date);
    if (!target.isValid())
        return;
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
}

namespace {

// The width a text drawn 2 pixels in from each side of a cell needs; the widest line counts.
int cellWidthFor(const QString& text, const QFont& font) {
    return widestLine(QFontMetrics(font), text) + 6;
}

} // namespace

void setUpGridColumns(MeasurementGrid& grid) {
    const QStringList captions = gridCaptions();
    const auto widths = gridColumnWidths();
    const QFont font = gridFont();
    // The date column was laid out for a narrower font: widen it so that a whole date is never
    // cut. A caption longer than its column (a translation) widens the column the same way.
    const int dateWidth = cellWidthFor(QStringLiteral("0000/00/00"), font);
    for (int column = 0; column < GridCellStore::kColumnCount; ++column) {
        grid.setCell(column, 0, captions[column]);
        int width = widths[static_cast<std::size_t>(column)];
        if (column == gridcol::date)
            width = std::max(width, dateWidth);
        const QFont captionFont = hasAverageCaption(column) ? averageCaptionFont(font) : font;
        width = std::max(width, cellWidthFor(captions[column], captionFont));
        grid.setGridColumnWidth(column, width);
    }
    grid.setHeaderRowHeight(kHeaderRowHeight);
}

} // namespace tolvi
