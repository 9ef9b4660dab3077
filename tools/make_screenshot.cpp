// Shows the program's main window over a fresh data folder holding the readings of a sample
// exchange file, and saves the window as a PNG (the README's screenshot).
//   tolvi_make_screenshot SAMPLE.csv OUT.png
#include "app/application.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "app/windows.h"
#include "exchange/csv_import.h"
#include "store/measurement_table.h"
#include "store/table_files.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <stdexcept>

namespace {

void importSample(const QString& folder, const QString& sample) {
    tolvi::createEmptyTable(folder + QLatin1Char('/') + tolvi::kDefaultTableName);
    tolvi::MeasurementTable table;
    table.setDatabaseName(folder);
    table.setTableName(tolvi::kDefaultTableName);
    table.open();
    tolvi::importFile(table, sample, [](const tolvi::CsvRefusal& refusal) -> tolvi::AfterRefusal {
        throw std::runtime_error(tolvi::refusedLineMessage(refusal).toStdString());
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tolvi_make_screenshot SAMPLE.csv OUT.png\n");
        return 2;
    }
    tolvi::TolviApplication app(argc, argv);
    try {
        const QString sample = QString::fromLocal8Bit(argv[1]);
        const QString out = QString::fromLocal8Bit(argv[2]);
        const QTemporaryDir folder;
        importSample(folder.path(), sample);
        const QString settings = folder.filePath(QStringLiteral("tolvi.ini"));
        tolvi::writeTableSettings(settings, {folder.path(), tolvi::kDefaultTableName});

        tolvi::Windows windows = tolvi::createWindows(settings);
        QWidget& window = *windows.mainWindow;
        // A size that reads well in the README instead of the whole screen.
        window.setWindowState(Qt::WindowNoState);
        window.resize(1200, 720);
        window.show();
        bool saved = false;
        QTimer::singleShot(1500, &app, [&] {
            saved = window.grab().save(out);
            QCoreApplication::quit();
        });
        app.exec();
        if (!saved)
            throw std::runtime_error("cannot write " + out.toStdString());
        std::printf("%s\n", qPrintable(out));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tolvi_make_screenshot: %s\n", e.what());
        return 1;
    }
    return 0;
}
