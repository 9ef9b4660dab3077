// The texts the entry dialog and the commands read and build, without a window.
#include "editing/cp932_text.h"
#include "editing/integer_text.h"
#include "editing/reading_entry.h"

#include <QTest>
#include <optional>

// Checks the plain functions behind the dialog: reading integers and dates from text, measuring
// text in code page 932 bytes and building the captions shown to the user. They take text and
// return values or throw EntryError, so the tests need neither widgets nor any shared state. The
// metatype declaration lets an optional integer be a table column, where an empty one marks text
// that must be rejected.
Q_DECLARE_METATYPE(std::optional<int>)

class TestEntryText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void integerConversion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<int>>("value");
        const std::optional<int> none;
        QTest::newRow("plain") << QStringLiteral("130") << std::optional<int>(130);
        QTest::newRow("zero") << QStringLiteral("0") << std::optional<int>(0);
        QTest::newRow("negative") << QStringLiteral("-5") << std::optional<int>(-5);
        QTest::newRow("plus sign") << QStringLiteral("+7") << std::optional<int>(7);
        QTest::newRow("above the spin range") << QStringLiteral("999") << std::optional<int>(999);
        QTest::newRow("leading zeros") << QStringLiteral("007") << std::optional<int>(7);
        // Leading blanks are skipped, while the trailing blank further down is an error; the two
        // ends are not treated alike.
        QTest::newRow("leading blanks") << QStringLiteral("  42") << std::optional<int>(42);
        QTest::newRow("largest int")
            << QStringLiteral("2147483647") << std::optional<int>(2147483647);
        // Written as a subtraction because 2147483648 does not fit an int, so its negation would
        // not be an int constant.
        QTest::newRow("smallest int")
            << QStringLiteral("-2147483648") << std::optional<int>(-2147483647 - 1);
        // Overflow is rejected on both sides, not limited to the largest or smallest value.
        QTest::newRow("one past the largest") << QStringLiteral("2147483648") << none;
        QTest::newRow("one past the smallest") << QStringLiteral("-2147483649") << none;
        QTest::newRow("far too long") << QStringLiteral("99999999999999999999999") << none;
        QTest::newRow("empty") << QString() << none;
        QTest::newRow("sign only") << QStringLiteral("-") << none;
        QTest::newRow("blank only") << QStringLiteral(" ") << none;
        QTest::newRow("letters") << QStringLiteral("abc") << none;
        QTest::newRow("fraction") << QStringLiteral("12.5") << none;
        QTest::newRow("digits then letters") << QStringLiteral("12a") << none;
        QTest::newRow("trailing blank") << QStringLiteral("12 ") << none;
        QTest::newRow("hexadecimal") << QStringLiteral("0x1F") << none;
        // These are digits in Unicode, but only the ASCII ones count.
        QTest::newRow("full-width digits") << QStringLiteral("１３０") << none;
        QTest::newRow("two signs") << QStringLiteral("+-1") << none;
    }

    void integerConversion() {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, value);
        QCOMPARE(tolvi::parseInteger(text), value);
        // Tests whether a number is present, not whether it is nonzero, so "0" takes this branch.
        // Both functions must agree on every row: where parseInteger returns nothing,
        // integerFromText throws.
        if (value) {
            QCOMPARE(tolvi::integerFromText(text), *value);
        } else {
            QVERIFY_THROWS_EXCEPTION(tolvi::EntryError, tolvi::integerFromText(text));
        }
    }

    void dateFromCell() {
        // 2024 is a leap year and 2023 is not, so the same day and month must be rejected below.
        // The separator has to be a slash.
        QCOMPARE(tolvi::dateFromText(QStringLiteral("2024/02/29")), QDate(2024, 2, 29));
        for (const QString& bad : {QString(), QStringLiteral("2023/02/29"),
                                   QStringLiteral("2024-02-01"), QStringLiteral("朝")})
            QVERIFY_THROWS_EXCEPTION(tolvi::EntryError, tolvi::dateFromText(bad));
    }

    void cp932Measure_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("unrepresentable");
        QTest::newRow("empty") << QString() << 0 << 0;
        QTest::newRow("ASCII, backslash and tilde") << QStringLiteral("a\\~1") << 4 << 0;
        // Four characters of two bytes each give 8.
        QTest::newRow("kana and kanji count two") << QStringLiteral("朝の血圧") << 8 << 0;
        QTest::newRow("half-width kana counts one") << QStringLiteral("ｱｲ") << 2 << 0;
        QTest::newRow("full-width tilde 0x8160") << QStringLiteral("～") << 2 << 0;
        QTest::newRow("NEC and IBM extensions") << QStringLiteral("①髙") << 4 << 0;
        // An unrepresentable character still counts as two bytes, so the byte total stays
        // meaningful for mixed text: "a" and a no-break space make 1 + 2 = 3.
        QTest::newRow("wave dash is not in the code page") << QStringLiteral("〜") << 2 << 1;
        QTest::newRow("accented Latin") << QStringLiteral("é") << 2 << 1;
        QTest::newRow("no-break space") << QStringLiteral("a\u00a0") << 3 << 1;
        // Two UTF-16 units counted as one character: 1 byte for the letter and 2 for the emoji,
        // with one unrepresentable instead of two.
        QTest::newRow("emoji, a surrogate pair, is one character")
            << QStringLiteral("x😀") << 3 << 1;
    }

    void cp932Measure() {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QFETCH(int, unrepresentable);
        const tolvi::Cp932Measure measure = tolvi::measureCp932(text);
        QCOMPARE(measure.bytes, bytes);
        QCOMPARE(measure.unrepresentable, unrepresentable);
        // Fitting concerns the character set alone; the length in bytes plays no part.
        QCOMPARE(tolvi::fitsCp932(text), unrepresentable == 0);
    }

    void commandTexts() {
        QCOMPARE(tolvi::correctionCaption(QStringLiteral("2024/03/05"), QStringLiteral("朝")),
                 QStringLiteral("2024/03/05 朝 の修正"));
        // The name stands on a line of its own, so the line break is part of the expected text.
        QCOMPARE(tolvi::deletionPrompt(QStringLiteral("山田"), QStringLiteral("2024/03/05"),
                                       QStringLiteral("夜")),
                 QStringLiteral("山田 さんの\n2024/03/05 夜 のデータを削除します。"));
    }
};

// Runs with a QCoreApplication, so these tests work without a display.
QTEST_GUILESS_MAIN(TestEntryText)
#include "test_entry_text.moc"
