/*
 * Finds out what kind of file the user has chosen and turns it into rows with a suggested layout.
 * openForeignFile() tries Apple Health, then FHIR, and takes what is left as delimited text,
 * guessing first the encoding, then the delimiter from the decoded text, then the layout from the
 * rows. rereadDelimited() repeats the last part with an encoding and delimiter given by the
 * caller.
 */
#include "foreign_source.h"

#include "apple_health.h"
#include "fhir_bundle.h"
#include "foreign_texts.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace tolvi::foreign {
namespace {

// The path and the reason are filled in by one arg() call, so a percent sign in the path cannot be
// mistaken for a placeholder.
QString cannotReadText(const QString& path, const QString& why) {
    return ForeignTexts::tr("ファイル「%1」を読めません。\n%2")
        .arg(QDir::toNativeSeparators(path), why);
}

std::runtime_error cannotRead(const QString& path, const QString& why) {
    return std::runtime_error(cannotReadText(path, why).toStdString());
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw cannotRead(path, file.errorString());
    QByteArray bytes = file.readAll();
    // readAll() returns what it got even when reading breaks off, so the error has to be asked for
    // separately.
    if (file.error() != QFileDevice::NoError)
        throw cannotRead(path, file.errorString());
    return bytes;
}

// Enough bytes to recognise a health export without loading it whole.
QByteArray headOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw cannotRead(path, file.errorString());
    return file.read(4096);
}

} // namespace

QString delimiterName(QChar delimiter) {
    if (delimiter == u',')
        return ForeignTexts::tr("カンマ");
    if (delimiter == u'\t')
        return ForeignTexts::tr("タブ");
    if (delimiter == u';')
        return ForeignTexts::tr("セミコロン");
    if (delimiter == u' ')
        return ForeignTexts::tr("空白");
    return QString(delimiter);
}

// Encoding and delimiter are named only for delimited text; for the other kinds they keep their
// defaults and say nothing about the file.
QString ForeignSource::description() const {
    switch (kind) {
    case SourceKind::AppleHealth:
        return ForeignTexts::tr("Apple ヘルスケアの書き出し");
    case SourceKind::Fhir:
        return ForeignTexts::tr("FHIR");
    case SourceKind::Delimited:
        break;
    }
    return ForeignTexts::tr("表 (%1、%2区切り)")
        .arg(encodingName(encoding), delimiterName(delimiter));
}

ForeignSource openForeignFile(const QString& path, const ProgressHandler& progress) {
    ForeignSource source;
    source.path = path;
    const QByteArray head = headOf(path);
    if (looksLikeAppleHealth(path, head)) {
        source.kind = SourceKind::AppleHealth;
        source.rows = std::make_unique<ListRows>(appleHealthRows(path, progress));
        source.layout = appleHealthLayout();
        return source;
    }
    // Read whole only after the health export is ruled out, as FHIR and delimited text are both
    // handled in memory.
    QByteArray bytes = readAll(path);
    // Must come before the delimited text, which has no mark to be known by and would take JSON as
    // well.
    if (looksLikeFhir(bytes)) {
        source.kind = SourceKind::Fhir;
        try {
            source.rows = std::make_unique<ListRows>(fhirRows(bytes));
        } catch (const std::runtime_error& e) {
            // The parser knows only the bytes; here the path is added to its message.
            throw cannotRead(path, QString::fromUtf8(e.what()));
        }
        source.layout = fhirLayout();
        return source;
    }
    const TextEncoding encoding = guessEncoding(bytes);
    QString text;
    try {
        text = decodeText(bytes, encoding);
    } catch (const std::runtime_error& e) {
        throw cannotRead(path, QString::fromUtf8(e.what()));
    }
    const QChar delimiter = guessDelimiter(text);
    source.encoding = encoding;
    source.delimiter = delimiter;
    // The text is moved away here, so the delimiter has to be guessed before.
    source.rows = std::make_unique<DelimitedRows>(std::move(text), delimiter);
    source.layout = detectLayout(*source.rows);
    return source;
}

void rereadDelimited(ForeignSource& source, TextEncoding encoding, QChar delimiter) {
    QString text;
    try {
        // Decoded into a local text first: if this throws, `source` still has its former rows,
        // encoding and layout.
        text = decodeText(readAll(source.path), encoding);
    } catch (const std::runtime_error& e) {
        throw cannotRead(source.path, QString::fromUtf8(e.what()));
    }
    // detectLayout() replaces the whole layout, so the person already set is carried over by hand.
    const QString person = source.layout.person;
    source.encoding = encoding;
    source.delimiter = delimiter;
    source.rows = std::make_unique<DelimitedRows>(std::move(text), delimiter);
    source.layout = detectLayout(*source.rows);
    source.layout.person = person;
}

} // namespace tolvi::foreign
