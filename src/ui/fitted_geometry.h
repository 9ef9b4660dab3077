#pragma once

#include <initializer_list>

class QFontMetrics;
class QString;
class QWidget;

namespace tolvi {

// Controls placed at fixed positions keep their described sizes while their captions fit. A
// caption that needs more room, as a longer translation may, widens its control instead of
// being cut. Both work from the control's current geometry, text and font, so they are
// called once the control has all three.

// The width a button's or label's caption needs, with a few pixels of room on each side of a
// button's text; a size hint would add the style's generous margins and minimum widths,
// which the described sizes never allowed for.
int captionWidth(const QWidget& control);

// The width of a text's widest line in the given font.
int widestLine(const QFontMetrics& metrics, const QString& text);

// Widens the control to its caption's width when that is wider, keeping its left edge.
void widenToFit(QWidget& control);

// Controls side by side, from left to right: each is widened to fit, and every control right
// of a widened one moves along by as much, so that the gaps between them stay as they were.
void widenRowToFit(std::initializer_list<QWidget*> row);

// Controls side by side with room between them, as a pair of buttons under a field: when a
// caption needs more room, each is widened to fit and the row is laid out again, centred
// where it stood, with the gaps it had (narrowed to a few pixels when the row would
// not fit otherwise), and moved to lie within `left` to `right` where it can. A row whose
// captions fit is left as it is.
void widenSpacedRowToFit(std::initializer_list<QWidget*> row, int left, int right);

// A container whose controls sit at fixed positions, not in a layout, asks for at least the
// width that shows each of them whole, with as much room after the last as before the first:
// a layout holding it then never cuts one off.
void keepControlsWhole(QWidget& container);

} // namespace tolvi
