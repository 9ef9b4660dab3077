#pragma once

#include "children.h"

#include <QAction>
#include <QList>
#include <QToolButton>

namespace tolvi::test {

// Enabled state of the main window's commands that need a chosen person, in the order it
// switches them: the seven data commands, then the report and the evaluation.
inline QList<bool> dataCommandStates(const QObject& mainWindow) {
    return {child<QAction>(mainWindow, "addReadingAction")->isEnabled(),
            child<QAction>(mainWindow, "correctReadingAction")->isEnabled(),
            child<QAction>(mainWindow, "deleteReadingAction")->isEnabled(),
            child<QToolButton>(mainWindow, "addReadingButton")->isEnabled(),
            child<QToolButton>(mainWindow, "correctReadingButton")->isEnabled(),
            child<QToolButton>(mainWindow, "deleteReadingButton")->isEnabled(),
            child<QAction>(mainWindow, "printChartAction")->isEnabled(),
            child<QAction>(mainWindow, "saveReportAction")->isEnabled(),
            child<QAction>(mainWindow, "printReportAction")->isEnabled(),
            child<QAction>(mainWindow, "evaluationAction")->isEnabled()};
}

} // namespace tolvi::test
