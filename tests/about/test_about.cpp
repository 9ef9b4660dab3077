/*
 * Drives the About box through its named child widgets and checks what a user meets: its texts and
 * size, Enter closing it, and the outcome of the home page button. Each test builds its own box,
 * so no box state passes between them. Messages are observed through a ModalWatcher, and the page
 * is opened either by an injected function or by a script found through PATH.
 */
#include "about/about_box.h"
#include "children.h"
#include "modal_watcher.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using tolvi::AboutBox;
using tolvi::test::child;
using tolvi::test::ModalWatcher;

class TestAbout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsNameAndVersion() {
        AboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("バージョン情報"));
        QCOMPARE(box.size(), QSize(298, 244));
        QCOMPARE(child<QLabel>(box, "productName")->text(), QStringLiteral("カルナリオ"));
        QCOMPARE(child<QLabel>(box, "version")->text(), QStringLiteral("Version 1.1.10.1"));
        QCOMPARE(child<QPushButton>(box, "homePageButton")->text(),
                 QStringLiteral("作者ホームページ"));
        QVERIFY(!child<QLabel>(box, "programPicture")->pixmap().isNull());
        QVERIFY(box.authorUrl().isValid());
    }

    void enterRightAfterOpeningClosesIt() {
        AboutBox box;
        ModalWatcher watcher;
        // Queued before exec(), which blocks until the box closes. A failing QCOMPARE in here
        // leaves only the lambda, not the test.
        watcher.queue([](QWidget* w) {
            QCOMPARE(QApplication::focusWidget(), child<QPushButton>(*w, "okButton"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        QCOMPARE(watcher.pendingAnswers(), 0);
    }

    void homePageOpensTheAddressOrSaysItCannot() {
        AboutBox box;
        QList<QUrl> opened;
        bool succeed = true;
        // Captures succeed by reference, so setting the variable to false later makes this same
        // opener report failure.
        box.setUrlOpener([&](const QUrl& url) {
            opened.append(url);
            return succeed;
        });
        ModalWatcher watcher;
        child<QPushButton>(box, "homePageButton")->click();
        QCOMPARE(opened, QList<QUrl>{box.authorUrl()});
        QCOMPARE(watcher.seen.size(), 0);

        succeed = false;
        child<QPushButton>(box, "homePageButton")->click();
        child<QPushButton>(box, "homePageButton")->click();
        QCOMPARE(watcher.seen.size(), 2);
        // The message names the page it could not open.
        QCOMPARE(watcher.seen[0].text, QStringLiteral("実行する事が出来ませんでした。\nページ: ") +
                                           box.authorUrl().toDisplayString());
    }

    // Without a browser xdg-open starts but fails: the box says so, once it has ended.
    void homePageWithoutABrowserSaysItCannot_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("messages");
        QTest::newRow("no browser") << QByteArray("#!/bin/sh\nexit 3\n") << 1;
        QTest::newRow("a browser") << QByteArray("#!/bin/sh\nexit 0\n") << 0;
    }
    void homePageWithoutABrowserSaysItCannot() {
        QFETCH(QByteArray, script);
        QFETCH(int, messages);
        QTemporaryDir bin;
        QFile opener(bin.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write(script);
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        // During the click PATH holds only the temporary folder, so a lookup of xdg-open finds
        // just this script, which names its shell by an absolute path. No check that could return
        // early stands between here and the restoring call.
        qputenv("PATH", bin.path().toLocal8Bit());
        AboutBox box;
        ModalWatcher watcher;
        child<QPushButton>(box, "homePageButton")->click();
        qputenv("PATH", path);
        // A count of 0 would match at once, before a late message could appear, so that case first
        // waits 500 ms. A count of 1 is polled for instead.
        QTest::qWait(messages ? 0 : 500);
        QTRY_COMPARE(watcher.seen.size(), messages);
        if (messages)
            QVERIFY(
                watcher.seen[0].text.startsWith(QStringLiteral("実行する事が出来ませんでした。")));
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
