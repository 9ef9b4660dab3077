#pragma once

#include <initializer_list>

class QWidget;

namespace tolvi {

// Controls placed at fixed positions keep their described sizes while their captions fit. A
// caption that needs more room, as a longer translation may, widens its control instead of
// being cut. Both work from the control's current geometry and its size hint, so they are
// called once the control has its place, text and font.

// Widens the control to its size hint when that is wider, keeping its left edge.
void widenToFit(QWidget& control);

// Controls side by side, from left to right: each is widened to fit, and every control right
// of a widened one moves along by as much, so that the gaps between them stay as they were.
void widenRowToFit(std::initializer_list<QWidget*> row);

} // namespace tolvi
