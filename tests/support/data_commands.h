#pragma once

#include "app/main_window.h"

#include <QAction>
#include <QList>
#include <QToolButton>

namespace tolvi::test {

// Enabled state of the seven data commands, in the order the main window switches them.
inline QList<bool> dataCommandStates(const MainWindow& f) {
    return {f.I1->isEnabled(),
            f.E2->isEnabled(),
            f.D1->isEnabled(),
            f.SpeedButton8->isEnabled(),
            f.SpeedButton9->isEnabled(),
            f.SpeedButton10->isEnabled(),
            f.G1->isEnabled()};
}

} // namespace tolvi::test
