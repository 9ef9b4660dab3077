#pragma once

#include "ui/message_box.h"

#include <QApplication>
#include <QString>

namespace tolvi {

// The program's application object: a failure that no handler catches is shown in the
// exception message box with its own text, and the event loop goes on.
class TolviApplication final : public QApplication {
    Q_OBJECT

public:
    TolviApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Sets the program's name and version and maps the Windows font names the windows use to the
// IPA fonts.
void setUpApplication();

// Runs an event handler, showing a failure it lets through in the exception message box, so
// that no exception crosses Qt's signal delivery.
template <typename Handler> void runHandler(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        showExceptionBox(QString::fromUtf8(e.what()));
    }
}

} // namespace tolvi
