// The program itself, started as a user starts it, on what is no settings file and on a table
// file that is no regular file: it says so and waits, and never reads or writes them.
#include "data_folder.h"
#include "files.h"
#include "store/measurement_table.h"
#include "store/table_faults_support.h"
#include "store/table_files.h"
#include "store/table_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tolvi;
using namespace tolvi::test;

namespace {

// The program, started on `arguments` with its own home folders in `home`.
class Program {
public:
    Program(const QString& home, const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        process_.setProcessEnvironment(env);
        process_.start(templateFolder() + QStringLiteral("/tolvi"), arguments);
        QVERIFY(process_.waitForStarted());
    }
    ~Program() {
        process_.kill();
        process_.waitForFinished();
    }
    bool isRunning() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
};

ino_t inodeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

// Whether a process has the pipe open for reading: a writer that does not wait can open it.
bool pipeHasAReader(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

} // namespace

class TestProgramStart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Started on the table as its settings file while a second copy imports into it: the
    // program waits at its question, and the table stays the file the second copy writes.
    void tableAsSettingsFileIsLeftAlone() {
        DataFolder folder;
        DataFolder home(DataFolder::WithoutTemplates);
        fillTable(folder.path(), 0, 100);
        const QString table = tablePath(folder.path());
        const ino_t before = inodeOf(table);
        TableProcess second(folder.path());
        {
            Program program(home.path(), {table});
            QCOMPARE(second.run(u"import 取込 2010-01-01 30000"_qs), u"ok"_qs);
            QTest::qWait(300);
            QVERIFY(program.isRunning());
        }
        QCOMPARE(inodeOf(table), before);
        QCOMPARE(second.run(u"count"_qs), u"ok 30100"_qs);
        second.close();
        QVERIFY(missingReadings(folder.path(), 0, 100).isEmpty());
    }

    // A pipe in the table's place: the program says so and never opens it.
    void pipeAsTableIsNeverOpened() {
        DataFolder folder(DataFolder::WithoutTemplates);
        DataFolder home(DataFolder::WithoutTemplates);
        const QString pipe = folder.file(u"血圧表.db"_qs);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString settings = folder.writeSettings();
        Program program(home.path(), {settings});
        QElapsedTimer watched;
        watched.start();
        while (watched.elapsed() < 1500) {
            QVERIFY2(!pipeHasAReader(pipe), "the program opened the pipe");
            QTest::qWait(50);
        }
        QVERIFY(program.isRunning());
    }
};

QTEST_GUILESS_MAIN(TestProgramStart)
#include "test_program_start.moc"
