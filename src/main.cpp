#include "app/application.h"
#include "app/settings.h"
#include "app/unit1.h"
#include "app/windows.h"
#include "store/file_size_limit.h"

#include <exception>

int main(int argc, char** argv) {
    tolvi::letWritesFailAtFileSizeLimit();
    tolvi::TolviApplication app(argc, argv);
    try {
        QStringList arguments = QCoreApplication::arguments();
        arguments.removeFirst();
        tolvi::Windows windows = tolvi::createWindows(
            tolvi::settingsFilePath(arguments, QCoreApplication::applicationFilePath()));
        windows.Form1->show();
        return app.exec();
    } catch (const std::exception& e) {
        // A failure while the windows are made is shown, and the program ends normally.
        tolvi::showExceptionBox(QString::fromUtf8(e.what()));
    }
    return 0;
}
