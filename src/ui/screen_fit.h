#pragma once

class QCoreApplication;
class QRect;
class QSize;
class QWidget;

namespace tolvi {

// Large text (a scale factor of 2 on a small screen) leaves fewer logical pixels than a
// window asks for. From this call on, every window the application shows takes at most the
// room its screen has, with its frame, and lies on that screen: a window whose own size or
// size hint is larger is shrunk, no smaller than its minimum, as it shows. Layouts that
// shrink or scroll then keep every control within reach. A file dialog that closes also
// closes its name completion's popup.
void keepWindowsOnScreen(QCoreApplication& app);

// The room a window may take on its screen, less its frame (or, before the window manager
// has framed it, the frame such a window typically gets).
QSize roomOnScreen(const QWidget& window);

// Shrinks a window to the room its screen has and moves it onto the screen; no smaller than
// its minimum size.
void fitOnScreen(QWidget& window);

} // namespace tolvi
