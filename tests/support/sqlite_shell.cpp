/*
 * Queries a table file through the sqlite3 command and ends the test program when that fails or
 * takes over 30 seconds.
 */
#include "sqlite_shell.h"

#include <QProcess>
#include <QtGlobal>

namespace tolvi::test {

QString sqliteShell(const QString& tablePath, const QString& sql) {
    QProcess shell;
    // The timeout lets the shell wait up to five seconds for a lock another connection holds.
    shell.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-cmd"), QStringLiteral(".timeout 5000"), tablePath, sql});
    if (!shell.waitForFinished(30000) || shell.exitCode() != 0)
        qFatal("sqlite3: %s", shell.readAllStandardError().constData());
    return QString::fromUtf8(shell.readAllStandardOutput());
}

QString shellDump(const QString& tablePath) {
    return sqliteShell(tablePath,
                       QStringLiteral("SELECT * FROM 血圧表 ORDER BY 氏名, 年月日, 回数"));
}

} // namespace tolvi::test
