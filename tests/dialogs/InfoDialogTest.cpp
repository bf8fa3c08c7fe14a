// SPDX-License-Identifier: MIT
#include "ControlLookup.h"
#include "ModalDriver.h"

#include "BuildConfig.h"
#include "dialogs/Desktop.h"
#include "dialogs/InfoDialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace lumigal;
using namespace lumigal::dialogs;
using lumigal::app::test::control;

// Takes the links the dialog hands to the desktop instead of starting a browser or mailer.
class LinkDesktop final : public Desktop {
public:
    // Addresses in the order they were requested, repeats included.
    QStringList Links;

    void showError(QWidget*, const QString&, const QString&) override { }
    void showInfo(QWidget*, const QString&, const QString&) override { }
    // Reports failure on purpose: the test can then see that the dialog puts up no message even
    // when a link could not be opened.
    bool openUrl(const QUrl& url) override
    {
        Links << url.toString();
        return false;
    }
    QString chooseFile(QWidget*, FileDialogKind, const QString&, const QString&, const QString&) override { return {}; }
};

// Runs the info dialog against a LinkDesktop, which is installed before every test and collects
// the links that the buttons would open. The dialog is run with exec, so a WhenModalShows callback
// set up beforehand does the clicking and has to close it.
class InfoDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_desktop.Links.clear();
        setDesktop(&m_desktop);
    }
    // Takes the pointer back after each test, so it does not outlast m_desktop.
    void cleanup() { setDesktop(nullptr); }

    void theNoticeHasItsElevenLines()
    {
        InfoDialog dialog;
        // Ten line breaks make the eleven lines checked below; the fifth line holds a single
        // blank.
        const QString expected
            = QStringLiteral("\n %1\n\n\n \n\n %2\n\nMail me if you have an idea for next version:\n\n%3")
                  .arg(config::FreewarePageUrl, config::SharewarePageUrl, config::ContactMailAddress);
        QCOMPARE(control<QPlainTextEdit>(dialog, "Memo1")->toPlainText(), expected);
        QCOMPARE(InfoDialog::noticeLines().size(), 11);
        QVERIFY(control<QPlainTextEdit>(dialog, "Memo1")->isReadOnly());
    }

    void mailAndWebsiteHandTheirLinksAndStayOpen()
    {
        InfoDialog dialog;
        QStringList during;
        WhenModalShows<InfoDialog>([&](InfoDialog& d) {
            QTest::mouseClick(control<QPushButton>(d, "mail_write"), Qt::LeftButton);
            QTest::mouseClick(control<QPushButton>(d, "web_site"), Qt::LeftButton);
            // A second click on the same button must hand over its link again.
            QTest::mouseClick(control<QPushButton>(d, "mail_write"), Qt::LeftButton);
            QVERIFY(d.isVisible());
            QCOMPARE(QApplication::activeModalWidget(), &d); // no message of its own
            // Copied while the dialog is still open, which shows that the links go out at the
            // click and not on closing.
            during = m_desktop.Links;
            control<QPushButton>(d, "OKBtn")->click();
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
        InfoDialog dialog;
        WhenModalShows<InfoDialog>([way](InfoDialog& d) {
            // Sends Return to the control that has the focus, as a real key press would go, and to
            // the dialog if none has it.
            if (way == 0)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Return);
            else if (way == 1)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                QTest::mouseClick(control<QPushButton>(d, "OKBtn"), Qt::LeftButton);
        });
        dialog.exec();
        QVERIFY(!dialog.isVisible());
        // None of the three ways may set off the mail or website button by accident.
        QVERIFY(m_desktop.Links.isEmpty());
    }

private:
    LinkDesktop m_desktop;
};

QTEST_MAIN(InfoDialogTest)
#include "InfoDialogTest.moc"
