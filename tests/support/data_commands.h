#pragma once

#include "children.h"

#include <QAction>
#include <QList>
#include <QToolButton>

namespace tolvi::test {

// Enabled state of the seven data commands of the main window, in the order it switches them.
inline QList<bool> dataCommandStates(const QObject& mainWindow) {
    return {child<QAction>(mainWindow, "addReadingAction")->isEnabled(),
            child<QAction>(mainWindow, "correctReadingAction")->isEnabled(),
            child<QAction>(mainWindow, "deleteReadingAction")->isEnabled(),
            child<QToolButton>(mainWindow, "addReadingButton")->isEnabled(),
            child<QToolButton>(mainWindow, "correctReadingButton")->isEnabled(),
            child<QToolButton>(mainWindow, "deleteReadingButton")->isEnabled(),
            child<QAction>(mainWindow, "printChartAction")->isEnabled()};
}

} // namespace tolvi::test
