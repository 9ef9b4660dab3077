/*
 * Sets up a temporary folder for a test: the constructor copies the four template files into it
 * unless told not to, and writeSettings adds a settings file that points back at the same folder.
 * The QTemporaryDir member removes the folder when the object goes.
 */
#include "data_folder.h"

#include <QFile>
#include <QStringList>
#include <stdexcept>

namespace tolvi::test {

QString templateFolder() {
    return QStringLiteral(TOLVI_TEMPLATE_DIR);
}

DataFolder::DataFolder(Templates templates) {
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    if (templates == WithoutTemplates)
        return;
    for (const char* ext : {".FAM", ".PX", ".TV", ".DB"}) {
        const QString name = QStringLiteral("0血圧表") + QLatin1String(ext);
        if (!QFile::copy(templateFolder() + QLatin1Char('/') + name, file(name)))
            throw std::runtime_error("template missing: " + name.toStdString());
    }
}

QString DataFolder::writeSettings(const QString& tableName) const {
    const QString ini = file(QStringLiteral("tolvi.ini"));
    QFile f(ini);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write settings");
    // Both values go in with one arg() call, so a "%2" inside the path is not taken for a
    // placeholder.
    f.write(QStringLiteral("[Config]\nDatabaseName=%1\nTableName=%2\n")
                .arg(path(), tableName)
                .toUtf8());
    return ini;
}

} // namespace tolvi::test
