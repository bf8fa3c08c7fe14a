// SPDX-License-Identifier: MIT
// "Create file", "View file", the error box and the directory history menu of the window.
#include "AppTestSupport.h"

#include "app/DirectoryListBox.h"
#include "app/MainWindow.h"
#include "app/SpinEdit.h"
#include "common/WorkerThreads.h"
#include "gallery/run/CreateGallery.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>

using namespace lumigal;
using namespace lumigal::app;
using lumigal::app::test::control;

namespace {

// The title the error boxes are expected to carry; information boxes have titles of their own,
// such as "Info", "Warnings" or "Thumbnails".
const QString AppTitle = QStringLiteral("Lumigal -> HTML-File 1.5 free");

/// The visible items of the history menu, separators as "-".
QStringList visibleMenu(const MainWindow& form)
{
    QStringList items;
    // The menu's action list also holds the hidden actions, so they are filtered out here; the
    // result is what a user would read from top to bottom.
    for (const QAction* action : control<QMenu>(form, "PopupMenu_DirectoryListBox")->actions())
        if (action->isVisible())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return items;
}

/// The history menu's action at index: the heading (0), separator, entries (2..11), separator,
/// "Clear history" (13).
QAction* historyAction(const MainWindow& form, int index)
{
    // The index counts hidden actions too, so it does not depend on how much history there is:
    // entries()[i] belongs to action i + 2, and entries()[1] is action 3.
    return control<QMenu>(form, "PopupMenu_DirectoryListBox")->actions().at(index);
}

} // namespace

// Each test builds its own fake desktop, scratch directory and window, in that order. Locals are
// destroyed in reverse, so the window goes first, while the desktop that records its boxes and the
// directory holding its settings still exist. Slots ending in _data supply the rows for the test
// of the same name, which Qt Test runs once for each row.
class MainWindowRunTest : public QObject {
    Q_OBJECT
private slots:
    // Three images at two to a page need two pages: the first is images.html and the second
    // images_1.html. A file images_2.html would mean that the split or the numbering is off by
    // one.
    void createFileWritesPagesCountAndHistory()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        const QString dir = scratch.makeDir(QStringLiteral("pics"), { "a.jpg", "b.gif", "c.png" });
        MainWindow form(scratch.settings());
        control<DirectoryListBox>(form, "DirectoryListBox1")->setDirectory(dir);
        control<QCheckBox>(form, "check_ImagesPerFile")->setChecked(true);
        control<SpinEdit>(form, "RxSpin_ImagesPerFile")->setValue(2);

        QTest::mouseClick(control<QPushButton>(form, "b_datei_erstellen"), Qt::LeftButton);

