#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace tolvi {

// An initialisation file ("[Section]" lines, then "key=value" lines) read and written the
// way the program's settings need: reading never fails (a missing or unreadable file reads
// as empty), and writing a key replaces only that key's line, adding the section or key when
// missing, while every other line, comment and line end stays byte for byte as it was.
// Section and key names match without regard to letter case. Text is UTF-8.
class IniFile {
public:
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
};

} // namespace tolvi
