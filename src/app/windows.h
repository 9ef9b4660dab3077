#pragma once

#include <QString>
#include <memory>

namespace tolvi {

class AboutBox;
class EntryDialog;
class MainWindow;

// The program's three windows, created in the program's fixed order: the main window (whose
// construction runs the start-up), the entry dialog, the About box. Destroyed in reverse.
struct Windows {
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<EntryDialog> entryDialog;
    std::unique_ptr<AboutBox> aboutBox;

    Windows();
    Windows(Windows&&) noexcept;
    Windows& operator=(Windows&&) noexcept;
    ~Windows();
};

Windows createWindows(const QString& settingsPath);

} // namespace tolvi
