/*
 * Tests the info dialog: the text of its notice, the links that its mail and website buttons give
 * out, and the ways to close it. Before each test the mail and web schemes are routed to a catcher
 * that records links, and afterwards they are released again. Tests that run the dialog queue
 * their clicks first, because exec blocks until it closes.
 */
#include "ModalDriver.h"

#include "BuildConfig.h"
#include "dialogs/InfoDialog.h"

#include <QDesktopServices>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace lumigal;

// Takes the links the dialog hands to the desktop instead of starting a browser or mailer.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QStringList links;
public slots:
    // Found by its name as a string when a link is opened, so it must remain a slot that takes a
    // QUrl.
    void open(const QUrl& url) { links << url.toString(); }
};

class InfoDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The catcher lives as long as the test object, so links from an earlier test must be
        // dropped.
        catcher_.links.clear();
        for (const char* scheme : { "mailto", "http", "https" })
            QDesktopServices::setUrlHandler(scheme, &catcher_, "open");
    }
    void cleanup()
    {
        // Handlers are registered for the whole process and would go on sending links to the
        // catcher.
        for (const char* scheme : { "mailto", "http", "https" })
            QDesktopServices::unsetUrlHandler(scheme);
    }

    void theNoticeHasItsElevenLines()
    {
        TInfo_dlg dialog;
        // Ten line breaks make the eleven lines counted below.
        const QString expected
            = QStringLiteral("\n %1\n\n\n \n\n %2\n\nMail me if you have an idea for next version:\n\n%3")
                  .arg(config::FreewarePageUrl, config::SharewarePageUrl, config::ContactMailAddress);
        QCOMPARE(dialog.Memo1->toPlainText(), expected);
        QCOMPARE(TInfo_dlg::MemoLines().size(), 11);
        QVERIFY(dialog.Memo1->isReadOnly());
    }

    void mailAndWebsiteHandTheirLinksAndStayOpen()
    {
        TInfo_dlg dialog;
        QStringList during;
        WhenModalShows<TInfo_dlg>([&](TInfo_dlg& d) {
            QTest::mouseClick(d.mail_write, Qt::LeftButton);
            QTest::mouseClick(d.web_site, Qt::LeftButton);
            QTest::mouseClick(d.mail_write, Qt::LeftButton);
            QVERIFY(d.isVisible());
            QCOMPARE(QApplication::activeModalWidget(), &d); // no message of its own
            // Copied before OK is clicked, so the list holds what the three clicks gave and
            // nothing from closing.
            during = catcher_.links;
            d.OKBtn->click();
        });
        dialog.exec();
        const QString mail = QStringLiteral("mailto:") + config::ContactMailAddress;
        QCOMPARE(during, QStringList({ mail, QString(config::SharewarePageUrl), mail }));
        QVERIFY(mail.size() <= 500 && QString(config::SharewarePageUrl).size() <= 500);
    }

    void enterEscAndOkCloseTheDialog_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Enter closes it") << 0;
        QTest::newRow("Esc closes it") << 1;
        QTest::newRow("OK closes it") << 2;
    }
    void enterEscAndOkCloseTheDialog()
    {
        QFETCH(int, way);
        TInfo_dlg dialog;
        // Enter goes to the widget with the focus, as a real key press would, and to the dialog if
        // there is none.
        WhenModalShows<TInfo_dlg>([way](TInfo_dlg& d) {
            if (way == 0)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Return);
            else if (way == 1)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                QTest::mouseClick(d.OKBtn, Qt::LeftButton);
        });
        dialog.exec();
        QVERIFY(!dialog.isVisible());
        // Closing must not set off a link, for instance through a link button that took the Enter
        // key.
        QVERIFY(catcher_.links.isEmpty());
    }

private:
    LinkCatcher catcher_;
};

QTEST_MAIN(InfoDialogTest)
#include "test_info_dialog.moc"
