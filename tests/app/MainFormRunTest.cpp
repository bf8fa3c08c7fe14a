// "Create file", "View file", the error box and the directory history menu of the window.
#include "AppTestSupport.h"

#include "app/DirectoryListBox.h"
#include "app/MainForm.h"
#include "app/RxSpinEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

using namespace lumigal;
using namespace lumigal::app;

namespace {

// Drives Tmainform the way a user does, with button presses, list clicks and menu actions, and
// then looks at the written pages, the labels, the history and the recorded message boxes. The
// tests create a FakeDesktop first, then a Scratch folder, then the form, so the form is destroyed
// before the things it works on. FakeDesktop gathers boxes and opened addresses, which lets a test
// check that nothing was shown. Tests that need a stored history write the settings file before
// they make the form.
const QString AppTitle = QStringLiteral("Lumigal -> HTML-File 1.5 free");

/// A scratch folder with an image directory and the settings file's place.
struct Scratch {
    QTemporaryDir Root;
    // Built from Root, so it must stay declared after it: members are initialised in the order of
    // their declaration. The path is handed to the form whether or not a test has written a file
    // there.
    QString Settings = QDir(Root.path()).filePath(QStringLiteral("config/Lumigal.Ini"));

    /// A directory below the root, made with the given (empty) files.
    QString MakeDir(const QString& name, const QStringList& files = {})
    {
        const QString dir = QDir(Root.path()).filePath(name);
        // mkpath also makes missing parents and accepts a directory that exists, so "parent/child"
        // can be made after "parent".
        QDir().mkpath(dir);
        // The files hold the text "image bytes" and are no real pictures, so the tests depend on
        // their names: "a.jpg" counts as an image and "notes.txt" does not.
        for (const QString& file : files)
            test::WriteFile(QDir(dir).filePath(file), "image bytes");
        // The cleaned form lets tests compare this path with the list box's directory as plain
        // strings.
        return QDir::cleanPath(dir);
    }
};

/// The visible items of the history menu, separators as "-".
QStringList VisibleMenu(const Tmainform& form)
{
    QStringList items;
    // Actions of empty history places stay in the menu and are just hidden, so they have to be
    // skipped here to get what a user sees.
    for (const QAction* action : form.PopupMenu_DirectoryListBox->actions())
        if (action->isVisible())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return items;
}

} // namespace

class MainFormRunTest : public QObject {
    Q_OBJECT
private slots:
    // Three images at two per page need two pages: images.html with two and images_1.html with the
    // remaining one. images_2.html must therefore not exist.
    void createFileWritesPagesCountAndHistory()
    {
        test::FakeDesktop desktop;
        Scratch scratch;
        const QString dir = scratch.MakeDir(QStringLiteral("pics"), { "a.jpg", "b.gif", "c.png" });
        Tmainform form(scratch.Settings);
        form.DirectoryListBox1->SetDirectory(dir);
        form.check_ImagesPerFile->setChecked(true);
        form.RxSpin_ImagesPerFile->setValue(2);

        QTest::mouseClick(form.b_datei_erstellen, Qt::LeftButton);

        // The message can be evaluated even when the check passes, so the condition inside it
        // keeps Boxes[0] from being read on an empty list.
        QVERIFY2(desktop.Boxes.isEmpty(), desktop.Boxes.isEmpty() ? "" : qPrintable(desktop.Boxes[0].Text));
        QVERIFY(QFile::exists(QDir(dir).filePath(QStringLiteral("images.html"))));
        QVERIFY(QFile::exists(QDir(dir).filePath(QStringLiteral("images_1.html"))));
        QVERIFY(!QFile::exists(QDir(dir).filePath(QStringLiteral("images_2.html"))));
        QCOMPARE(form.Label2->text(), QStringLiteral("3"));
        // QRect::right() is left + width - 1, so a label that ends at x = 84 reports 83. Adding 1
        // gives the real edge.
        QCOMPARE(form.Label2->geometry().right() + 1, 84);
        QCOMPARE(form.History().Entries()[0], dir.toStdString());
        // One run records one directory, so the second place must still be empty.
        QVERIFY(form.History().Entries()[1].empty());
    }

