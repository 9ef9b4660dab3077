#pragma once

#include "modal_watcher.h"

#include <QString>

namespace tolvi::test {

// Answers a file dialog by typing `name` into its name box, as a user would, and accepting;
// `seenSelection` receives the name the dialog offered before. Any other window is closed.
ModalWatcher::Answer chooseFile(const QString& name, QString* seenSelection = nullptr);

// Answers a dialog by cancelling it.
ModalWatcher::Answer cancelDialog();

} // namespace tolvi::test
