/*
 * Builds the tables that the exchange tests read and write, each in a temporary folder that goes
 * with it. Readings travel as text lines of seven fields joined by "|", in the order name, day,
 * code, systolic, diastolic, pulse, comment. allReadings() makes such lines from a table and
 * addHardReadings() splits them again to store them, so both must keep that field order and no
 * text may hold a "|".
 */
#include "exchange_fixture.h"

#include "store/table_files.h"

#include <QFile>
#include <stdexcept>

namespace tolvi::test {

EmptyTable::EmptyTable() {
    // The file must exist before open(), which gets the same folder and name.
    createEmptyTable(folder.file(kDefaultTableName));
    table.setDatabaseName(folder.path());
    table.setTableName(kDefaultTableName);
    table.open();
}

QStringList allReadings(MeasurementTable& table) {
    QStringList readings;
    for (table.first(); !table.eof(); table.next()) {
        QStringList f;
        for (const QString* name : {&field::name, &field::date, &field::code, &field::systolic,
                                    &field::diastolic, &field::pulse, &field::comment})
            f.append(table.fieldText(*name));
        readings.append(f.join(u'|'));
    }
    return readings;
}

QString fixturePath(const QString& name) {
    return QStringLiteral(TOLVI_EXCHANGE_FIXTURES "/") + name;
}

QStringList sampleReadings() {
    const QStringList names = {u"Ａ"_qs, u"山田太郎"_qs, u"山田花子"_qs};
    const QStringList comments = {
        QString(),       u"ｺｰﾋｰ2杯"_qs,    u"医師に\"様子見\"と言われた"_qs,
        u"散歩30分"_qs,  u"\"様子見\""_qs, u"頭痛、薬を飲んだ"_qs,
        u"朝～夜"_qs,    u" 寝不足 "_qs,   QString(),
        u"①測り直し"_qs,
    };
    const QDate firstDay(2024, 4, 1);
    QStringList readings;
    int n = 0;
    for (const QString& name : names) {
        for (int day = 0; day < 60; ++day) {
            for (const TimeOfDay timeOfDay : {TimeOfDay::Morning, TimeOfDay::Evening}) {
                // One comment holds a comma, so a spreadsheet pads every other row.
                const QString comment =
                    n == 100 ? u"血圧計を交換,新しい方で測定"_qs : comments[n % comments.size()];
                // With n = 100 the measures are 110 + 700 % 40 = 130, 65 + 500 % 25 = 65 and 58 +
                // 300 % 30 = 58, on 2024/05/21. The formulas stay within 110-149, 65-89 and 58-87.
                readings.append(QStringList{
                    name, firstDay.addDays(day).toString(kDateFormat),
                    QString::number(storedCode(timeOfDay)), QString::number(110 + n * 7 % 40),
                    QString::number(65 + n * 5 % 25), QString::number(58 + n * 3 % 30), comment}
                                    .join(u'|'));
                ++n;
            }
        }
    }
    return readings;
}

QStringList hardReadings() {
    return {
        u"㈱テスト|2024/06/12|1|140|90|72|血圧計を交換,新しい方で測定"_qs,
        u"㈱テスト|2024/06/12|9|138|85|71|医師に\"様子見\"と言われた"_qs,
        u"㈱テスト|2024/06/13|1|132|84|69|\""_qs,
        u"山田～花子|2024/06/11|1|120|75|64|朝〜夜"_qs,
        u"山田～花子|2024/06/11|9|118|74|66|−5kg ①"_qs,
        u"髙橋|2024/06/10|1|128|82|70|ﾊﾝｶｸのｺﾒﾝﾄ"_qs,
        u"髙橋|2024/06/10|9|135|88||脈拍を測り忘れた"_qs,
    };
}

void addHardReadings(MeasurementTable& table) {
    TableTransaction transaction(table);
    for (const QString& reading : hardReadings()) {
        const QStringList f = reading.split(u'|');
        // An empty text must become no value, since toInt() would turn it into 0, a measure nobody
        // took.
        auto measure = [](const QString& text) {
            return text.isEmpty() ? std::nullopt : std::optional<int>(text.toInt());
        };
        table.insertNullable(NullableMeasurement{f[0], QDate::fromString(f[1], kDateFormat),
                                                 timeOfDayOfStoredCode(f[2].toInt()), measure(f[3]),
                                                 measure(f[4]), measure(f[5]), f[6]});
    }
    transaction.commit();
}

} // namespace tolvi::test
