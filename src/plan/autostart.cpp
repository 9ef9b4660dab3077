/*
 * Manages the desktop entry file that starts the program with the session. autostartEntryText()
 * composes it from the program path and arguments, each escaped by execArgument(), and
 * writeAutostartEntry() puts it in place. Writing, removing and checking all ask
 * autostartEntryPath() anew, so they agree on the file as long as the environment stays the same.
 * Failures to write or remove end in fail(), which throws.
 */
#include "autostart.h"

#include "plan_texts.h"
#include "store/saved_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <stdexcept>

namespace tolvi {
namespace {

// An argument of the Exec key: quoted when it holds anything but plain characters, with the
// characters the format reserves inside quotes escaped; a "%" is always doubled, since the
// key gives it a meaning of its own.
QString execArgument(const QString& argument) {
    // The percent sign is not listed because doubling is enough for it: 50% becomes 50%% and stays
    // unquoted.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString text = argument;
    text.replace(u'%', QStringLiteral("%%"));
    // An empty argument counts as not plain, so it is written as a pair of quotes instead of
    // vanishing from the command.
    const bool plain = !text.isEmpty() && std::none_of(text.begin(), text.end(), [](QChar c) {
        return reserved.contains(c);
    });
    if (plain)
        return text;
    // Escaping takes two rounds, in this order: a b$c becomes a b\$c in the loop, then a b\\$c; a
    // single backslash ends up as four.
    QString quoted;
    for (const QChar c : text) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // Inside a desktop file's string value a backslash is itself escaped once more.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    return u'"' + quoted + u'"';
}

[[noreturn]] void fail(const QString& path, const QString& reason) {
    // Both values go into one arg() call, so a %2 inside the path is not mistaken for the reason's
    // place.
    throw std::runtime_error(
        PlanTexts::tr("%1: 自動起動の設定を保存できません。%2").arg(path, reason).toStdString());
}

} // namespace

QString autostartEntryPath() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/tolvi.desktop");
}

QString autostartEntryText(const QString& programPath, const QStringList& arguments) {
    QStringList exec{execArgument(programPath)};
    for (const QString& argument : arguments)
        exec.append(execArgument(argument));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tolvi\n"
                          "Name[ja]=カルナリオ\n"
                          "Comment=Measurement week reminders\n"
                          "Comment[ja]=測定週間のお知らせ\n"
                          "Exec=%1\n"
                          "Icon=org.example.tolvi\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(exec.join(u' '));
}

void writeAutostartEntry(const QString& programPath, const QStringList& arguments) {
    const QString path = autostartEntryPath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        fail(path, PlanTexts::tr("フォルダーを作れません。"));
    // QSaveFile writes to a temporary file; when a fail() below throws before the commit, that
    // file is dropped and the existing entry stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());
    const QByteArray text = autostartEntryText(programPath, arguments).toUtf8();
    if (file.write(text) != text.size())
        fail(path, file.errorString());
    const QString failure = commitWhenOnDisk(file);
    if (!failure.isEmpty())
        fail(path, failure);
}

void removeAutostartEntry() {
    const QString path = autostartEntryPath();
    QFile file(path);
    // An entry that does not exist counts as already removed.
    if (file.exists() && !file.remove())
        fail(path, file.errorString());
}

bool hasAutostartEntry() {
    return QFileInfo::exists(autostartEntryPath());
}

} // namespace tolvi
