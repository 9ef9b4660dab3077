/*
 * Builds the three windows and gives the main window plain pointers to the two dialogs, which the
 * returned struct goes on owning.
 */
#include "windows.h"

#include "about/about_box.h"
#include "editing/entry_dialog.h"
#include "main_window.h"

namespace tolvi {

// Defined here, where the window types are complete, because unique_ptr needs the full type to
// delete it.
Windows::Windows() = default;
Windows::Windows(Windows&&) noexcept = default;
Windows& Windows::operator=(Windows&&) noexcept = default;

Windows::~Windows() {
    aboutBox.reset();
    entryDialog.reset();
    mainWindow.reset();
}

Windows createWindows(const QString& settingsPath) {
    Windows w;
    w.mainWindow = std::make_unique<MainWindow>(settingsPath);
    w.entryDialog = std::make_unique<EntryDialog>();
    w.aboutBox = std::make_unique<AboutBox>();
    w.mainWindow->attachDialogs(w.entryDialog.get(), w.aboutBox.get());
    return w;
}

} // namespace tolvi
