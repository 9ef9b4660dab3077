/*
 * Turns an Apple Health export into rows of blood pressure readings, each with a pulse looked up
 * from the heart-rate records. appleHealthRows opens the plain XML or the entry inside the zip and
 * streams it through HealthReader::read, which collects readings and, per source, heart rates.
 * Only when the whole file has been read does rows() sort the rates and join them to the readings,
 * since a matching heart rate may stand anywhere in the file, before or after its reading.
 */
#include "apple_health.h"

#include "foreign_texts.h"
#include "zip_entry.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace tolvi::foreign {
namespace {

const QString kExportName = QStringLiteral("export.xml");
constexpr qint64 kHeartRateWindowSeconds = 120;
constexpr int kTokensPerProgress = 20'000;
// A heart rate is kept as its moment and its value in one number.
constexpr int kValueBits = 12;

// Clears `ok` on a character that is no ASCII digit but never sets it, so one flag can gather the
// result of several calls. The caller must have checked that the text reaches at + count.
int digitsAt(QStringView text, qsizetype at, int count, bool& ok) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text[at + i];
        if (c < u'0' || c > u'9')
            ok = false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// A reading being collected or finished. A moment of 0 stands for a start date that could not be
// parsed; such a reading keeps its row but gets no pulse.
struct BloodPressure {
    QString startDate;
    QString source;
    qint64 moment = 0;
    QString systolic;
    QString diastolic;
};

QString notReadableText(const QString& path, const QString& why) {
    return ForeignTexts::tr("ヘルスケアの書き出し「%1」を読めません。\n%2")
        .arg(QDir::toNativeSeparators(path), why);
}

std::runtime_error notReadable(const QString& path, const QString& why) {
    return std::runtime_error(notReadableText(path, why).toStdString());
}

// Rounds a number to a whole one, so "118.6" becomes "119". A text that is no number is passed on
// as it stands, so that it stays visible in the row.
QString valueText(QStringView value) {
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? QString::number(qRound(v)) : value.toString();
}

// Used once per file: read() first, then rows(). The members carry the state between XML tokens
// and from the one call to the other.
class HealthReader {
public:
    void read(QIODevice& device, const std::function<qint64()>& position, qint64 total,
              const ProgressHandler& progress, const QString& path) {
        QXmlStreamReader xml(&device);
        int tokens = 0;
        bool sawRoot = false;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                const QStringView name = xml.name();
                // The first element decides whether this is a health export at all, so a foreign
                // XML file is refused at once and not read to its end.
                if (!sawRoot) {
                    if (name != u"HealthData")
                        throw notReadable(path,
                                          ForeignTexts::tr("ヘルスケアの書き出しではありません。"));
                    sawRoot = true;
                } else if (name == u"Record")
                    takeRecord(xml.attributes());
                else if (name == u"Correlation")
                    startCorrelation(xml.attributes());
            } else if (token == QXmlStreamReader::EndElement && inCorrelation_ &&
                       xml.name() == u"Correlation") {
                // A correlation with neither value is dropped; one with a single value is kept,
                // its other cell empty. The reset leaves nothing for the next correlation to
                // inherit.
                inCorrelation_ = false;
                if (!current_.systolic.isEmpty() || !current_.diastolic.isEmpty())
                    pressures_.push_back(std::move(current_));
                current_ = {};
            }
            // Tokens are counted because a callback for each one would slow the reading down. A
            // false answer from the handler ends the work by exception, so no partial rows are
            // returned.
            if (progress && ++tokens % kTokensPerProgress == 0 && !progress(position(), total))
                throw WorkCancelled();
        }
        // atEnd() is also true after a parse error, so leaving the loop does not yet mean that the
        // document was complete.
        if (xml.hasError())
            throw notReadable(path, xml.errorString());
        if (!sawRoot)
            throw notReadable(path, ForeignTexts::tr("ヘルスケアの書き出しではありません。"));
    }

    QList<QStringList> rows() {
        // pulseOf searches by bisection and needs each source's rates in ascending order, whatever
        // order the file had them in.
        for (auto& rates : heartRates_)
            std::sort(rates.begin(), rates.end());
        QList<QStringList> rows{{ForeignTexts::tr("日時"), ForeignTexts::tr("最高血圧"),
                                 ForeignTexts::tr("最低血圧"), ForeignTexts::tr("脈拍"),
                                 ForeignTexts::tr("コメント")}};
        for (const BloodPressure& bp : pressures_)
            rows.append({bp.startDate, bp.systolic, bp.diastolic, pulseOf(bp), bp.source});
        return rows;
    }

