#pragma once

#include "store/table_copy.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <optional>

class QFileDialog;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tolvi {

class BackupFolder;

// The copies of the table to restore from, newest first, each with its time and what it
// holds (read from the copy), and a button for a copy kept elsewhere, which is checked
// before it is offered. A restore is never a single click away: the restore button, Enter
// on the list and a double click on a copy all ask first, naming the copy's time and what it
// holds against what the table holds now (`current`), with キャンセル as the default answer.
// exec() accepted means chosenCopy() is to be restored.
//
// Controls are named after their members without the trailing underscore ("copyList").
class RestoreDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RestoreDialog)

public:
    RestoreDialog(const BackupFolder& backups, const CopyCounts& current,
                  QWidget* parent = nullptr);

    // The copy of the selected row; empty when none is selected.
    QString chosenCopy() const;

private:
    void addRow(int row, const QString& path, const QDateTime& time, const QString& when);
    void chooseFile();
    // Asks whether to replace the table with the selected copy; accepts the dialog on yes.
    void confirmRestore();
    void updateButtons();

    QLabel* explanation_ = nullptr;
    QTableWidget* copyList_ = nullptr;
    QPushButton* chooseFileButton_ = nullptr;
    QPushButton* restoreButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QFileDialog* copyFileDialog_ = nullptr;
    CopyCounts current_;
};

// "yyyy/MM/dd hh:mm" of a copy's time.
QString copyTimeText(const QDateTime& time);
// "記録N件、M人、最新の記録 yyyy/MM/dd", the counts as the user reads them.
QString copyCountsText(const CopyCounts& counts);
// The question before a restore: 「今の 233件(3人)を、2027/01/02 11:44 の 230件(3人)で置き換え
// ます」; `chosen` is empty for a copy whose counts could not be read.
QString restoreQuestion(const CopyCounts& current, const QDateTime& time,
                        const std::optional<CopyCounts>& chosen);

} // namespace tolvi
