#include "ini_file.h"

#include "store/saved_file.h"
#include "store/sqlite_db.h"
#include "store/store_texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <stdexcept>

namespace tolvi {
namespace {

QByteArray trimmed(const QByteArray& text) {
    return text.trimmed();
}

bool isSectionLine(const QByteArray& text) {
    const QByteArray t = trimmed(text);
    return t.startsWith('[') && t.contains(']');
}

QString sectionName(const QByteArray& text) {
    const QByteArray t = trimmed(text);
    return QString::fromUtf8(t.mid(1, t.indexOf(']') - 1)).trimmed();
}

bool isComment(const QByteArray& text) {
    const QByteArray t = trimmed(text);
    return t.startsWith(';') || t.startsWith('#');
}

QString keyOf(const QByteArray& text) {
    const int eq = text.indexOf('=');
    return eq < 0 ? QString() : QString::fromUtf8(text.left(eq)).trimmed();
}

QString valueOf(const QByteArray& text) {
    QString value = QString::fromUtf8(text.mid(text.indexOf('=') + 1)).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}

const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

constexpr qint64 kLargestSettingsFile = 1024 * 1024;

// The reason a file named like the table or one of its companions is none, else "".
QString tableFileName(const QFileInfo& info) {
    const QString name = info.fileName().toLower();
    for (const char* end : {".db", ".px", ".tv", ".fam", "-wal", "-shm", "-journal"})
        if (name.endsWith(QLatin1String(end)))
            return QCoreApplication::translate(
                "Settings", "名前からすると、テーブル（またはそのファイル）です。");
    return {};
}

} // namespace

QString notSettingsFileReason(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return tableFileName(info);
    // Opened by this process's own table: a descriptor of ours would drop its locks.
    if (sqlite::isOpenInThisProcess(path))
        return QCoreApplication::translate(
            "Settings", "SQLite のデータベース（カルナリオのテーブルなど）です。");
    if (info.isDir())
        return QCoreApplication::translate("Settings", "フォルダです。");
    if (!info.isFile())
        return QCoreApplication::translate("Settings",
                                           "普通のファイルではありません（パイプ、装置など）。");
    if (info.size() > kLargestSettingsFile)
        return QCoreApplication::translate("Settings", "1 MB より大きいファイルです。");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tableFileName(info); // a file that cannot be read is said when it is read
    const QByteArray start = file.read(64 * 1024);
    if (start.startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return QCoreApplication::translate(
            "Settings", "SQLite のデータベース（カルナリオのテーブルなど）です。");
    // Text in any encoding (old settings files are Shift_JIS) holds no control characters
    // but line ends, tabs and the like.
    const bool binary = std::any_of(start.begin(), start.end(), [](char c) {
        const auto b = quint8(c);
        return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' && b != '\v' &&
               b != 0x1a && b != 0x1b;
    });
    if (binary)
        return QCoreApplication::translate(
            "Settings", "文字のファイルではありません（バイナリのファイルです）。");
    return tableFileName(info);
}

QString readFailureMessage(const QString& path) {
    //: The settings file's path comes first, with no blank after it.
    return QCoreApplication::translate("Settings", "%1ファイルの読み込みに失敗しました。")
        .arg(path);
}

IniFile::IniFile(QString path)
    : path_(std::move(path)) {
    QFile file(path_);
    if (!file.exists())
        return;
    if (sqlite::isOpenInThisProcess(path_))
        throw std::runtime_error(readFailureMessage(path_).toStdString());
    // A file that is there but cannot be read must not pass for an empty one: its settings
    // would be lost, and a later write would replace it.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        throw std::runtime_error(readFailureMessage(path_).toStdString());
    if (file.size() > kLargestSettingsFile)
        throw std::runtime_error(readFailureMessage(path_).toStdString());
    QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(readFailureMessage(path_).toStdString());
    read_ = content.isNull() ? QByteArray("") : content;
    // Some editors begin a UTF-8 file with a byte-order mark; it is kept, but is no part of
    // the first line.
    if (content.startsWith(kByteOrderMark)) {
        byteOrderMark_ = true;
        content.remove(0, kByteOrderMark.size());
    }
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype lf = content.indexOf('\n', start);
        if (lf < 0) {
            lines_.append({content.mid(start), QByteArray()});
            break;
        }
        QByteArray text = content.mid(start, lf - start);
        QByteArray end("\n");
        if (text.endsWith('\r')) {
            text.chop(1);
            end = "\r\n";
        }
        lines_.append({text, end});
        start = lf + 1;
    }
}

int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        if (isSectionLine(lines_[i].text) &&
            sectionName(lines_[i].text).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int sectionLine) const {
    int i = sectionLine + 1;
    while (i < lines_.size() && !isSectionLine(lines_[i].text))
        ++i;
    return i;
}

int IniFile::findKey(int sectionLine, const QString& key) const {
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        if (!isComment(lines_[i].text) &&
            keyOf(lines_[i].text).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    const int s = findSection(section);
    if (s < 0)
        return defaultValue;
    const int k = findKey(s, key);
    return k < 0 ? defaultValue : valueOf(lines_[k].text);
}

QByteArray IniFile::lineEnd() const {
    for (const Line& line : lines_) {
        if (!line.end.isEmpty())
            return line.end;
    }
    return QByteArrayLiteral("\n");
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QByteArray entry = key.toUtf8() + '=' + value.toUtf8();
    const QByteArray eol = lineEnd();
    int s = findSection(section);
    if (s < 0) {
        if (!lines_.isEmpty() && lines_.last().end.isEmpty())
            lines_.last().end = eol;
        lines_.append({'[' + section.toUtf8() + ']', eol});
        lines_.append({entry, eol});
    } else if (const int k = findKey(s, key); k >= 0) {
        lines_[k].text = entry;
    } else {
        // After the section's last non-blank line, so blank lines that separate it from the
        // next section stay where they are.
        int at = sectionEnd(s);
        while (at - 1 > s && trimmed(lines_[at - 1].text).isEmpty())
            --at;
        if (lines_[at - 1].end.isEmpty())
            lines_[at - 1].end = eol;
        lines_.insert(at, {entry, eol});
    }
    save();
}

void IniFile::save() {
    const auto fail = [this](const QString& why) {
        throw std::runtime_error((path_ + QStringLiteral(": ") + why).toStdString());
    };
    const QFileInfo info(path_);
    // A write-protected settings file stays protected, although the folder would allow the
    // replacement that the atomic save makes (and root could write it anyway).
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        fail(QStringLiteral("write-protected"));
    // Only the lines this file changes may change: never a file that is no settings file,
    // nor one that another program wrote (or put in its place) since it was read.
    if (const QString why = notSettingsFileReason(path_); !why.isEmpty())
        fail(sentences(QCoreApplication::translate("Settings", "設定ファイルではありません。"),
                       why));
    QByteArray now;
    if (QFile current(path_); current.open(QIODevice::ReadOnly)) {
        now = current.readAll();
        if (now.isNull())
            now = QByteArray("");
    }
    if (now != read_)
        fail(QCoreApplication::translate("Settings",
                                         "読み込んだ後にほかのプログラムが書き換えたため、"
                                         "書き込みませんでした。"));
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    QByteArray text;
    if (byteOrderMark_)
        text += kByteOrderMark;
    for (const Line& line : lines_) {
        text += line.text;
        text += line.end;
    }
    if (file.write(text) != text.size())
        fail(file.errorString());
    if (const QString why = commitWhenOnDisk(file); !why.isEmpty())
        fail(why);
    read_ = text;
}

} // namespace tolvi