private:
    // Gives each source name the index of its own list in heartRates_. The map and the vector must
    // grow together, as the new id is the vector's size before the list is added.
    int sourceId(QStringView source) {
        const auto it = sources_.constFind(source.toString());
        if (it != sources_.cend())
            return *it;
        const int id = int(heartRates_.size());
        sources_.insert(source.toString(), id);
        heartRates_.emplace_back();
        return id;
    }

    void takeRecord(const QXmlStreamAttributes& attributes) {
        const QStringView type = attributes.value(QLatin1String("type"));
        // Inside a blood pressure correlation only the two pressures count; any other record there
        // is passed over, heart rates included.
        if (inCorrelation_) {
            if (type == u"HKQuantityTypeIdentifierBloodPressureSystolic")
                current_.systolic = valueText(attributes.value(QLatin1String("value")));
            else if (type == u"HKQuantityTypeIdentifierBloodPressureDiastolic")
                current_.diastolic = valueText(attributes.value(QLatin1String("value")));
            return;
        }
        if (type != u"HKQuantityTypeIdentifierHeartRate")
            return;
        const auto moment = appleHealthMoment(attributes.value(QLatin1String("startDate")));
        bool ok = false;
        const double value = attributes.value(QLatin1String("value")).toDouble(&ok);
        if (!moment || !ok || value < 0 || value >= (1 << kValueBits))
            return;
        heartRates_[std::size_t(sourceId(attributes.value(QLatin1String("sourceName"))))].push_back(
            (*moment << kValueBits) | qint64(qRound(value)));
    }

    void startCorrelation(const QXmlStreamAttributes& attributes) {
        if (attributes.value(QLatin1String("type")) != u"HKCorrelationTypeIdentifierBloodPressure")
            return;
        const QStringView start = attributes.value(QLatin1String("startDate"));
        const auto moment = appleHealthMoment(start);
        inCorrelation_ = true;
        // Starts from an empty reading, then keeps the date as written for the row and the parsed
        // moment for the pulse search.
        current_ = {};
        current_.startDate = start.toString();
        current_.source = attributes.value(QLatin1String("sourceName")).toString();
        current_.moment = moment.value_or(0);
    }

    // The heart rate of the same source nearest the reading, within two minutes.
    QString pulseOf(const BloodPressure& bp) const {
        const auto source = sources_.constFind(bp.source);
        if (source == sources_.cend() || bp.moment == 0)
            return {};
        const std::vector<qint64>& rates = heartRates_[std::size_t(*source)];
        // With its value bits at zero, the key is the smallest possible for that second, so a rate
        // exactly 120 seconds before the reading is still found.
        const auto from = std::lower_bound(rates.begin(), rates.end(),
                                           (bp.moment - kHeartRateWindowSeconds) << kValueBits);
        std::optional<qint64> best;
        for (auto it = from; it != rates.end(); ++it) {
            const qint64 moment = *it >> kValueBits;
            if (moment > bp.moment + kHeartRateWindowSeconds)
                break;
            // The strict comparison keeps the earlier of two equally near rates. For a reading at
            // 1000 with rates at 900 and 1060, the distances are 100 and 60, and the later one
            // wins.
            if (!best || std::abs(moment - bp.moment) < std::abs((*best >> kValueBits) - bp.moment))
                best = *it;
        }
        if (!best)
            return {};
        return QString::number(*best & ((1 << kValueBits) - 1));
    }

    bool inCorrelation_ = false;
    BloodPressure current_;
    std::vector<BloodPressure> pressures_;
    QHash<QString, int> sources_;
    std::vector<std::vector<qint64>> heartRates_;
};

bool isZip(const QByteArray& head) {
    return head.startsWith("PK\x03\x04");
}

} // namespace

std::optional<qint64> appleHealthMoment(QStringView text) {
    // yyyy-MM-dd HH:mm:ss +hhmm
    if (text.size() < 25 || text[4] != u'-' || text[7] != u'-' || text[10] != u' ' ||
        text[13] != u':' || text[16] != u':' || text[19] != u' ')
        return std::nullopt;
    bool ok = true;
    const QDate date(digitsAt(text, 0, 4, ok), digitsAt(text, 5, 2, ok), digitsAt(text, 8, 2, ok));
    const int seconds = digitsAt(text, 11, 2, ok) * 3600 + digitsAt(text, 14, 2, ok) * 60 +
                        digitsAt(text, 17, 2, ok);
    const int sign = text[20] == u'-' ? -1 : 1;
    // The offset is subtracted to reach UTC: 07:30:00 +0900 is 27000 - 32400 = -5400 seconds from
    // that day's midnight, which is 22:30 on the day before.
    const int offset = (digitsAt(text, 21, 2, ok) * 3600 + digitsAt(text, 23, 2, ok) * 60) * sign;
    if (!ok || !date.isValid())
        return std::nullopt;
    constexpr qint64 kJulianDayOf1970 = 2440588;
    return (date.toJulianDay() - kJulianDayOf1970) * 86400 + seconds - offset;
}

QList<QStringList> appleHealthRows(const QString& path, const ProgressHandler& progress) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw notReadable(path, file.errorString());
    HealthReader reader;
    // peek leaves the read position at the start, so the plain XML branch can go on with the same
    // file. The zip branch closes it, as ZipEntry is given the path.
    if (isZip(file.peek(4))) {
        file.close();
        ZipEntry entry(path, kExportName);
        reader.read(
            entry, [&entry] { return entry.bytesReadSoFar(); }, entry.size(), progress, path);
    } else {
        reader.read(
            file, [&file] { return file.pos(); }, file.size(), progress, path);
    }
    return reader.rows();
}

ImportLayout appleHealthLayout() {
    ImportLayout layout;
    layout.headerRows = 1;
    // The roles must stay in the order of the columns that HealthReader::rows() writes, and
    // headerRows must match its one header row.
    layout.roles = {ColumnRole::DayAndTime, ColumnRole::Systolic, ColumnRole::Diastolic,
                    ColumnRole::Pulse, ColumnRole::Comment};
    return layout;
}

bool looksLikeAppleHealth(const QString& path, const QByteArray& head) {
    if (isZip(head))
        return ZipEntry::contains(path, kExportName);
    const QByteArray start = head.left(4096);
    // The document type is accepted as well, since a long DTD can push the root element beyond the
    // bytes looked at.
    return start.contains("<HealthData") || start.contains("<!DOCTYPE HealthData");
}

} // namespace tolvi::foreign
