#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tolvi {

// "<path>ファイルの読み込みに失敗しました。"
QString readFailureMessage(const QString& path);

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
    // std::runtime_error when the file cannot be written.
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
    void save() const;

    QString path_;
    QList<Line> lines_;
    bool byteOrderMark_ = false;
};

} // namespace tolvi
