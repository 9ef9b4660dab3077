// The translation files are complete: every text of the program has a finished translation,
// none is left over from texts the program no longer has, and each keeps its source's
// placeholders and menu mnemonic.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// QStringLiteral needs a string literal, so the build must define TOLVI_SOURCE_DIR with its
// quotes.
const QString kSourceDir = QStringLiteral(TOLVI_SOURCE_DIR);

struct Message {
    QString context;
    QString source;
    QString type;      // the translation's type: empty when finished
    // readMessages leaves at least one entry here: a translation without text gives one empty
    // string, not an empty list.
    QStringList forms; // the translation, or its plural forms
};

// Streams through the XML once, carrying the latest context name into the messages that follow it.
// A message is stored when its translation element has been read, so the source has to come before
// it. A file that can't be opened or parsed aborts the whole run through qFatal.
QList<Message> readMessages(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    QXmlStreamReader xml(&file);
    QList<Message> messages;
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            message = Message{context, {}, {}, {}};
        } else if (xml.name() == u"source") {
            message.source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            message.type = xml.attributes().value(QStringLiteral("type")).toString();
            QString text;
            QStringList plurals;
            // Reads up to the closing translation tag, gathering plain text and plural forms side
            // by side. Once there are plural forms the plain text is dropped, as it is then just
            // the whitespace between their elements.
            while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::EndElement &&
                                     xml.name() == u"translation")) {
                if (xml.isCharacters())
                    text += xml.text();
                else if (xml.isStartElement() && xml.name() == u"numerusform")
                    plurals << xml.readElementText();
            }
            message.forms = plurals.isEmpty() ? QStringList{text} : plurals;
            messages.append(message);
        }
    }
    // atEnd() also turns true on a parse error, so without this check a malformed or cut-off file
    // would pass as a shorter list of messages.
    if (xml.hasError())
        qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return messages;
}

// Returns a set, so order and repetition don't count: "%2 of %1, %1" gives {%1, %2}. A translation
// may therefore reorder its placeholders or use one twice.
QSet<QString> placeholders(const QString& text) {
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+|n)"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& m : placeholder.globalMatch(text))
        found.insert(m.captured());
    return found;
}

// How many menu mnemonics ("&F", not the escaped "&&") a text holds.
int mnemonics(QString text) {
    // Escaped pairs go first, since the pattern would otherwise match "&&" as a mnemonic. "R&&D"
    // becomes "RD" and counts 0; "&&&F" becomes "&F" and counts 1.
    text.remove(QStringLiteral("&&"));
    static const QRegularExpression mnemonic(QStringLiteral("&\\S"));
    return static_cast<int>(text.count(mnemonic));
}

// Every fault of the file, one line each.
QStringList faultsOf(const QString& path) {
    QStringList faults;
    for (const Message& m : readMessages(path)) {
        const QString where = m.context + QStringLiteral(" \"") + m.source + u'"';
        if (m.type == u"unfinished")
            faults << where + QStringLiteral(": unfinished");
        else if (!m.type.isEmpty())
            faults << where + QStringLiteral(": ") + m.type +
                          QStringLiteral(" (no longer in the code)");
        // Forms are checked in finished messages only, so an unfinished or vanished one yields a
        // single line however much its text differs. One finished form can yield several: an empty
        // translation of "%1(&X)" is reported as empty, for its placeholders and for its mnemonic.
        for (const QString& form : m.forms) {
            if (m.type.isEmpty() && form.isEmpty())
                faults << where + QStringLiteral(": empty translation");
            else if (!m.type.isEmpty())
                continue;
            if (placeholders(form) != placeholders(m.source))
                faults << where + QStringLiteral(": placeholders differ in \"") + form + u'"';
            // Compares the number of mnemonics, not their letters: "E&xit" is a valid match for
            // "終了(&X)".
            if (mnemonics(form) != mnemonics(m.source))
                faults << where + QStringLiteral(": mnemonic differs in \"") + form + u'"';
        }
    }
    return faults;
}

QStringList translationFiles() {
    const QDir dir(kSourceDir + QStringLiteral("/translations"));
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.ts")}, QDir::Files))
        files << dir.filePath(name);
    return files;
}

} // namespace

