#pragma once

#include "app/main_window.h"
#include "data_folder.h"
#include "editing/entry_dialog.h"

#include <QAction>
#include <QString>
#include <QStringList>
#include <memory>

namespace tolvi::test {

// The main window as the program makes it, for the window tests: a data folder whose table
// holds `readings` (stored before the window opens), the settings file naming it, the main
// window over it and its entry dialog, created in the program's order. A test that changes
// the table file or the settings file first, or sets a clock or a watcher up, opens later.
class MainWindowFixture {
public:
    enum Opening { OpenNow, OpenLater };
    explicit MainWindowFixture(const QStringList& readings = {}, Opening opening = OpenNow);
    ~MainWindowFixture();
    MainWindowFixture(const MainWindowFixture&) = delete;
    MainWindowFixture& operator=(const MainWindowFixture&) = delete;

    // Opens the main window with a new entry dialog, in place of the ones open before.
    void open();
    void close();

    QAction& action(const char* name) const;
    // A key press as a user types it: into the window that has the focus, the main window
    // made active first when none is (a closed modal dialog leaves none on the offscreen
    // platform).
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    // The person as a user picks them in the list.
    void pickPerson(const QString& name) const;
    // The person list's names, in order.
    QStringList names() const;
    // The table as the sqlite3 shell reads it from its own process.
    QString shell() const;
    QString shell(const QString& sql) const;

    DataFolder folder;
    QString tablePath;
    QString settings;
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<EntryDialog> dialog;
};

} // namespace tolvi::test
