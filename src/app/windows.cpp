#include "windows.h"

#include "about/unit3.h"
#include "editing/unit2.h"
#include "unit1.h"

namespace tolvi {

Windows::Windows() = default;
Windows::Windows(Windows&&) noexcept = default;
Windows& Windows::operator=(Windows&&) noexcept = default;

Windows::~Windows() {
    AboutBox.reset();
    OKBottomDlg.reset();
    Form1.reset();
}

Windows createWindows(const QString& settingsPath) {
    Windows w;
    w.Form1 = std::make_unique<TForm1>(settingsPath);
    w.OKBottomDlg = std::make_unique<TOKBottomDlg>();
    w.AboutBox = std::make_unique<TAboutBox>();
    w.Form1->attachDialogs(w.OKBottomDlg.get(), w.AboutBox.get());
    return w;
}

} // namespace tolvi
