#pragma once

#include <QDialog>
#include <QString>

class QFileDialog;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tolvi {

class BackupFolder;
struct CopyCounts;

// The copies of the table to restore from, newest first, each with its time and what it
// holds (read from the copy), and a button for a copy kept elsewhere, which is checked
// before it is offered. exec() accepted means chosenCopy() is to be restored.
//
// Controls are named after their members without the trailing underscore ("copyList").
class RestoreDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RestoreDialog)

public:
    RestoreDialog(const BackupFolder& backups, QWidget* parent = nullptr);

    // The copy of the selected row; empty when none is selected.
    QString chosenCopy() const;

private:
    void addRow(int row, const QString& path, const QString& when);
    void chooseFile();
    void updateButtons();

    QLabel* explanation_ = nullptr;
    QTableWidget* copyList_ = nullptr;
    QPushButton* chooseFileButton_ = nullptr;
    QPushButton* restoreButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QFileDialog* copyFileDialog_ = nullptr;
};

// "yyyy/MM/dd hh:mm" of a copy's time.
QString copyTimeText(const QDateTime& time);
// "記録N件、M人、最新の記録 yyyy/MM/dd", the counts as the user reads them.
QString copyCountsText(const CopyCounts& counts);

} // namespace tolvi
