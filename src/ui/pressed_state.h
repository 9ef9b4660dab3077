#pragma once

class QAbstractButton;

namespace tolvi {

// A checkable button that is down shows it plainly, in the highlight colours, where the
// style's own pressed look is barely darker than the buttons beside it.
void showPressedClearly(QAbstractButton& button);

} // namespace tolvi