    void viewFileOpensTheLastRunsFirstPage()
    {
        test::FakeDesktop desktop;
        Scratch scratch;
        const QString dir = scratch.MakeDir(QStringLiteral("pics"), { "a.jpg" });
        Tmainform form(scratch.Settings);
        form.DirectoryListBox1->SetDirectory(dir);

        // Pressed before any run, when there is no page to show. The press must do nothing and, as
        // the last check confirms, must not bring up a box either.
        QTest::mouseClick(form.b_datei_anzeigen, Qt::LeftButton);
        QVERIFY2(desktop.OpenedUrls.isEmpty(), "nothing to open before the first run");

        QTest::mouseClick(form.b_datei_erstellen, Qt::LeftButton);
        QTest::mouseClick(form.b_datei_anzeigen, Qt::LeftButton);
        // Comparing the whole list proves that exactly one address was opened, so the early press
        // left nothing behind that was opened later.
        QCOMPARE(
            desktop.OpenedUrls, QList<QUrl> { QUrl::fromLocalFile(QDir(dir).filePath(QStringLiteral("images.html"))) });
        QVERIFY2(desktop.Boxes.isEmpty(), "a refused request is not reported");
    }

    void noImagesShowsTheInfoBox()
    {
        test::FakeDesktop desktop;
        Scratch scratch;
        // The folder is not empty, it merely holds no image. That way the test also shows that
        // other files are neither counted nor touched.
        const QString dir = scratch.MakeDir(QStringLiteral("empty"), { "notes.txt" });
        Tmainform form(scratch.Settings);
        form.DirectoryListBox1->SetDirectory(dir);

        QTest::mouseClick(form.b_datei_erstellen, Qt::LeftButton);

        QCOMPARE(desktop.Boxes.size(), 1);
        QCOMPARE(desktop.Boxes[0].Kind, QStringLiteral("info"));
        QCOMPARE(desktop.Boxes[0].Title, QStringLiteral("Info"));
        QCOMPARE(desktop.Boxes[0].Text, QStringLiteral("In this directory\nno images exists"));
        QCOMPARE(form.Label2->text(), QStringLiteral("0"));
        // The listing must still be the one text file, which proves that no page was written.
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList { QStringLiteral("notes.txt") });
        // A run that finds no images still records its directory in the history.
        QCOMPARE(form.History().Entries()[0], dir.toStdString());
    }

    void errorInAHandlerReachesTheErrorBox()
    {
        test::FakeDesktop desktop;
        Scratch scratch;
        const QString dir = scratch.MakeDir(QStringLiteral("gone"));
        Tmainform form(scratch.Settings);
        form.DirectoryListBox1->SetDirectory(dir);
        // Deleted after the list box has accepted it, so the failure happens during the run and
        // not while the directory is being chosen.
        QVERIFY(QDir(dir).removeRecursively());

        QTest::mouseClick(form.b_datei_erstellen, Qt::LeftButton);

        QCOMPARE(desktop.Boxes.size(), 1);
        QCOMPARE(desktop.Boxes[0].Kind, QStringLiteral("error"));
        QCOMPARE(desktop.Boxes[0].Title, AppTitle);
        QVERIFY2(desktop.Boxes[0].Text.contains(dir), qPrintable(desktop.Boxes[0].Text));
        // The window goes on: the next press runs again and the window still closes.
        QCOMPARE(form.History().Entries()[0], dir.toStdString());
        // The folder is still missing, so a working button must fail again and bring the number of
        // boxes from 1 to 2. A form stuck in the first run would leave it at 1.
        QTest::mouseClick(form.b_datei_erstellen, Qt::LeftButton);
        QCOMPARE(desktop.Boxes.size(), 2);
        QVERIFY(form.close());
    }

    void changingTheDirectoryAddsNoHistory()
    {
        test::FakeDesktop desktop;
        Scratch scratch;
        const QString parent = scratch.MakeDir(QStringLiteral("parent"));
        const QString child = scratch.MakeDir(QStringLiteral("parent/child"));
        Tmainform form(scratch.Settings);
        form.show();
        // The mouse events below go to a position taken from the list's layout, so the window has
        // to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.DirectoryListBox1->SetDirectory(parent);
        const auto items = form.DirectoryListBox1->findItems(QStringLiteral("child"), Qt::MatchExactly);
        // Stops the test here if the entry is missing, since items[0] is read next.
        QCOMPARE(items.size(), 1);
        // visualItemRect gives viewport coordinates, which is why the clicks are sent to
        // viewport() and not to the list box itself.
        const QRect line = form.DirectoryListBox1->visualItemRect(items[0]);
        // A double-click, as the mouse sends it: a click, then the second press.
        QTest::mouseClick(form.DirectoryListBox1->viewport(), Qt::LeftButton, {}, line.center());
        QTest::mouseDClick(form.DirectoryListBox1->viewport(), Qt::LeftButton, {}, line.center());
        QCOMPARE(form.DirectoryListBox1->Directory(), child);
        QCOMPARE(test::CurrentDir(), child);
        // Moving through directories leaves the history empty; in these tests it is pressing
        // "Create file" that records one.
        QCOMPARE(form.History().Entries(), DirHistory {});
    }

    void historyMenu_data()
    {
        QTest::addColumn<QByteArray>("historySection");
        QTest::addColumn<QStringList>("visible");
        const QString heading = QStringLiteral("Dir History:");
        const QString sep = QStringLiteral("-");

        QTest::newRow("an empty history shows the heading, two separators and No history entry")
            << QByteArray() << QStringList { heading, sep, sep, QStringLiteral("No history entry") };
        // Place 3 is not in the file, so place 4 follows place 2 directly and no gap shows.
        QTest::newRow("entries show in their order, empty ones hidden, above Clear history")
            << QByteArray("1=/pics/new\r\n2=/pics/old\r\n4=/pics/older\r\n")
            << QStringList { heading, sep, QStringLiteral("/pics/new"), QStringLiteral("/pics/old"),
                   QStringLiteral("/pics/older"), sep, QStringLiteral("Clear history") };
        // The last item looks at place 1 alone, so it reads "No history entry" even with
        // "/pics/old" listed above it.
        QTest::newRow("an empty first entry reads No history entry although a second one shows")
            << QByteArray("2=/pics/old\r\n")
            << QStringList { heading, sep, QStringLiteral("/pics/old"), sep, QStringLiteral("No history entry") };
        // A single ampersand in an action's text marks a shortcut letter, and a doubled one is
        // drawn as one. The text must therefore hold "&&" for the user to see "Tom & Ann".
        QTest::newRow("an ampersand in a path shows as it is")
            << QByteArray("1=/pics/Tom & Ann\r\n")
            << QStringList { heading, sep, QStringLiteral("/pics/Tom && Ann"), sep, QStringLiteral("Clear history") };
    }

    void historyMenu()
    {
        QFETCH(QByteArray, historySection);
        QFETCH(QStringList, visible);
        test::FakeDesktop desktop;
        Scratch scratch;
        // Written before the form exists, so that the section is there when the form takes over
        // its settings.
        test::WriteFile(scratch.Settings, "[DirHistory]\r\n" + historySection);
        Tmainform form(scratch.Settings);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A right-click on the list opens the menu.
        emit form.DirectoryListBox1->customContextMenuRequested(QPoint(10, 10));
        // Checked straight after the signal, so the handler must open the menu and return without
        // waiting for a choice.
        QVERIFY(form.PopupMenu_DirectoryListBox->isVisible());
        QCOMPARE(VisibleMenu(form), visible);
        // Closes the popup before the form is destroyed, so that no open menu is left for the next
        // row.
        form.PopupMenu_DirectoryListBox->hide();
    }

    void choosingAnEntryGoesThere()
    {
        test::FakeDesktop desktop;
        Scratch scratch;
        const QString first = scratch.MakeDir(QStringLiteral("first"));
        const QString second = scratch.MakeDir(QStringLiteral("second"));
        Tmainform form(scratch.Settings);
        // Two runs in turn leave "second" at index 0 and "first" at index 1, which is why
        // HistoryItems[1] must lead to "first".
        for (const QString& dir : { first, second }) {
            form.DirectoryListBox1->SetDirectory(dir);
            QTest::mouseClick(form.b_datei_erstellen, Qt::LeftButton);
        }
        const DirHistory before = form.History().Entries();
        // Stands in for opening the menu: the items have to be brought in line with the history
        // before one of them is triggered.
        form.PopupMenu_DirectoryListBoxPopup();
        form.HistoryItems[1]->trigger();
        QCOMPARE(form.DirectoryListBox1->Directory(), first);
        QCOMPARE(test::CurrentDir(), first);
        // Going to a known directory neither reorders the history nor adds to it.
        QCOMPARE(form.History().Entries(), before);
    }

    void choosingAVanishedEntryShowsTheErrorAndStays()
    {
        test::FakeDesktop desktop;
        Scratch scratch;
        const QString here = scratch.MakeDir(QStringLiteral("here"));
        // LastDir puts the form in an existing directory at the start, so "stays" has a definite
        // place to be checked against.
        test::WriteFile(
            scratch.Settings, "[Main]\r\nLastDir=" + here.toUtf8() + "\r\n[DirHistory]\r\n1=/no/such/dir\r\n");
        Tmainform form(scratch.Settings);
        form.PopupMenu_DirectoryListBoxPopup();
        form.HistoryItems[0]->trigger();
        QCOMPARE(desktop.Boxes.size(), 1);
        QCOMPARE(desktop.Boxes[0].Kind, QStringLiteral("error"));
        QCOMPARE(desktop.Boxes[0].Title, AppTitle);
        QVERIFY2(desktop.Boxes[0].Text.contains(QStringLiteral("/no/such/dir")), qPrintable(desktop.Boxes[0].Text));
        QCOMPARE(form.DirectoryListBox1->Directory(), here);
        QCOMPARE(test::CurrentDir(), here);
        // The vanished directory keeps its place; a failed choice does not remove it.
        QCOMPARE(form.History().Entries()[0], std::string("/no/such/dir"));
    }

    void clearHistoryEmptiesAllTenEntries()
    {
        test::FakeDesktop desktop;
        Scratch scratch;
        // Place 1 is left empty on purpose: the item then reads "No history entry", yet triggering
        // it must still clear places 2 and 7.
        test::WriteFile(scratch.Settings, "[DirHistory]\r\n2=/pics/old\r\n7=/pics/older\r\n");
        Tmainform form(scratch.Settings);
        form.PopupMenu_DirectoryListBoxPopup();
        QCOMPARE(form.Historylschen1->text(), QStringLiteral("No history entry"));
        form.Historylschen1->trigger();
        QCOMPARE(form.History().Entries(), DirHistory {});
        form.DirHistory1->trigger(); // the heading does nothing
        QVERIFY(desktop.Boxes.isEmpty());
    }

    void createFileInAKnownDirectoryKeepsItsPlace()
    {
        test::FakeDesktop desktop;
        Scratch scratch;
        const QString known = scratch.MakeDir(QStringLiteral("known"));
        // The known directory sits at place 5, which is index 4, with one entry after it.
        test::WriteFile(
            scratch.Settings, "[DirHistory]\r\n1=/a\r\n2=/b\r\n3=/c\r\n4=/d\r\n5=" + known.toUtf8() + "\r\n6=/f\r\n");
        Tmainform form(scratch.Settings);
        form.DirectoryListBox1->SetDirectory(known);
        QTest::mouseClick(form.b_datei_erstellen, Qt::LeftButton);
        QTest::mouseClick(form.b_datei_erstellen, Qt::LeftButton);
        QCOMPARE(form.History().Entries()[4], known.toStdString());
        QCOMPARE(form.History().Entries()[0], std::string("/a"));
        // Six entries fill indexes 0 to 5. Had either run added a directory, the last one would
        // have moved to index 6.
        QVERIFY(form.History().Entries()[6].empty());
    }
};

LUMIGAL_APP_TEST_MAIN(MainFormRunTest)
#include "MainFormRunTest.moc"
