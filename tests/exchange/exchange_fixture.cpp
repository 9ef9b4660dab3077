#include "exchange_fixture.h"

#include "store/table_files.h"

#include <QFile>
#include <stdexcept>

namespace tolvi::test {

EmptyTable::EmptyTable() {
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

} // namespace tolvi::test
