/*
 * Fixes the look of the grid in one place, with captions, widths, fonts and alignment given by
 * column index, so the lists must stay in column order.
 */
#include "grid_layout.h"

#include "store/measurement.h"
#include "ui/program_font.h"

namespace tolvi {

QStringList gridCaptions() {
    return {QStringLiteral("通番"),           QStringLiteral("年月日"),
            QStringLiteral("朝/夜"),          QStringLiteral("最高"),
            QStringLiteral("最低"),           QStringLiteral("脈拍"),
            QStringLiteral("移動平均\n最高"), QStringLiteral("移動平均\n最低"),
            QStringLiteral("移動平均\n脈拍"), QStringLiteral("コメント")};
}

std::array<int, 10> gridColumnWidths() {
    return {60, 120, 55, 55, 55, 55, 55, 55, 55, 300};
}

QFont gridFont() {
    return programFont(21);
}

QFont averageCaptionFont(const QFont& base) {
    QFont font(base);
    // A point size replaces the pixel size the base font may carry.
    font.setPointSize(9);
    return font;
}

bool hasAverageCaption(int column) {
    return column >= gridcol::systolicAverage && column <= gridcol::pulseAverage;
}

Qt::Alignment gridCellAlignment(int column, int row) {
    // Row 0 is tested first, so the captions of the number and comment columns are centred too.
    if (row == 0 || column == gridcol::date || column == gridcol::timeOfDay)
        return Qt::AlignHCenter;
    if (column == gridcol::comment)
        return Qt::AlignLeft;
    return Qt::AlignRight;
}

} // namespace tolvi