// Both file tests judge through faultsOf: one the committed file as it stands, the other a copy
// that lupdate has first brought in step with the sources. The third test feeds faultsOf small
// made-up files, so a check that stops noticing its fault fails there.
class TestTranslationFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void committedFileIsComplete_data() {
        QTest::addColumn<QString>("file");
        const QStringList files = translationFiles();
        // Finding no translation file at all counts as a failure, not as nothing to check.
        QVERIFY(!files.isEmpty());
        for (const QString& file : files)
            QTest::newRow(qPrintable(QFileInfo(file).fileName())) << file;
    }
    void committedFileIsComplete() {
        QFETCH(QString, file);
        const QStringList faults = faultsOf(file);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The file as the program's texts stand now: lupdate run over the sources into a copy.
    void fileMatchesTheSources_data() { committedFileIsComplete_data(); }
    void fileMatchesTheSources() {
        QFETCH(QString, file);
        // lupdate rewrites the file it is given, so it works on a copy, which is deleted with this
        // directory when the test ends.
        const QTemporaryDir scratch;
        const QString copy = scratch.filePath(QFileInfo(file).fileName());
        QVERIFY(QFile::copy(file, copy));
        QProcess lupdate;
        lupdate.setWorkingDirectory(kSourceDir);
        // "src" is resolved against the working directory set above. lupdate adds a new text as
        // unfinished and marks one no longer used as vanished, and faultsOf reports both through
        // the message's type.
        lupdate.start(QStringLiteral(TOLVI_LUPDATE),
                      {QStringLiteral("src"), QStringLiteral("-locations"), QStringLiteral("none"),
                       QStringLiteral("-silent"), QStringLiteral("-ts"), copy});
        // False when lupdate could not be started as well as when it runs past two minutes.
        QVERIFY(lupdate.waitForFinished(120'000));
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
                 lupdate.readAllStandardError().constData());
        const QStringList faults = faultsOf(copy);
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QStringLiteral("run the tolvi_lupdate target and translate:\n") +
                            faults.join(u'\n')));
    }

    // The check itself finds each fault it is there for.
    void faultsAreFound_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fault");
        // This translation is empty and lacks the mnemonic too, yet gives one fault because the
        // form checks are skipped for it. The XML reader turns "&amp;X" into "&X" before anything
        // is counted.
        QTest::newRow("unfinished")
            << QStringLiteral(
                   "<source>終了(&amp;X)</source><translation type=\"unfinished\"></translation>")
            << QStringLiteral("unfinished");
        QTest::newRow("vanished")
            << QStringLiteral(
                   "<source>古い</source><translation type=\"vanished\">Old</translation>")
            << QStringLiteral("vanished");
        QTest::newRow("empty") << QStringLiteral("<source>削除</source><translation></translation>")
                               << QStringLiteral("empty translation");
        QTest::newRow("placeholder lost")
            << QStringLiteral("<source>ファイル「%1」を開けません。</source>"
                              "<translation>Cannot open the file.</translation>")
            << QStringLiteral("placeholders differ");
        QTest::newRow("mnemonic lost")
            << QStringLiteral("<source>終了(&amp;X)</source><translation>Exit</translation>")
            << QStringLiteral("mnemonic differs");
        // The first form keeps %1 and the second loses it, which shows that the forms are compared
        // with the source one by one.
        QTest::newRow("plural form without the count")
            << QStringLiteral("<source>%1件</source><translation><numerusform>%1 reading"
                              "</numerusform><numerusform>readings</numerusform></translation>")
            << QStringLiteral("placeholders differ");
    }
    void faultsAreFound() {
        QFETCH(QString, message);
        QFETCH(QString, fault);
        const QTemporaryDir scratch;
        QFile file(scratch.filePath(QStringLiteral("x_en.ts")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Wraps the row's fragment in the smallest document readMessages needs: a context name and
        // one message. The bytes have to be UTF-8, as the XML declaration says.
        file.write((QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><TS version=\"2.1\" "
                                   "language=\"en\"><context><name>C</name><message>") +
                    message + QStringLiteral("</message></context></TS>"))
                       .toUtf8());
        // Closing writes out the buffered text before faultsOf opens the same path for reading.
        file.close();
        const QStringList faults = faultsOf(file.fileName());
        // Exactly one fault, so a row also fails when a second check reacts to its message. A new
        // row must break a single rule.
        QCOMPARE(faults.size(), 1);
        QVERIFY2(faults.first().contains(fault), qPrintable(faults.first()));
    }
};

QTEST_GUILESS_MAIN(TestTranslationFile)
#include "test_translation_file.moc"