        // The message may be evaluated even when the check holds, so it must not index an empty
        // list; the conditional passes an empty text in that case.
        QVERIFY2(desktop.boxes().isEmpty(), desktop.boxes().isEmpty() ? "" : qPrintable(desktop.boxes()[0].Text));
        QVERIFY(QFile::exists(QDir(dir).filePath(QStringLiteral("images.html"))));
        QVERIFY(QFile::exists(QDir(dir).filePath(QStringLiteral("images_1.html"))));
        QVERIFY(!QFile::exists(QDir(dir).filePath(QStringLiteral("images_2.html"))));
        QCOMPARE(control<QLabel>(form, "Label2")->text(), QStringLiteral("3"));
        // QRect::right() is left + width - 1, so adding 1 gives the true right edge. The edge is
        // compared rather than the left side or the width, as those may vary with the digits
        // shown.
        QCOMPARE(control<QLabel>(form, "Label2")->geometry().right() + 1, 84);
        QCOMPARE(form.history().entries()[0], dir.toStdString());
        // One run adds one entry, so the second place is still empty.
        QVERIFY(form.history().entries()[1].empty());
    }

    void createFileWithoutAThreadToBeHadRunsOnTheWindowsThread()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        const QString dir = scratch.makeDir(QStringLiteral("pics"), { "a.jpg", "b.gif", "c.png" });
        MainWindow form(scratch.settings());
        control<DirectoryListBox>(form, "DirectoryListBox1")->setDirectory(dir);
        // The hook answers false to every request to start a thread. The run must then still write
        // its page and count its images, without telling the user of a problem.
        threads::setStartHook([] { return false; });
        // The hook outlives this test if it is not reset, and a failing QVERIFY or QCOMPARE
        // returns from the function at once. The guard resets it on that path too, so later tests
        // can start threads again.
        const auto allow = qScopeGuard([] { threads::setStartHook(nullptr); });

        QTest::mouseClick(control<QPushButton>(form, "b_datei_erstellen"), Qt::LeftButton);

        QVERIFY2(desktop.boxes().isEmpty(), desktop.boxes().isEmpty() ? "" : qPrintable(desktop.boxes()[0].Text));
        QVERIFY(QFile::exists(QDir(dir).filePath(QStringLiteral("images.html"))));
        QCOMPARE(control<QLabel>(form, "Label2")->text(), QStringLiteral("3"));
    }

    void anImageOverThePixelLimitIsNamedWithTheLimitAndItsKey()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        const QString dir = scratch.makeDir(QStringLiteral("pics"));
        // A GIF whose frame claims 2000x1000 pixels.
        test::writeFile(QDir(dir).filePath(QStringLiteral("big.gif")),
            QByteArray("GIF89a\xd0\x07\xe8\x03\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\xd0\x07\xe8\x03\x00"
                       "\x02\x02\x44\x01\x00;",
                35));
        MainWindow form(scratch.settings());
        control<DirectoryListBox>(form, "DirectoryListBox1")->setDirectory(dir);
        // Stands in for the window's own call of createGallery, to switch on thumbnails with a low
        // limit without going through the settings. The image claims 2000 x 1000 = 2000000 pixels,
        // twice the limit of 1000000, so it is refused by its claimed size.
        form.setGalleryMaker([](const GalleryOptions& options, const GalleryCallbacks& callbacks, FileSearch& search) {
            // The options arrive as a const reference, so the changes are made to a copy.
            GalleryOptions withThumbnails = options;
            withThumbnails.Thumbnails.Create = true;
            withThumbnails.Thumbnails.MaxPixels = 1000000;
            return createGallery(withThumbnails, callbacks, search);
        });

        QTest::mouseClick(control<QPushButton>(form, "b_datei_erstellen"), Qt::LeftButton);

        // The comparison covers the whole text: the path, the claimed size, the limit and the
        // settings key a user would have to change.
        QCOMPARE(desktop.boxes().size(), 1);
        QCOMPARE(desktop.boxes()[0].Text,
            QStringLiteral("These images could not be read, so their pages show them without a thumbnail:\n\n")
                + QDir(dir).filePath(QStringLiteral("big.gif"))
                + QStringLiteral(" (2000x1000 pixels, more than the limit of 1000000 of [Thumbnails] MaxPixels)"));
    }

    void viewFileOpensTheLastRunsFirstPage()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        const QString dir = scratch.makeDir(QStringLiteral("pics"), { "a.jpg" });
        MainWindow form(scratch.settings());
        control<DirectoryListBox>(form, "DirectoryListBox1")->setDirectory(dir);

        // No run has been made yet, so there is no page to show and the press must open nothing.
        QTest::mouseClick(control<QPushButton>(form, "b_datei_anzeigen"), Qt::LeftButton);
        QVERIFY2(desktop.openedUrls().isEmpty(), "nothing to open before the first run");

        QTest::mouseClick(control<QPushButton>(form, "b_datei_erstellen"), Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(form, "b_datei_anzeigen"), Qt::LeftButton);
        // Comparing the whole list shows that the second press opened exactly one page and that
        // the first press left nothing behind to be opened later.
        QCOMPARE(desktop.openedUrls(),
            QList<QUrl> { QUrl::fromLocalFile(QDir(dir).filePath(QStringLiteral("images.html"))) });
        // The desktop keeps its boxes for the whole test, so this check at the end covers the
        // refused first press as well as the run and the second press.
        QVERIFY2(desktop.boxes().isEmpty(), "a refused request is not reported");
    }

    void viewFileOpensThePageWrittenAfterTheListMoved()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        const QString dir = scratch.makeDir(QStringLiteral("pics"), { "a.jpg" });
        const QString other = scratch.makeDir(QStringLiteral("other"));
        MainWindow form(scratch.settings());
        control<DirectoryListBox>(form, "DirectoryListBox1")->setDirectory(dir);
        QTest::mouseClick(control<QPushButton>(form, "b_datei_erstellen"), Qt::LeftButton);
        // The list now stands on a directory in which nothing was written. A page path worked out
        // from the list at the time of the press would point there, so the window has to remember
        // the path from the run.
        control<DirectoryListBox>(form, "DirectoryListBox1")->setDirectory(other);
        QTest::mouseClick(control<QPushButton>(form, "b_datei_anzeigen"), Qt::LeftButton);
        QCOMPARE(desktop.openedUrls(),
            QList<QUrl> { QUrl::fromLocalFile(QDir(dir).filePath(QStringLiteral("images.html"))) });
    }

    void theStatusLineSaysWhatTheRunWroteAndWhere_data()
    {
        QTest::addColumn<QStringList>("images");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<QString>("status");
        // The %1 is left open because the scratch directory does not exist until the test itself
        // runs; the test fills it in. A perPage of 0 leaves the page controls untouched.
        QTest::newRow("one page names its full path")
            << QStringList { "a.jpg", "b.png" } << 0 << QStringLiteral("Wrote 1 page with 2 images: %1/images.html");
        // Three images at two to a page make two pages, so the status names the folder and the
        // first page instead of one full path.
        QTest::newRow("several pages name their folder and the first page") << QStringList { "a.jpg", "b.png",
            "c.gif" } << 2 << QStringLiteral("Wrote 2 pages with 3 images in %1, the first images.html");
        QTest::newRow("no images wrote nothing")
            << QStringList { "notes.txt" } << 0 << QStringLiteral("No images in %1; nothing was written");
    }

    void theStatusLineSaysWhatTheRunWroteAndWhere()
    {
        QFETCH(QStringList, images);
        QFETCH(int, perPage);
        QFETCH(QString, status);
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        const QString dir = scratch.makeDir(QStringLiteral("pics"), images);
        MainWindow form(scratch.settings());
        control<DirectoryListBox>(form, "DirectoryListBox1")->setDirectory(dir);
        if (perPage > 0) {
            control<QCheckBox>(form, "check_ImagesPerFile")->setChecked(true);
            control<SpinEdit>(form, "RxSpin_ImagesPerFile")->setValue(perPage);
        }
        auto* line = control<QLabel>(form, "label_status");
        // The line is empty before the run, so the text found in it afterwards must come from the
        // run.
        QVERIFY(line->text().isEmpty());
        QTest::mouseClick(control<QPushButton>(form, "b_datei_erstellen"), Qt::LeftButton);
        // The exact wording is compared in the tooltip, which holds the full sentence. Of the
        // visible text the test asks only that it is not empty, so it does not fix how the
        // sentence is shown in the room of the label.
        QCOMPARE(line->toolTip(), status.arg(dir));
        // The count label carries the same sentence as its tooltip, so both have to be updated
        // together.
        QCOMPARE(control<QLabel>(form, "Label2")->toolTip(), status.arg(dir));
        QVERIFY(!line->text().isEmpty());
    }

    void theStatusLineTellsOfAFailedRun()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        const QString dir = scratch.makeDir(QStringLiteral("gone"));
        MainWindow form(scratch.settings());
        control<DirectoryListBox>(form, "DirectoryListBox1")->setDirectory(dir);
        // The directory is removed only after the list has gone there, so the failure happens in
        // the run and not in setDirectory.
        QVERIFY(QDir(dir).removeRecursively());
        QTest::mouseClick(control<QPushButton>(form, "b_datei_erstellen"), Qt::LeftButton);
        QCOMPARE(control<QLabel>(form, "label_status")->toolTip(),
            QStringLiteral("The run stopped with an error; no page was written"));
    }

    void noImagesShowsTheInfoBox()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        const QString dir = scratch.makeDir(QStringLiteral("empty"), { "notes.txt" });
        MainWindow form(scratch.settings());
        control<DirectoryListBox>(form, "DirectoryListBox1")->setDirectory(dir);

        QTest::mouseClick(control<QPushButton>(form, "b_datei_erstellen"), Qt::LeftButton);

        QCOMPARE(desktop.boxes().size(), 1);
        QCOMPARE(desktop.boxes()[0].Kind, QStringLiteral("info"));
        QCOMPARE(desktop.boxes()[0].Title, QStringLiteral("Info"));
        QCOMPARE(desktop.boxes()[0].Text, QStringLiteral("In this directory\nno images exists"));
        QCOMPARE(control<QLabel>(form, "Label2")->text(), QStringLiteral("0"));
        // The text file put there by the test is still the only file, so a run without images
        // leaves no empty page behind.
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList { QStringLiteral("notes.txt") });
        // The directory enters the history although nothing was written: the entry records that a
        // run was asked for, not that it succeeded.
        QCOMPARE(form.history().entries()[0], dir.toStdString());
    }

    void theProblemsARunWentOnPastShowInOneBox_data()
    {
        QTest::addColumn<bool>("site");
        QTest::addColumn<QStringList>("unreadable");
        QTest::addColumn<QStringList>("captionWarnings");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // The headings end in one line break and the rows add another before the first item, which
        // gives the blank line between heading and list.
        const QString images
            = QStringLiteral("These images could not be read, so their pages show them without a thumbnail:\n");
        const QString captions = QStringLiteral(
            "Some captions and photo details could not be used, so their pages show what could be read:\n");
        const QString notText
            = QStringLiteral("the caption file of the image \"/p/a.jpg\" is not UTF-8 text; it was not used");
        const QString noCache = QStringLiteral("The metadata cache was not kept: it would be too large");
        QStringList many;
        // Two more than the fifteen a box lists. The numbers start at 1, so the box must show
        // 1.jpg to 15.jpg and count 16.jpg and 17.jpg as "2 more".
        for (int i = 1; i <= 17; ++i)
            many << QStringLiteral(
                "the metadata of the image \"/p/%1.jpg\": its XMP title is not UTF-8 text; it was left out")
                        .arg(i);

        QTest::newRow("caption, metadata and cache warnings")
            << false << QStringList {} << QStringList { notText, noCache } << QStringLiteral("Warnings")
            << captions + "\n" + notText + "\n" + noCache;
        // The title depends on what is reported: "Thumbnails" when there are only unreadable
        // images, "Warnings" as soon as a caption warning is among the problems.
        QTest::newRow("unreadable images alone, in the box of thumbnails")
            << false << QStringList { "/p/b.jpg" } << QStringList {} << QStringLiteral("Thumbnails")
            << images + "\n/p/b.jpg";
        // Both kinds share one box, the unreadable images first and a blank line before the second
        // heading.
        QTest::newRow("unreadable images and caption warnings together")
            << false << QStringList { "/p/b.jpg" } << QStringList { notText } << QStringLiteral("Warnings")
            << images + "\n/p/b.jpg\n\n" + captions + "\n" + notText;
        QTest::newRow("more than fifteen warnings, the rest counted")
            << false << QStringList {} << many << QStringLiteral("Warnings")
            << captions + "\n" + QStringList(many.mid(0, 15)).join('\n') + "\n... and 2 more";
        // A run that writes a site uses another sentence for the same problem; the title stays as
        // it is without a site.
        QTest::newRow("an unreadable image in a site, which shows no picture of it")
            << true << QStringList { "/p/b.jpg" } << QStringList {} << QStringLiteral("Thumbnails")
            << QStringLiteral("These images could not be read, so the site shows no picture of them:\n\n/p/b.jpg");
    }

    void theProblemsARunWentOnPastShowInOneBox()
    {
        QFETCH(bool, site);
        QFETCH(QStringList, unreadable);
        QFETCH(QStringList, captionWarnings);
        QFETCH(QString, title);
        QFETCH(QString, text);
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        // The settings file has to be written before the window is built, as the window is given
        // its path on construction. A SiteFolder entry is what makes the run a site here.
        if (site)
            test::writeFile(
                scratch.settings(), "[Web]\r\nSiteFolder=" + scratch.path(QStringLiteral("site")).toUtf8() + "\r\n");
        const QString dir = scratch.makeDir(QStringLiteral("pics"), { "a.jpg" });
        MainWindow form(scratch.settings());
        control<DirectoryListBox>(form, "DirectoryListBox1")->setDirectory(dir);
        // The run itself, with the problems a run with thumbnails and captions may meet.
        form.setGalleryMaker([&](const GalleryOptions& options, const GalleryCallbacks& callbacks, FileSearch& search) {
            // The real run comes first, so the window gets a complete result and only the lists of
            // problems are changed.
            GalleryResult result = createGallery(options, callbacks, search);
            // Whatever the real run found unreadable is dropped, so the box can list only the
            // images of the row. Caption warnings are added to those of the run, so the run itself
            // must bring none for the texts to match.
            result.Unreadable.clear();
            for (const QString& image : unreadable)
                result.Unreadable.push_back(image.toStdString());
            for (const QString& warning : captionWarnings)
                result.CaptionWarnings.push_back(warning.toStdString());
            return result;
        });

        QTest::mouseClick(control<QPushButton>(form, "b_datei_erstellen"), Qt::LeftButton);

        // One box even when the row has both kinds of problem.
        QCOMPARE(desktop.boxes().size(), 1);
        QCOMPARE(desktop.boxes()[0].Kind, QStringLiteral("info"));
        QCOMPARE(desktop.boxes()[0].Title, title);
        QCOMPARE(desktop.boxes()[0].Text, text);
    }

    void aCaptionFileThatIsNoTextIsNamedAfterTheRun()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        test::writeFile(scratch.settings(), "[Web]\r\nStyle=1\r\nCaptions=1\r\n");
        const QString dir = scratch.makeDir(QStringLiteral("pics"), { "a.gif" });
        // The byte 0xFF occurs nowhere in valid UTF-8, so the file cannot pass as text. It belongs
        // to a.gif by its base name, and the warning names the image, not the text file.
        test::writeFile(QDir(dir).filePath(QStringLiteral("a.txt")), "Titel \xff\r\n");
        MainWindow form(scratch.settings());
        control<DirectoryListBox>(form, "DirectoryListBox1")->setDirectory(dir);

        QTest::mouseClick(control<QPushButton>(form, "b_datei_erstellen"), Qt::LeftButton);

        QCOMPARE(desktop.boxes().size(), 1);
        QCOMPARE(desktop.boxes()[0].Title, QStringLiteral("Warnings"));
        // Only the end is compared: the heading before it is covered by the rows of
        // theProblemsARunWentOnPastShowInOneBox.
        QVERIFY2(desktop.boxes()[0].Text.endsWith(
                     QStringLiteral("\nthe caption file of the image \"%1/a.gif\" is not UTF-8 text; it was not used")
                         .arg(dir)),
            qPrintable(desktop.boxes()[0].Text));
        // A caption that cannot be used costs only the caption; the page is still written.
        QVERIFY(QFile::exists(QDir(dir).filePath(QStringLiteral("images.html"))));
    }

    void errorInAHandlerReachesTheErrorBox()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        const QString dir = scratch.makeDir(QStringLiteral("gone"));
        MainWindow form(scratch.settings());
        control<DirectoryListBox>(form, "DirectoryListBox1")->setDirectory(dir);
        // Takes the directory away under the window, so that the run started by the next press
        // fails.
        QVERIFY(QDir(dir).removeRecursively());

        QTest::mouseClick(control<QPushButton>(form, "b_datei_erstellen"), Qt::LeftButton);

        QCOMPARE(desktop.boxes().size(), 1);
        QCOMPARE(desktop.boxes()[0].Kind, QStringLiteral("error"));
        QCOMPARE(desktop.boxes()[0].Title, AppTitle);
        // Only the path is required of the text, which leaves the rest of the error's wording
        // free.
        QVERIFY2(desktop.boxes()[0].Text.contains(dir), qPrintable(desktop.boxes()[0].Text));
        // The window goes on: the next press runs again and the window still closes.
        QCOMPARE(form.history().entries()[0], dir.toStdString());
        QTest::mouseClick(control<QPushButton>(form, "b_datei_erstellen"), Qt::LeftButton);
        // The first box is still in the list, so two in total means that the second press failed
        // in the same way instead of being ignored.
        QCOMPARE(desktop.boxes().size(), 2);
        // close() returns true only if the window accepts it, so a run left marked as going on
        // after the error would show here.
        QVERIFY(form.close());
    }

    void changingTheDirectoryAddsNoHistory()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        const QString parent = scratch.makeDir(QStringLiteral("parent"));
        const QString child = scratch.makeDir(QStringLiteral("parent/child"));
        MainWindow form(scratch.settings());
        form.show();
        // The item's rectangle and the mouse events further down need a window that is laid out
        // and on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        control<DirectoryListBox>(form, "DirectoryListBox1")->setDirectory(parent);
        const auto items = control<DirectoryListBox>(form, "DirectoryListBox1")
                               ->findItems(QStringLiteral("child"), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        // The rectangle is in the coordinates of the viewport, which is why the mouse events are
        // sent to the viewport and not to the list itself.
        const QRect line = control<DirectoryListBox>(form, "DirectoryListBox1")->visualItemRect(items[0]);
        // A double-click, as the mouse sends it: a click, then the second press.
        QTest::mouseClick(
            control<DirectoryListBox>(form, "DirectoryListBox1")->viewport(), Qt::LeftButton, {}, line.center());
        QTest::mouseDClick(
            control<DirectoryListBox>(form, "DirectoryListBox1")->viewport(), Qt::LeftButton, {}, line.center());
        QCOMPARE(control<DirectoryListBox>(form, "DirectoryListBox1")->directory(), child);
        // Going to a directory also moves the working directory of the process, not just the list.
        QCOMPARE(test::currentDir(), child);
        // A default DirHistory has every entry empty, so this one comparison covers all the
        // places.
        QCOMPARE(form.history().entries(), DirHistory {});
    }

    void historyMenu_data()
    {
        QTest::addColumn<QByteArray>("historySection");
        QTest::addColumn<QStringList>("visible");
        const QString heading = QStringLiteral("Dir History:");
        const QString sep = QStringLiteral("-");

        // With all ten entries hidden, the separators above and below them stand next to each
        // other.
        QTest::newRow("an empty history shows the heading, two separators and No history entry")
            << QByteArray() << QStringList { heading, sep, sep, QStringLiteral("No history entry") };
        // The keys count from 1 and the gap at 3 stays an empty entry, which is hidden, so 4
        // follows 2 in the menu.
        QTest::newRow("entries show in their order, empty ones hidden, above Clear history")
            << QByteArray("1=/pics/new\r\n2=/pics/old\r\n4=/pics/older\r\n")
            << QStringList { heading, sep, QStringLiteral("/pics/new"), QStringLiteral("/pics/old"),
                   QStringLiteral("/pics/older"), sep, QStringLiteral("Clear history") };
        // The last item takes its text from the first entry alone, not from whether the history
        // holds anything.
        QTest::newRow("an empty first entry reads No history entry although a second one shows")
            << QByteArray("2=/pics/old\r\n")
            << QStringList { heading, sep, QStringLiteral("/pics/old"), sep, QStringLiteral("No history entry") };
        // A single ampersand in the text of an action marks a shortcut key and is not drawn. The
        // menu therefore has to double it, and the text read back here is the doubled form.
        QTest::newRow("an ampersand in a path shows as it is")
            << QByteArray("1=/pics/Tom & Ann\r\n")
            << QStringList { heading, sep, QStringLiteral("/pics/Tom && Ann"), sep, QStringLiteral("Clear history") };
    }

    void historyMenu()
    {
        QFETCH(QByteArray, historySection);
        QFETCH(QStringList, visible);
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        test::writeFile(scratch.settings(), "[DirHistory]\r\n" + historySection);
        MainWindow form(scratch.settings());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A right-click on the list opens the menu.
        emit control<DirectoryListBox>(form, "DirectoryListBox1")->customContextMenuRequested(QPoint(10, 10));
        // The signal has returned and the menu is still open, so the handler must open it without
        // blocking. A handler that waited for the menu to close would hold up the test here.
        QVERIFY(control<QMenu>(form, "PopupMenu_DirectoryListBox")->isVisible());
        QCOMPARE(visibleMenu(form), visible);
        // Every visible item takes room in the menu, two separators in a row too.
        const QMenu* menu = control<QMenu>(form, "PopupMenu_DirectoryListBox");
        // QMenu by default collapses separators that follow each other, and a collapsed one has an
        // empty rectangle. The row with the empty history fails here if that default is left on.
        for (QAction* action : menu->actions())
            if (action->isVisible())
                QVERIFY2(!menu->actionGeometry(action).isEmpty(), qPrintable(action->text()));
        control<QMenu>(form, "PopupMenu_DirectoryListBox")->hide();
    }

    void choosingAnEntryGoesThere()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        const QString first = scratch.makeDir(QStringLiteral("first"));
        const QString second = scratch.makeDir(QStringLiteral("second"));
        MainWindow form(scratch.settings());
        // Both directories are empty, but a run without images is recorded too. The newest goes to
        // the front, so afterwards second is entries()[0] and first is entries()[1].
        for (const QString& dir : { first, second }) {
            control<DirectoryListBox>(form, "DirectoryListBox1")->setDirectory(dir);
            QTest::mouseClick(control<QPushButton>(form, "b_datei_erstellen"), Qt::LeftButton);
        }
        const DirHistory before = form.history().entries();
        // Fills the menu from the history as opening it would, without having to show the window.
        form.onHistoryMenuAboutToShow();
        // Action 3 is entries()[1], the older directory, so the list really has to move: it stands
        // on second after the loop.
        historyAction(form, 3)->trigger();
        QCOMPARE(control<DirectoryListBox>(form, "DirectoryListBox1")->directory(), first);
        QCOMPARE(test::currentDir(), first);
        // Choosing an entry must not bring it to the front; only a run changes the history.
        QCOMPARE(form.history().entries(), before);
    }

    void choosingAVanishedEntryShowsTheErrorAndStays()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        const QString here = scratch.makeDir(QStringLiteral("here"));
        // LastDir gives the window a known directory to start in, against which the test can tell
        // that it stayed where it was.
        test::writeFile(
            scratch.settings(), "[Main]\r\nLastDir=" + here.toUtf8() + "\r\n[DirHistory]\r\n1=/no/such/dir\r\n");
        MainWindow form(scratch.settings());
        form.onHistoryMenuAboutToShow();
        historyAction(form, 2)->trigger();
        QCOMPARE(desktop.boxes().size(), 1);
        QCOMPARE(desktop.boxes()[0].Kind, QStringLiteral("error"));
        QCOMPARE(desktop.boxes()[0].Title, AppTitle);
        QVERIFY2(desktop.boxes()[0].Text.contains(QStringLiteral("/no/such/dir")), qPrintable(desktop.boxes()[0].Text));
        QCOMPARE(control<DirectoryListBox>(form, "DirectoryListBox1")->directory(), here);
        QCOMPARE(test::currentDir(), here);
        // The vanished directory stays in the history; the error does not remove it.
        QCOMPARE(form.history().entries()[0], std::string("/no/such/dir"));
    }

    void clearHistoryEmptiesAllTenEntries()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        test::writeFile(scratch.settings(), "[DirHistory]\r\n2=/pics/old\r\n7=/pics/older\r\n");
        MainWindow form(scratch.settings());
        form.onHistoryMenuAboutToShow();
        // The first entry is empty, so the item reads "No history entry" although entries 2 and 7
        // are filled. Triggering it must clear them all the same.
        QCOMPARE(historyAction(form, 13)->text(), QStringLiteral("No history entry"));
        historyAction(form, 13)->trigger();
        QCOMPARE(form.history().entries(), DirHistory {});
        historyAction(form, 0)->trigger(); // the heading does nothing
        QVERIFY(desktop.boxes().isEmpty());
    }

    void createFileInAKnownDirectoryKeepsItsPlace()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        const QString known = scratch.makeDir(QStringLiteral("known"));
        // The directory of the run sits in the middle, at key 5 or entries()[4], with filled
        // entries on both sides, so a move in either direction would show.
        test::writeFile(
            scratch.settings(), "[DirHistory]\r\n1=/a\r\n2=/b\r\n3=/c\r\n4=/d\r\n5=" + known.toUtf8() + "\r\n6=/f\r\n");
        MainWindow form(scratch.settings());
        control<DirectoryListBox>(form, "DirectoryListBox1")->setDirectory(known);
        QTest::mouseClick(control<QPushButton>(form, "b_datei_erstellen"), Qt::LeftButton);
        // A second run in the same directory must not add it again or move it either.
        QTest::mouseClick(control<QPushButton>(form, "b_datei_erstellen"), Qt::LeftButton);
        QCOMPARE(form.history().entries()[4], known.toStdString());
        QCOMPARE(form.history().entries()[0], std::string("/a"));
        // The six stored entries fill places 0 to 5. Had a run put the directory in front without
        // removing the old entry, "/f" would have moved from place 5 to 6.
        QVERIFY(form.history().entries()[6].empty());
    }
};

// Supplies the program's main function for the class. The moc output is included after it because
// a class with Q_OBJECT that is defined in a .cpp file needs its generated code in the same
// translation unit.
LUMIGAL_APP_TEST_MAIN(MainWindowRunTest)
#include "MainWindowRunTest.moc"
