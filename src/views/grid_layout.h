#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <array>

namespace tolvi {

// The ten columns of the measurement grid.
namespace gridcol {
inline constexpr int number = 0;
inline constexpr int date = 1;
inline constexpr int timeOfDay = 2;
inline constexpr int systolic = 3;
inline constexpr int diastolic = 4;
inline constexpr int pulse = 5;
inline constexpr int systolicAverage = 6;
inline constexpr int diastolicAverage = 7;
inline constexpr int pulseAverage = 8;
inline constexpr int comment = 9;
} // namespace gridcol

// Header captions of row 0, column 0 first. The three average captions hold a line feed
// and show on two lines.
QStringList gridCaptions();
// Column widths in pixels, column 0 first.
std::array<int, 10> gridColumnWidths();

inline constexpr int kHeaderRowHeight = 30;
inline constexpr int kDataRowHeight = 24;
// Width of every column before the layout is applied.
inline constexpr int kDefaultColumnWidth = 64;

// The program font at 21 pixels: every cell starts from it.
QFont gridFont();
// The smaller font of the two-line average captions (9 points).
QFont averageCaptionFont(const QFont& base);
bool hasAverageCaption(int column);

// Where a cell's text sits horizontally: the header row centred, column 0 of the data rows
// right-aligned, date and time of day centred, comment left-aligned, numbers right-aligned.
Qt::Alignment gridCellAlignment(int column, int row);

} // namespace tolvi
