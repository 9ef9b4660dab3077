#include "about/about_box.h"
#include "modal_watcher.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using tolvi::test::ModalWatcher;

class TestAbout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsNameAndVersion() {
        AboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("バージョン情報"));
        QCOMPARE(box.size(), QSize(298, 244));
        QCOMPARE(box.ProductName->text(), QStringLiteral("カルナリオ"));
        QCOMPARE(box.Version->text(), QStringLiteral("Version 1.1.10"));
        QCOMPARE(box.Button1->text(), QStringLiteral("作者ホームページ"));
        QVERIFY(!box.ProgramIcon->pixmap().isNull());
        QVERIFY(box.authorUrl.isValid());
    }

    void enterRightAfterOpeningClosesIt() {
        AboutBox box;
        ModalWatcher watcher;
        watcher.queue([](QWidget* w) {
            QCOMPARE(QApplication::focusWidget(), static_cast<AboutBox*>(w)->OKButton);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        QCOMPARE(watcher.pendingAnswers(), 0);
    }

    void homePageOpensTheAddressOrSaysItCannot() {
        AboutBox box;
        QList<QUrl> opened;
        bool succeed = true;
        box.openUrl = [&](const QUrl& url) {
            opened.append(url);
            return succeed;
        };
        ModalWatcher watcher;
        box.Button1->click();
        QCOMPARE(opened, QList<QUrl>{box.authorUrl});
        QCOMPARE(watcher.seen.size(), 0);

        succeed = false;
        box.Button1->click();
        box.Button1->click();
        QCOMPARE(watcher.seen.size(), 2);
        QCOMPARE(watcher.seen[0].text, QStringLiteral("実行する事が出来ませんでした。"));
    }
};

QTEST_MAIN(TestAbout)
#include "test_about.moc"
