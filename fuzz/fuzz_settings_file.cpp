// Reads the input as a settings file and saves the program's two keys into it. Properties:
// every line the program does not own stays byte for byte, the keys read back as written,
// and a second save changes nothing; a file that is no settings file is never written.
#include "app/ini_file.h"
#include "app/settings.h"

#include <QByteArrayList>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

using namespace tolvi;

const QByteArray kBom("\xEF\xBB\xBF");
const TableSettings kSaved{QStringLiteral("/home/家族/血圧"), QStringLiteral("血圧表.db")};

[[noreturn]] void fail(const char* what, const QByteArray& input, const QByteArray& output) {
    std::fprintf(stderr, "%s\ninput:  %s\noutput: %s\n", what, input.toHex(' ').constData(),
                 output.toHex(' ').constData());
    std::abort();
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

// The file's lines, each with its line feed (the last one may have none).
QByteArrayList linesOf(const QByteArray& bytes) {
    QByteArrayList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype lf = bytes.indexOf('\n', start);
        const qsizetype end = lf < 0 ? bytes.size() : lf + 1;
        lines.append(bytes.mid(start, end - start));
        start = end;
    }
    return lines;
}

QByteArray withoutLineEnd(QByteArray line) {
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// The key a line sets, as the program would read it, or "" for other lines.
QByteArray ownedKey(const QByteArray& line) {
    const QByteArray text = withoutLineEnd(line);
    for (const QByteArray& key : {QByteArray("DatabaseName"), QByteArray("TableName")}) {
        const QByteArray entry =
            key + '=' + (key == "TableName" ? kSaved.tableName : kSaved.databaseName).toUtf8();
        if (text == entry)
            return key;
    }
    return {};
}

// As the program reads a key: a byte order mark glued to the front of a line (two files
// joined into one) does not belong to the key's name.
bool setsKey(QByteArray line, const QByteArray& key) {
    if (line.startsWith(kBom))
        line.remove(0, kBom.size());
    const qsizetype eq = line.indexOf('=');
    return eq >= 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0;
}

// The output must be the input with owned lines replaced, owned lines or a "[Config]"
// section line inserted, and a line end added to a last line that had none. A byte order
// mark in front of the input stays in front of the output, ahead of whatever comes first.
bool keepsForeignLines(QByteArray input, QByteArray output) {
    if (input.startsWith(kBom)) {
        if (!output.startsWith(kBom))
            return false;
        input.remove(0, kBom.size());
        output.remove(0, kBom.size());
    }
    const QByteArrayList in = linesOf(input);
    const QByteArrayList out = linesOf(output);
    qsizetype i = 0;
    for (const QByteArray& line : out) {
        const bool last = i == in.size() - 1 && !in[i].endsWith('\n');
        if (i < in.size() &&
            (line == in[i] || (last && (line == in[i] + '\n' || line == in[i] + "\r\n")))) {
            ++i;
            continue;
        }
        const QByteArray key = ownedKey(line);
        if (!key.isEmpty() && i < in.size() && setsKey(in[i], key)) {
            ++i;
            continue;
        }
        if (!key.isEmpty() || withoutLineEnd(line) == "[Config]")
            continue;
        return false;
    }
    return i == in.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tolvi.ini"));
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    writeAll(path, input);

    readTableSettings(path, QStringLiteral("/opt/tolvi"));
    // A file that is no settings file (a binary one) is never written.
    if (!notSettingsFileReason(path).isEmpty()) {
        try {
            writeTableSettings(path, kSaved);
            fail("a file that is no settings file was written", input, readAll(path));
        } catch (const std::runtime_error&) {
        }
        if (readAll(path) != input)
            fail("a refused file changed", input, readAll(path));
        return 0;
    }
    writeTableSettings(path, kSaved);
    const QByteArray saved = readAll(path);
    if (!keepsForeignLines(input, saved))
        fail("a line the program does not own changed", input, saved);
    const TableSettings read = readTableSettings(path, QStringLiteral("/opt/tolvi"));
    if (read.databaseName != kSaved.databaseName || read.tableName != kSaved.tableName)
        fail("the saved keys read back differently", input, saved);
    writeTableSettings(path, kSaved);
    if (readAll(path) != saved)
        fail("a second save changed the file", input, saved);
    return 0;
}
