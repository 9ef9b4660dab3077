#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tolvi {

// "<path>ファイルの読み込みに失敗しました。"
QString readFailureMessage(const QString& path);

// Why the file at `path` cannot be a settings file, in the program's words: named as a
// table file or one of its companions (.DB, .PX, .TV, .FAM, -wal, -shm, -journal), not a
// regular file, larger than 1 MB, an SQLite database (by its first 16 bytes) or a binary
// file (control characters other than line ends and tabs in its first 64 KB). "" for a
// file that may be one, and for a missing file of another name. Reads at most 64 KB; never
// opens what is not a regular file.
QString notSettingsFileReason(const QString& path);

// An initialisation file ("[Section]" lines, then "key=value" lines) read and written the
// way the program's settings need: a missing file reads as empty, and writing a key replaces
// only that key's line, adding the section or key when missing, while every other line,
// comment and line end, and a leading UTF-8 byte-order mark, stays byte for byte as it was.
// Section and key names match without regard to letter case. Text is UTF-8.
class IniFile {
public:
    // Throws std::runtime_error with readFailureMessage() when the file is there but cannot
    // be read.
    explicit IniFile(QString path);

    QString path() const { return path_; }
    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    // Replaces the file as a whole only once every byte is written; throws
    // std::runtime_error when the file cannot be written. A file that is no settings file
    // (see notSettingsFileReason), or whose bytes changed since they were read, is never
    // replaced: the write throws.
    void writeString(const QString& section, const QString& key, const QString& value);

private:
    struct Line {
        QByteArray text; // without its line end
        QByteArray end;  // "\n", "\r\n" or "" for a last line without one
    };
    int findSection(const QString& section) const;
    int sectionEnd(int sectionLine) const;
    int findKey(int sectionLine, const QString& key) const;
    QByteArray lineEnd() const;
    void save();

    QString path_;
    QList<Line> lines_;
    bool byteOrderMark_ = false;
    // The file's bytes as read or last written; null when there was no file.
    QByteArray read_;
};

} // namespace tolvi
