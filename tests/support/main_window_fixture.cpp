/*
 * Gives a window test its table, settings file, main window and entry dialog. The constructor
 * fills the table first and writes the settings file second, because the window is built from that
 * file alone. open() and close() can be called again and again, and action(), press(),
 * pickPerson() and names() need the window open. shell() works from the file path, so it needs no
 * window.
 */
#include "main_window_fixture.h"

#include "children.h"
#include "readings.h"
#include "sqlite_shell.h"
#include "store/measurement_table.h"
#include "store/table_files.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

namespace tolvi::test {

MainWindowFixture::MainWindowFixture(const QStringList& readings, Opening opening) {
    ensureTableFiles(folder.path(), kDefaultTableName);
    {
        // The block ends this table object's life before a window is opened on the same data.
        MeasurementTable table;
        table.setDatabaseName(folder.path());
        table.setTableName(kDefaultTableName);
        table.open();
        addReadings(table, readings);
        tablePath = table.filePath();
    }
    settings = folder.writeSettings();
    if (opening == OpenNow)
        open();
}

MainWindowFixture::~MainWindowFixture() {
    close();
}

void MainWindowFixture::open() {
    // Without this, make_unique would build the new window while the old one still existed.
    close();
    mainWindow = std::make_unique<MainWindow>(settings);
    dialog = std::make_unique<EntryDialog>();
    mainWindow->attachDialogs(dialog.get(), nullptr);
}

// The dialog goes first: the window holds a pointer to it.
void MainWindowFixture::close() {
    dialog.reset();
    mainWindow.reset();
}

QAction& MainWindowFixture::action(const char* name) const {
    return *child<QAction>(*mainWindow, name);
}

void MainWindowFixture::press(Qt::Key key, Qt::KeyboardModifiers modifiers) const {
    if (!QApplication::activeWindow()) {
        mainWindow->activateWindow();
        if (!QTest::qWaitForWindowActive(mainWindow.get()))
            qFatal("the main window did not become active");
    }
    // An active window may have no focused widget; the key then goes to the main window.
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target ? target : mainWindow.get(), key, modifiers);
}

void MainWindowFixture::pickPerson(const QString& name) const {
    auto* list = child<QListWidget>(*mainWindow, "personList");
    const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
    // Of several equal names the first is picked.
    QVERIFY(!items.isEmpty());
    list->setCurrentItem(items.first());
}

QStringList MainWindowFixture::names() const {
    QStringList items;
    const auto* list = child<QListWidget>(*mainWindow, "personList");
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

QString MainWindowFixture::shell() const {
    return shellDump(tablePath);
}

QString MainWindowFixture::shell(const QString& sql) const {
    return sqliteShell(tablePath, sql);
}

} // namespace tolvi::test
