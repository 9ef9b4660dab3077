#pragma once

#include <QString>
#include <memory>

class TForm1;
class TOKBottomDlg;
class TAboutBox;

namespace tolvi {

// The program's three windows, created in the program's fixed order: the main window (whose
// construction runs the start-up), the entry dialog, the About box. Destroyed in reverse.
struct Windows {
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TOKBottomDlg> OKBottomDlg;
    std::unique_ptr<TAboutBox> AboutBox;

    Windows();
    Windows(Windows&&) noexcept;
    Windows& operator=(Windows&&) noexcept;
    ~Windows();
};

Windows createWindows(const QString& settingsPath);

} // namespace tolvi
