#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tolvi::test {

// A temporary data folder, optionally holding the template family made by the build.
class DataFolder {
public:
    enum Templates { WithTemplates, WithoutTemplates };
    explicit DataFolder(Templates templates = WithTemplates);

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    // A settings file in this folder naming this folder as the data folder.
    QString writeSettings(const QString& tableName = QStringLiteral("血圧表.db")) const;

private:
    QTemporaryDir dir_;
};

// Folder of the template family made by the build.
QString templateFolder();

} // namespace tolvi::test
