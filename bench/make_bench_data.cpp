// Makes the data of scripts/bench, the same bytes on every run: N readings over N / 10,000
// persons (10,000 each: 5,000 days of mornings and evenings), double-byte names and
// comments, about two in five comments empty. Writes into FOLDER
//   readings.csv       the exchange file (CP932, CR LF, header line), in key order, as the
//                      export writes it
//   readings-utf8.csv  the same rows as the table stores them (UTF-8, ISO days), without a
//                      header, for the sqlite3 shell's .import
//   names.txt          the persons' names in key order, one a line (UTF-8)
//
// usage: make_bench_data N FOLDER
#include "exchange/csv_format.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kReadingsPerPerson = 10'000;

const char16_t* const kFamilyNames[] = {u"佐藤", u"鈴木", u"高橋", u"田中", u"伊藤",
                                        u"渡辺", u"山本", u"中村", u"小林", u"加藤"};
const char16_t* const kGivenNames[] = {u"花子", u"太郎", u"美咲", u"健一", u"陽子",
                                       u"翔太", u"裕子", u"大輔", u"恵美", u"浩二"};
const char16_t* const kComments[] = {u"", u"", u"薬を飲んだ", u"少し頭痛、肩こり",
                                     u"散歩のあと　測定"};

QString fullWidthNumber(int n, int digits) {
    QString text = QString::number(n).rightJustified(digits, u'0');
    for (QChar& c : text)
        c = QChar(c.unicode() - u'0' + u'０');
    return text;
}

QString personName(int i) {
    return QString::fromUtf16(kFamilyNames[i % 10]) +
           QString::fromUtf16(kGivenNames[(i / 10) % 10]) + fullWidthNumber(i, 3);
}

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "make_bench_data: %s\n", qPrintable(what));
    std::exit(1);
}

void open(QFile& file) {
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(file.fileName() + QStringLiteral(": ") + file.errorString());
}

void write(QFile& file, const QByteArray& bytes) {
    if (file.write(bytes) != bytes.size())
        fail(file.fileName() + QStringLiteral(": ") + file.errorString());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        fail(QStringLiteral("usage: make_bench_data N FOLDER"));
    const long long readings = std::atoll(argv[1]);
    if (readings < kReadingsPerPerson || readings % kReadingsPerPerson != 0)
        fail(QStringLiteral("N must be a multiple of 10000"));
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const int persons = static_cast<int>(readings / kReadingsPerPerson);

    QStringList names;
    for (int p = 0; p < persons; ++p)
        names.append(personName(p));
    // The file follows the table's key order: names by code point.
    std::sort(names.begin(), names.end());

    QFile exchange(folder + QStringLiteral("/readings.csv"));
    QFile utf8(folder + QStringLiteral("/readings-utf8.csv"));
    QFile nameList(folder + QStringLiteral("/names.txt"));
    open(exchange);
    open(utf8);
    open(nameList);

    tolvi::CsvFormat format;
    QByteArray exchangeBytes = tolvi::CsvFormat::headerLine();
    QByteArray utf8Bytes;
    const QDate firstDay(2000, 1, 1);
    for (int p = 0; p < persons; ++p) {
        write(nameList, names[p].toUtf8() + '\n');
        for (int day = 0; day < kReadingsPerPerson / 2; ++day) {
            const QDate date = firstDay.addDays(day);
            for (const int code : {tolvi::storedCode(tolvi::TimeOfDay::Morning),
                                   tolvi::storedCode(tolvi::TimeOfDay::Evening)}) {
                const int systolic = 105 + (day * 7 + p * 3 + code) % 50;
                const int diastolic = 62 + (day * 5 + p) % 30;
                const int pulse = 55 + (day * 3 + p + code) % 35;
                const QString comment = QString::fromUtf16(kComments[(day * 3 + p + code) % 5]);
                const tolvi::CsvFieldTexts fields = {names[p],
                                                     date.toString(tolvi::kDateFormat),
                                                     QString::number(code),
                                                     QString::number(systolic),
                                                     QString::number(diastolic),
                                                     QString::number(pulse),
                                                     comment};
                const auto line = format.recordLine(fields);
                if (!std::holds_alternative<QByteArray>(line))
                    fail(QStringLiteral("a generated reading cannot be written"));
                exchangeBytes += std::get<QByteArray>(line);
                utf8Bytes +=
                    (names[p] + u',' + date.toString(Qt::ISODate) + u',' + fields[2] + u',' +
                     fields[3] + u',' + fields[4] + u',' + fields[5] + u',' + comment + u'\n')
                        .toUtf8();
            }
        }
        write(exchange, exchangeBytes);
        write(utf8, utf8Bytes);
        exchangeBytes.clear();
        utf8Bytes.clear();
    }
    return 0;
}
