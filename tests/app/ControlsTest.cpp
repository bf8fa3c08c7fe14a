// SPDX-License-Identifier: MIT
// The window's building blocks on their own: spin boxes, file-name edits, the drive box's
// roots, the placement rule, the application's error box and the bindings of options to controls.
#include "AppTestSupport.h"

#include "app/DriveComboBox.h"
#include "app/FileNameEdit.h"
#include "app/OptionBinding.h"
#include "app/RunProgress.h"
#include "app/RunSummary.h"
#include "app/SpinEdit.h"
#include "app/WindowPlacement.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <vector>

using namespace lumigal;
using namespace lumigal::app;

namespace {

/// An object whose event handler fails, as a handler of the window could.
class FailingObject : public QObject {
public:
    // Only QEvent::User throws. Every other event goes on to QObject::event, so the object
    // otherwise behaves like a plain QObject. exceptionInEventReachesTheErrorBox sends that one
    // event and expects the exception's text word for word in the box.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("Cannot create \"/pics/images.html\": Permission denied");
        return QObject::event(event);
    }
};

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data, and QFETCH
// reads the columns by name and type. A column renamed or retyped in one of the two has to change
// in the other as well.
class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    // The rows assume the range 10 to 1000 that typedSpinValue uses. The step of 10 binds only the
    // arrows, not what is typed, so 123 stays 123, while 5 becomes 10 and 5000 becomes 1000.
    void typedSpinValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::newRow("a number in range stays") << QStringLiteral("250") << 250;
        QTest::newRow("a number that is no multiple of the step stays") << QStringLiteral("123") << 123;
        QTest::newRow("too small moves to the lower bound") << QStringLiteral("5") << 10;
        QTest::newRow("too large moves to the upper bound") << QStringLiteral("5000") << 1000;
        QTest::newRow("a negative number moves to the lower bound") << QStringLiteral("-40") << 10;
        QTest::newRow("an empty text counts as the lower bound") << QString() << 10;
        QTest::newRow("a lone sign counts as the lower bound") << QStringLiteral("-") << 10;
    }

    // Checks each row twice against the same value: first the plain function, then a real box that
    // has to reach the same result when it loses the focus.
    void typedSpinValue()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        QCOMPARE(spinValueFromText(typed, 10, 1000), value);

        // Typed into a box, the value holds once the box loses the focus.
        QWidget window;
        // The arguments are lower bound, upper bound, step and start value. The start value 100 is
        // the expected result of no row, so a box that ignored the typing would be noticed.
        auto* spin = new SpinEdit(10, 1000, 10, 100, &window);
        // A second control that can take the focus. Without it the spin box would have nowhere to
        // lose the focus to, and the typed text would not be settled.
        auto* other = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(spin);
        layout->addWidget(other);
        window.show();
        // Keyboard focus exists only in an active window. In an inactive one the setFocus calls
        // below would cause no change of focus, and the box would never be left.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        spin->setFocus();
        spin->selectAll();
        // Typing would replace the selected text by itself, but the empty row types nothing.
        // Backspace is what clears the start value there, so that the box is really left empty.
        QTest::keyClick(spin, Qt::Key_Backspace);
        QTest::keyClicks(spin, typed);
        other->setFocus();
        QCOMPARE(spin->value(), value);
        // The text is compared too, because a box could hold the corrected number and still show
        // what was typed, such as 5000 for a value of 1000.
        QCOMPARE(spin->text(), QString::number(value));
    }

    void spinBoxLooksAndSteps()
    {
        SpinEdit spin(10, 1000, 10, 100);
        QVERIFY(spin.alignment() & Qt::AlignRight);
        spin.stepUp();
        QCOMPARE(spin.value(), 110);
        // From 995 a full step would give 1005, above the upper bound. The step has to end at 1000
        // instead of being refused or wrapping round.
        spin.setValue(995);
        spin.stepUp();
        QCOMPARE(spin.value(), 1000);
    }

    void spinBoxRefusesLetters()
    {
        SpinEdit spin(1, 24, 1, 1);
        QTest::keyClicks(&spin, QStringLiteral("x"));
        QCOMPARE(spin.text(), QStringLiteral("1"));
    }

    // The input is a list of description and patterns in turn, separated by bars, with semicolons
    // between patterns. The expected form joins the entries with two semicolons, puts the patterns
    // in brackets with blanks between them, and turns *.* into *, which as a wildcard also matches
    // names without a dot.
    void fileFilter_data()
    {
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<QString>("filter");
        QTest::newRow("the output file's filter")
            << QStringLiteral("HTML-files (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*")
            << QStringLiteral("HTML-files (*.htm *.html);;All Files (*)");
        QTest::newRow("the pattern's filter")
            << QStringLiteral("Images (*.jpg;*.jpeg;*.gif;*.png)|*.jpg;*.jpeg;*.gif;*.png|All Files (*.*)|*.*")
            << QStringLiteral("Images (*.jpg *.jpeg *.gif *.png);;All Files (*)");
        // Here the description has no brackets, so the patterns are appended to it. In the rows
        // above they already stand in the description and must not appear twice.
        QTest::newRow("a description without patterns of its own gets them")
            << QStringLiteral("Pages|*.htm") << QStringLiteral("Pages (*.htm)");
    }

    void fileFilter()
    {
        QFETCH(QString, pairs);
        QFETCH(QString, filter);
        QCOMPARE(qtFileFilter(pairs), filter);
    }

    void fileNameQuotes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a name without a blank is shown as it is")
            << QStringLiteral("images.html") << QStringLiteral("images.html");
        QTest::newRow("a name with a blank is shown in quotes")
            << QStringLiteral("/home/ann/my pics/a b.html") << QStringLiteral("\"/home/ann/my pics/a b.html\"");
        // Quotes depend on a blank in the name. An empty name has none, so the field has to stay
        // empty instead of showing a bare pair of quotes.
        QTest::newRow("an empty name stays empty") << QString() << QString();
    }

    // Checks both directions: setFileName adds quotes to the shown text where they are needed, and
    // fileName gives the name back without them. Callers therefore never have to strip quotes
    // themselves.
    void fileNameQuotes()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        FileNameEdit edit(
            dialogs::FileDialogKind::Save, QStringLiteral("Name of HTML-file"), QStringLiteral("All|*.*"), 21);
        edit.setFileName(name);
        QCOMPARE(edit.text(), shown);
        QCOMPARE(edit.fileName(), name);
    }

    void typedNameWithBlankGetsQuotesOnLeaving()
    {
        FileNameEdit edit(
            dialogs::FileDialogKind::Save, QStringLiteral("Name of HTML-file"), QStringLiteral("All|*.*"), 21);
        // setText puts the raw text into the field as typing would, without the quoting that
        // setFileName does. Only the end of the editing may add the quotes.
        edit.setText(QStringLiteral("my gallery.html"));
        // Emitting the signal by hand takes the place of leaving the field, so this test needs
        // neither a window nor a change of focus.
        emit edit.editingFinished();
        QCOMPARE(edit.text(), QStringLiteral("\"my gallery.html\""));
        QCOMPARE(edit.fileName(), QStringLiteral("my gallery.html"));
    }

    void browseButtonAsksTheDesktop_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a confirmed file replaces the text by its full path")
            << QStringLiteral("/srv/web/album one/index.html") << QStringLiteral("\"/srv/web/album one/index.html\"");
        // An empty name as the chosen file stands for a cancelled dialog.
        QTest::newRow("a cancelled dialog leaves the text") << QString() << QStringLiteral("images.html");
    }

    void browseButtonAsksTheDesktop()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, shown);
        // The fake takes the place of the desktop's dialogs: it answers with the name prepared
        // here and records the request. It has to be set up before the click, and no dialog waits
        // for a user.
        test::FakeDesktop desktop;
        desktop.setNextChosenFile(chosen);
        FileNameEdit edit(dialogs::FileDialogKind::Save, QStringLiteral("Name of HTML-file"),
            QStringLiteral("HTML-files (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*"), 21);
        // The cancelled row expects exactly this text to be left, so it has to be set before the
        // dialog is asked for.
        edit.setFileName(QStringLiteral("images.html"));
        QTest::mouseClick(edit.browseButton(), Qt::LeftButton);
        QCOMPARE(desktop.fileRequests().size(), 1);
        QCOMPARE(desktop.fileRequests()[0].Kind, dialogs::FileDialogKind::Save);
        QCOMPARE(desktop.fileRequests()[0].Title, QStringLiteral("Name of HTML-file"));
        // The field was built with the bar-separated filter, but the request has to carry the form
        // that qtFileFilter produces.
        QCOMPARE(desktop.fileRequests()[0].Filter, QStringLiteral("HTML-files (*.htm *.html);;All Files (*)"));
        QCOMPARE(edit.text(), shown);

        // The keyboard opens the same dialog.
        QTest::keyClick(&edit, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(desktop.fileRequests().size(), 2);
    }

    // Of the eleven volumes four remain. The proc, sysfs, tmpfs and squashfs entries are dropped,
    // /mnt/locked fails the canBrowse test, and the second /home is merged with the first. The
    // card below /run/media stays although /run/user/1000 goes. The result is ordered by path, not
    // by mount order: /home comes before the USB stick listed ahead of it.
    void browsableRoots()
    {
        const QList<MountedVolume> volumes = {
            { QStringLiteral("/"), "ext4" },
            { QStringLiteral("/proc"), "proc" },
            { QStringLiteral("/sys"), "sysfs" },
            { QStringLiteral("/dev/shm"), "tmpfs" },
            { QStringLiteral("/run/user/1000"), "tmpfs" },
            { QStringLiteral("/media/ann/USB"), "vfat" },
            { QStringLiteral("/home"), "ext4" },
            { QStringLiteral("/snap/core/1"), "squashfs" },
            { QStringLiteral("/run/media/ann/CARD"), "exfat" },
            { QStringLiteral("/mnt/locked"), "ext4" },
            { QStringLiteral("/home"), "ext4" },
        };
        const auto canBrowse = [](const QString& root) { return root != QLatin1String("/mnt/locked"); };
        // The full qualification is needed because this slot has the same name as the function
        // under test and would hide it. The same holds for driveBoxEntries and runSummaryText
        // below.
        QCOMPARE(lumigal::app::browsableRoots(volumes, canBrowse),
            QStringList({ QStringLiteral("/"), QStringLiteral("/home"), QStringLiteral("/media/ann/USB"),
                QStringLiteral("/run/media/ann/CARD") }));
    }

    // The expected order is places first, in the order given, then those roots that are not
    // already listed as a place.
    void driveBoxEntries_data()
    {
        QTest::addColumn<QStringList>("places");
        QTest::addColumn<QStringList>("entries");
        const QString home = QStringLiteral("/home/ann");
        const QString pictures = QStringLiteral("/home/ann/Pictures");
        const QStringList roots { QStringLiteral("/"), QStringLiteral("/media/usb") };
        QTest::newRow("home and pictures come above the roots")
            << QStringList { home, pictures } << QStringList { home, pictures } + roots;
        // The two paths differ only by the closing slash. They have to count as the same folder,
        // and the entry is shown without the slash.
        QTest::newRow("a pictures folder that is the home folder is listed once")
            << QStringList { home, home + QStringLiteral("/") } << QStringList { home } + roots;
        QTest::newRow("a place that cannot be browsed is left out")
            << QStringList { home, QStringLiteral("/home/ann/Locked") } << QStringList { home } + roots;
        QTest::newRow("no pictures folder at all") << QStringList { home, QString() } << QStringList { home } + roots;
        // /media/usb is both a place and a root. It keeps its position at the top and is dropped
        // from the roots, which leaves only / below it.
        QTest::newRow("a place that is a mounted medium stays among the places")
            << QStringList { QStringLiteral("/media/usb") }
            << QStringList { QStringLiteral("/media/usb"), QStringLiteral("/") };
    }

    void driveBoxEntries()
    {
        QFETCH(QStringList, places);
        QFETCH(QStringList, entries);
        const auto canBrowse = [](const QString& dir) { return dir != QLatin1String("/home/ann/Locked"); };
        QCOMPARE(
            lumigal::app::driveBoxEntries(places, { QStringLiteral("/"), QStringLiteral("/media/usb") }, canBrowse),
            entries);
    }

    // The rows cover a comment line ahead of the entry, $HOME inside the quotes and a path that
    // does not use it.
    void picturesFolderComesFromTheUserDirsFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("folder");
        QTest::newRow("a folder below the home folder")
            << QByteArray("# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n")
            << QDir::homePath() + QStringLiteral("/Bilder");
        QTest::newRow("an absolute folder")
            << QByteArray("XDG_PICTURES_DIR=\"/srv/photos\"\n") << QStringLiteral("/srv/photos");
        // The closing slash has to go, so that the result equals the home path. As a place in the
        // drive box, this folder then falls together with the home entry.
        QTest::newRow("the home folder, which switches the folder off")
            << QByteArray("XDG_PICTURES_DIR=\"$HOME/\"\n") << QDir::homePath();
    }

    void picturesFolderComesFromTheUserDirsFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, folder);
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        test::writeFile(config + QStringLiteral("/user-dirs.dirs"), file);
        const QString found = lumigal::app::picturesFolder();
        // The file is removed before the comparison, because a failing QCOMPARE leaves the slot at
        // once. A file left behind would still name a pictures folder for whatever runs next.
        QFile::remove(config + QStringLiteral("/user-dirs.dirs"));
        QCOMPARE(found, folder);
    }

    void runSummaryText_data()
    {
        QTest::addColumn<qint64>("images");
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("text");
        QTest::newRow("one image on one page") << qint64(1) << QStringList { "/p/images.html" } << false
                                               << QStringLiteral("Wrote 1 page with 1 image: /p/images.html");
        // The error text counts the finished pages and names the first one, but says nothing of
        // the 9 images. The first row shows the singular forms, 1 page and 1 image.
        QTest::newRow("a failure after two pages names the first")
            << qint64(9) << QStringList { "/p/images.html", "/p/images_1.html" } << true
            << QStringLiteral("The run stopped with an error after 2 complete pages, the first /p/images.html");
    }

    void runSummaryText()
    {
        QFETCH(qint64, images);
        QFETCH(QStringList, pages);
        QFETCH(bool, failed);
        QFETCH(QString, text);
        // The fields are given by position: directory, number of images, pages written, and
        // whether the run failed.
        QCOMPARE(lumigal::app::runSummaryText({ QStringLiteral("/p"), images, pages, failed }), text);
    }

    void rootOfDirectory_data()
    {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("root");
        QTest::newRow("a directory on the root file system") << QStringLiteral("/usr/share") << QStringLiteral("/");
        QTest::newRow("a directory on a mounted medium")
            << QStringLiteral("/media/usb/pics") << QStringLiteral("/media/usb");
        QTest::newRow("the medium's root itself") << QStringLiteral("/media/usb") << QStringLiteral("/media/usb");
        // As plain text /media/usb2 begins with /media/usb, but a root only holds a path that
        // equals it or goes on with a slash. This directory therefore belongs to /.
        QTest::newRow("a name that only begins like the medium")
            << QStringLiteral("/media/usb2") << QStringLiteral("/");
    }

    void rootOfDirectory()
    {
        QFETCH(QString, dir);
        QFETCH(QString, root);
        QCOMPARE(rootOf(dir, { QStringLiteral("/"), QStringLiteral("/media/usb") }), root);
    }

    void placement_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("topLeft");
        // The window is 481 by 459. Across, (640 - 481) / 2 is 79 in whole numbers. Down, centring
        // would give 10, but on this screen the window has to sit at 0.
        QTest::newRow("a 640 pixel screen puts the window at the top, centred across")
            << QRect(0, 0, 640, 480) << QPoint((640 - 481) / 2, 0);
        // Both directions are centred here, with halves rounded down: 319 / 2 is 159 and 141 / 2
        // is 70.
        QTest::newRow("an 800 pixel screen puts it in the middle")
            << QRect(0, 0, 800, 600) << QPoint((800 - 481) / 2, (600 - 459) / 2);
        // The screen's own left edge is added to the offset of 79, which gives 1999. Without it
        // the window would land on the first screen.
        QTest::newRow("a second screen to the right counts from its own edge")
            << QRect(1920, 0, 640, 480) << QPoint(1920 + (640 - 481) / 2, 0);
    }

    void placement()
    {
        QFETCH(QRect, screen);
        QFETCH(QPoint, topLeft);
        // The same rectangle serves as the whole screen and as its available area, so no panel or
        // dock takes space away in these rows.
        QCOMPARE(windowPlacement(screen, screen, QSize(481, 459)), topLeft);
    }

    void exceptionInEventReachesTheErrorBox()
    {
        test::FakeDesktop desktop;
        FailingObject failing;
        QEvent event(QEvent::User);
        // sendEvent calls the handler directly, so the box is already recorded when it returns.
        // The exception must not come out of this call: it would end the test before the checks.
        QCoreApplication::sendEvent(&failing, &event);
        QCOMPARE(desktop.boxes().size(), 1);
        QCOMPARE(desktop.boxes()[0].Kind, QStringLiteral("error"));
        QCOMPARE(desktop.boxes()[0].Title, QStringLiteral("Lumigal -> HTML-File 1.5 free"));
        QCOMPARE(desktop.boxes()[0].Text, QStringLiteral("Cannot create \"/pics/images.html\": Permission denied"));
    }

    void boxTextBreaksLinesAtCarriageReturns()
    {
        QCOMPARE(dialogs::boxText(QStringLiteral("In this directory\rno images exists")),
            QStringLiteral("In this directory\nno images exists"));
        // A carriage return with a line feed is one line end. Replacing the two characters
        // separately would leave an empty line between a and b.
        QCOMPARE(dialogs::boxText(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
    }

    void progressCountsImagesWritten()
    {
        QWidget owner;
        RunProgress progress(&owner, 0);
        progress.start();
        // The first number is the images written so far, the second the total. The total becomes
        // the maximum of the bar, and both go into the label.
        progress.imageWritten(3, 40);
        QVERIFY(progress.isVisible());
        QCOMPARE(progress.isModal(), true);
        QCOMPARE(progress.maximum(), 40);
        QCOMPARE(progress.labelText(), QStringLiteral("Images written: 3 of 40"));
        // Reaching the total must leave the value at 40 instead of resetting it. Whether the
        // dialog is hidden is checked only after finish().
        progress.imageWritten(40, 40);
        QCOMPARE(progress.value(), 40);
        progress.finish();
        QVERIFY(!progress.isVisible());
    }

    void bindingShowsAndTakesBackItsMember()
    {
        using O = GalleryOptions;
        QCheckBox thumbnails;
        SpinEdit size(ThumbnailSizeRange.Min, ThumbnailSizeRange.Max, 10, ThumbnailSizeRange.Min);
        QCheckBox modern;
        // One table serves both directions: applyOptions copies options into the controls, and
        // readOptions copies them back. An option is reached through two member pointers, first
        // the group, then the field in it. The choice maps an unchecked box to ClassicStyle and a
        // checked one to ModernStyle.
        const std::vector<OptionBinding> table { bindOption(&thumbnails, &O::Thumbnails, &ThumbnailOptions::Create),
            bindOption(&size, &O::Thumbnails, &ThumbnailOptions::Size),
            bindChoice(&modern, &O::Style, ClassicStyle, ModernStyle) };
        GalleryOptions shown;
        shown.Thumbnails.Create = true;
        shown.Thumbnails.Size = 320;
        shown.Style = ModernStyle;
        applyOptions(table, shown);
        QVERIFY(thumbnails.isChecked());
        QCOMPARE(size.value(), 320);
        QVERIFY(modern.isChecked());

        thumbnails.setChecked(false);
        modern.setChecked(false);
        // Starting from a copy of the shown options makes the check strict: Create is still true
        // and the style still modern here, so readOptions has to overwrite both to pass.
        GalleryOptions read = shown;
        readOptions(table, read);
        QCOMPARE(read.Thumbnails.Create, false);
        QCOMPARE(read.Thumbnails.Size, 320);
        QCOMPARE(read.Style, ClassicStyle);
    }

    // The refusal has to come when the binding is made, before any options are applied or read.
    // Another type of exception is not caught here and would not count as a refusal.
    void bindingToAMemberThatNoOptionStoresStops()
    {
        QCheckBox box;
        bool refused = false;
        try {
            bindOption(&box, &GalleryOptions::TitleFont, &FontSpec::Bold); // the title font keeps no style
        } catch (const std::logic_error&) {
            refused = true;
        }
        QVERIFY(refused);
    }
};

LUMIGAL_APP_TEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
