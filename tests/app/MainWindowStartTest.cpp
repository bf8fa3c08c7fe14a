// SPDX-License-Identifier: MIT
// The main window from start to close: controls, start values, settings, enabling rules,
// keyboard order, and a screenshot of the layout.
#include "AppTestSupport.h"

#include "app/ColorPanel.h"
#include "app/DirectoryListBox.h"
#include "app/FileNameEdit.h"
#include "app/MainWindow.h"
#include "app/SpinEdit.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace lumigal;
using namespace lumigal::app;
using lumigal::app::test::control;

namespace {

/// The controls whose enabled state the rules decide.
const char* const RuledControls[] = {
    "rxSpin_width",
    "RxSpin_height",
    "RxSpin_ImagesPerFile",
    "Check_PrevText",
    "Check_NextText",
    "Edit_prevText",
    "Edit_nextText",
    "Edit_pagecaption",
    "Button_Font_anpassen1",
    "Button_Font_anpassen2",
    "Button_Font_anpassen3",
    "spin_thumbnailSize",
};

// The result follows the order of RuledControls, not the order in which boxes were ticked, so an
// expected list must name its controls in table order: "rxSpin_width" comes before
// "Edit_pagecaption", the font buttons after it. A name without a widget is left out just like a
// disabled one.
QStringList enabledRuledControls(const MainWindow& form)
{
    QStringList enabled;
    for (const char* name : RuledControls) {
        // The lookup asks for QWidget so that one loop can find spin boxes, check boxes, line
        // edits and buttons alike.
        const auto* widget = form.findChild<QWidget*>(QLatin1String(name));
        // isEnabled() gives the effective state: a control inside a disabled parent counts as
        // disabled, while one in a hidden window can still count as enabled.
        if (widget && widget->isEnabled())
            enabled << QLatin1String(name);
    }
    return enabled;
}

// Sends a real mouse click instead of calling setChecked(), so a disabled box ignores it as it
// would for a user. A second click on the same box takes the tick away again.
void clickBox(MainWindow& form, const QString& name)
{
    auto* box = form.findChild<QCheckBox*>(name);
    // A failed check returns from this helper only. The test is marked as failed, but its caller
    // carries on with the next statement.
    QVERIFY2(box, qPrintable(name));
    // A check box reacts to clicks on its indicator and text, not on empty space to their right.
    // Aiming 6 pixels from the left edge hits the indicator even where the box is much wider than
    // its text; a click at the centre could miss.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

/// Shows the window at its start with a few folders in its list and saves a picture of it
/// to the screenshot folder, for anyone to look at the layout.
void writeScreenshot(MainWindow& form, const QString& startDir)
{
    // The window already exists at this point, so its list was filled before these folders were
    // made; the refresh below brings them in.
    for (const char* sub : { "Holiday 2023", "Family", "Scans" })
        QDir(startDir).mkpath(QLatin1String(sub));
    control<DirectoryListBox>(form, "DirectoryListBox1")->refresh();
    form.show();
    // Waiting runs the event loop until the window is exposed, so pending layout and paint work is
    // done before the picture is taken.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // QPixmap::save() creates no folders and would just return false, so the folder has to exist
    // first.
    QDir().mkpath(QStringLiteral(LUMIGAL_SCREENSHOT_DIR));
    // The macro must expand to a string literal, as it is joined with the file name at compile
    // time. The suffix also selects the image format.
    const QString path = QStringLiteral(LUMIGAL_SCREENSHOT_DIR "/mainform.png");
    QVERIFY2(form.grab().save(path), qPrintable(path));
}

} // namespace

// Each test builds its own fake desktop, scratch folder and window, in that order. They are
// destroyed in reverse, so the window goes first, while the folder it works in and the desktop
// that records its message boxes still exist. A slot ending in _data supplies the rows for the
// slot of the same name.
class MainWindowStartTest : public QObject {
    Q_OBJECT
private slots:
    void windowFrame()
    {
        test::FakeDesktop desktop;
        test::WindowScratch place;
        const QString startDir = place.enter(QStringLiteral("start"));
        MainWindow form(place.settings());
        QCOMPARE(form.windowTitle(), QStringLiteral("Lumigal -> HTML-File 1.5 free"));
        QCOMPARE(form.size(), QSize(472, 515));
        // Equal minimum and maximum sizes mean that the user cannot resize the window, which is
        // why the fixed positions below can be compared exactly.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QCOMPARE(form.font().pointSize(), 8);
        QCOMPARE(control<QGroupBox>(form, "GroupBox6")->geometry(), QRect(6, 100, 262, 265));
        QCOMPARE(control<QGroupBox>(form, "Optionen")->geometry(), QRect(270, 4, 196, 421));
        QCOMPARE(control<QPushButton>(form, "b_info")->geometry(), QRect(8, 398, 120, 25));
        QCOMPARE(control<QGroupBox>(form, "GroupBox_morethanoneside")->geometry(), QRect(5, 310, 186, 105));
        // QRect::right() is left + width - 1, so 1 is added to get the edge itself: a label
        // starting at 70 and 14 wide has right() 83 and ends at 84. Together with the right
        // alignment, this pins where the text ends, whatever its length.
        QCOMPARE(control<QLabel>(form, "Label2")->geometry().right() + 1, 84);
        QVERIFY(control<QLabel>(form, "Label2")->alignment() & Qt::AlignRight);
        QCOMPARE(control<QCheckBox>(form, "Check_PrevText")->text(), QStringLiteral("Turn over \"<<--\""));

        // Comes last because it adds folders to the start directory and shows the window.
        writeScreenshot(form, startDir);
    }

    void startWithoutSettingsFile()
    {
        test::FakeDesktop desktop;
        test::WindowScratch place;
        const QString startDir = place.enter(QStringLiteral("start"));
        MainWindow form(place.settings());

        // Default-constructed options are the reference for a first start. Only LastDir depends on
        // the run, so it is the one value filled in here.
        GalleryOptions expected; // a first start's values
        expected.LastDir = startDir.toStdString();
        QCOMPARE(form.collectOptions(), expected);
        QCOMPARE(form.history().entries(), DirHistory {});
        QCOMPARE(control<QLineEdit>(form, "Edit_pagecaption")->text(), QStringLiteral("Images:"));
        QVERIFY(control<QCheckBox>(form, "Check216")->isChecked());
        QCOMPARE(control<FileNameEdit>(form, "FilenameEdit1")->text(), QStringLiteral("images.html"));
        QCOMPARE(control<QLabel>(form, "Label2")->text(), QStringLiteral("0"));
        QCOMPARE(test::currentDir(), startDir);
        QCOMPARE(enabledRuledControls(form), QStringList { QStringLiteral("Edit_pagecaption") });
        // A missing settings file is a normal first start and must not be reported, unlike one
        // that exists but cannot be read.
        QVERIFY(desktop.boxes().isEmpty());
    }

    void startWithSettingsFile()
    {
        test::FakeDesktop desktop;
        test::WindowScratch place;
        place.enter(QStringLiteral("start"));
        const QString imageDir = place.makeDir(QStringLiteral("images"));
        // The file must be written before the window is constructed, since the constructor loads
        // it. Amount and Column lie above what their spin boxes show later, and PageCaption is
        // present but empty. The key "OuputFile" is spelled the way the window also writes it on
        // closing.
        test::writeFile(place.settings(),
            "[Main]\r\nLastDir=" + imageDir.toUtf8() + "\r\nOuputFile=" + imageDir.toUtf8()
                + "/gallery.html\r\n"
                  "[Pictures]\r\nUseWidth=1\r\nPixelWidth=250\r\nUseAmount=0\r\nAmount=300\r\n"
                  "[Pages]\r\nUsePreviousText=1\r\n"
                  "[Misc]\r\nColumn=30\r\nPageCaption=\r\n"
                  "[DirHistory]\r\n2=/somewhere\r\n");
        MainWindow form(place.settings());

        QCOMPARE(control<DirectoryListBox>(form, "DirectoryListBox1")->directory(), imageDir);
        // Loading moves the current directory of the process too, not just the selection in the
        // list.
        QCOMPARE(test::currentDir(), imageDir);
        // The file holds a full path; fileName() gives its last part.
        QCOMPARE(control<FileNameEdit>(form, "FilenameEdit1")->fileName(), QStringLiteral("gallery.html"));
        QVERIFY(control<QCheckBox>(form, "check_width")->isChecked());
        QCOMPARE(control<SpinEdit>(form, "rxSpin_width")->value(), 250);
        // The stored 300 comes out as 255, and the column count of 30 below as 24: values that are
        // too large are brought down to a limit, not replaced by the start value.
        QCOMPARE(control<SpinEdit>(form, "RxSpin_ImagesPerFile")->value(), 255);
        QCOMPARE(control<SpinEdit>(form, "sp_spalten")->value(), 24);
        // A key with an empty value stays empty. "Images:" appears when there is no settings file,
        // so empty and absent must be kept apart.
        QCOMPARE(control<QLineEdit>(form, "Edit_pagecaption")->text(), QString());
        // Keys in the file count from 1, the entries from 0, so "2=" lands in entries()[1].
        QCOMPARE(form.history().entries()[1], std::string("/somewhere"));
        // "Turn over" is ticked but, without "Images per page", neither it nor its text is enabled.
        QVERIFY(control<QCheckBox>(form, "Check_PrevText")->isChecked());
        QVERIFY(!control<QCheckBox>(form, "Check_PrevText")->isEnabled());
        QVERIFY(!control<QLineEdit>(form, "Edit_prevText")->isEnabled());
        QCOMPARE(enabledRuledControls(form),
            QStringList({ QStringLiteral("rxSpin_width"), QStringLiteral("Edit_pagecaption") }));
    }

    void modernPageBoxShowsAndStoresThePageStyle()
    {
        test::FakeDesktop desktop;
        test::WindowScratch place;
        place.enter(QStringLiteral("start"));
        test::writeFile(place.settings(), "[Web]\r\nStyle=1\r\n");
        MainWindow form(place.settings());
        auto* box = control<QCheckBox>(form, "check_modern");
        QVERIFY(box->isChecked());
        QCOMPARE(form.collectOptions().Style, lumigal::ModernStyle);
        // No click is needed here: the options are collected from the current state of the box,
        // and the window is never shown.
        box->setChecked(false);
        QCOMPARE(form.collectOptions().Style, lumigal::ClassicStyle);
        // Below the established controls, none of which it overlaps.
        QCOMPARE(box->geometry().top(), 475);
        QVERIFY(box->geometry().bottom() < form.height());
    }

    void laterFormatBoxesShowAndStoreTheirFlags()
    {
        test::FakeDesktop desktop;
        test::WindowScratch place;
        place.enter(QStringLiteral("start"));
        // Only one of the three flags is stored; the other two must come out as off.
        test::writeFile(place.settings(), "[Formats]\r\nHEIC=1\r\n");
        MainWindow form(place.settings());
        auto* webp = control<QCheckBox>(form, "cb_webp");
        auto* heic = control<QCheckBox>(form, "cb_heic");
        auto* avif = control<QCheckBox>(form, "cb_avif");
        QCOMPARE(webp->text(), QStringLiteral("*.WEBP"));
        QCOMPARE(heic->text(), QStringLiteral("*.HEIC"));
        QCOMPARE(avif->text(), QStringLiteral("*.AVIF"));
        QVERIFY(!webp->isChecked() && heic->isChecked() && !avif->isChecked());
        GalleryOptions options = form.collectOptions();
        QVERIFY(!options.WEBP && options.HEIC && !options.AVIF);

        webp->setChecked(true);
        heic->setChecked(false);
        options = form.collectOptions();
        QVERIFY(options.WEBP && !options.HEIC && !options.AVIF);
        // Collects the settings with WEBP on and HEIC off, as just set in the boxes, then changes
        // AVIF alone. After applying them, the first two must be unchanged, which shows that the
        // way out and the way back use the same boxes.
        StoredSettings settings = form.collectSettings();
        settings.Options.AVIF = true;
        form.applySettings(settings);
        QVERIFY(webp->isChecked() && !heic->isChecked() && avif->isChecked());

        // In the web options dialog, one row each in the order of the format table, outside the
        // "Fileextensions" group.
        const auto* dialog = control<QDialog>(form, "WebOptionsDialog");
        // parentWidget() is the direct parent, so this also rules out a group box between the
        // dialog and the check box.
        QCOMPARE(webp->parentWidget(), static_cast<const QWidget*>(dialog));
        QCOMPARE(heic->parentWidget(), static_cast<const QWidget*>(dialog));
        QCOMPARE(avif->parentWidget(), static_cast<const QWidget*>(dialog));
        // Comparing bottom with top proves both the order and that the rows do not overlap.
        QVERIFY(webp->geometry().bottom() < heic->geometry().top());
        QVERIFY(heic->geometry().bottom() < avif->geometry().top());
        // The established boxes stay where they were, in their group.
        QCOMPARE(control<QCheckBox>(form, "cb_jpg")->geometry().topLeft(), QPoint(4, 16));
        QCOMPARE(control<QCheckBox>(form, "cb_png")->geometry().topLeft(), QPoint(4, 64));
        QCOMPARE(control<QCheckBox>(form, "cb_png")->parentWidget(), control<QGroupBox>(form, "GroupBox1"));
        QCOMPARE(control<QCheckBox>(form, "cb_gif")->text(), QStringLiteral("*.GIF"));
    }

    // A stored directory that no longer exists is passed over silently: the list stays where the
    // program was started and no message box appears.
    void startWithVanishedDirectoryStaysInStartDirectory()
    {
        test::FakeDesktop desktop;
        test::WindowScratch place;
        const QString startDir = place.enter(QStringLiteral("start"));
        test::writeFile(place.settings(), "[Main]\r\nLastDir=/no/such/dir\r\n");
        MainWindow form(place.settings());
        QCOMPARE(control<DirectoryListBox>(form, "DirectoryListBox1")->directory(), startDir);
        QVERIFY(desktop.boxes().isEmpty());
    }

    void unreadableSettingsFileIsReportedAndTheStartValuesShow()
    {
        test::FakeDesktop desktop;
        test::WindowScratch place;
        const QString startDir = place.enter(QStringLiteral("start"));
        QDir().mkpath(place.settings()); // a folder where the file should be: it exists but cannot be read
        MainWindow form(place.settings());
        // The size is checked first because a failed comparison leaves the test, so the indexing
        // below never meets an empty list.
        QCOMPARE(desktop.boxes().size(), 1);
        QCOMPARE(desktop.boxes()[0].Kind, QStringLiteral("error"));
        QCOMPARE(desktop.boxes()[0].Title, QStringLiteral("Lumigal -> HTML-File 1.5 free"));
        // Looks for the path alone, so the wording of the message may change as long as it names
        // the file.
        QVERIFY2(desktop.boxes()[0].Text.contains(place.settings()), qPrintable(desktop.boxes()[0].Text));
        GalleryOptions expected;
        expected.LastDir = startDir.toStdString();
        QCOMPARE(form.collectOptions(), expected);
    }

    // Every row gets a fresh window. Its clicks are made from left to right, so a name listed
    // twice is ticked and then unticked; the enabled names follow the order of RuledControls.
    void enablingRules_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("enabled");
        const QString caption = QStringLiteral("Edit_pagecaption");

        QTest::newRow("after loading only the caption text is enabled") << QStringList {} << QStringList { caption };
        QTest::newRow("ticking Adjust width enables its number")
            << QStringList { QStringLiteral("check_width") } << QStringList { QStringLiteral("rxSpin_width"), caption };
        QTest::newRow("ticking Adjust height enables its number")
            << QStringList { QStringLiteral("check_height") }
            << QStringList { QStringLiteral("RxSpin_height"), caption };
        QTest::newRow("ticking Images per page enables the amount and both Turn over boxes, not their texts")
            << QStringList { QStringLiteral("check_ImagesPerFile") }
            << QStringList { QStringLiteral("RxSpin_ImagesPerFile"), QStringLiteral("Check_PrevText"),
                   QStringLiteral("Check_NextText"), caption };
        // The order of the clicks matters: "Check_PrevText" is disabled until
        // "check_ImagesPerFile" is ticked and would ignore an earlier click.
        QTest::newRow("then ticking Turn over <<-- enables the previous page text")
            << QStringList { QStringLiteral("check_ImagesPerFile"), QStringLiteral("Check_PrevText") }
            << QStringList { QStringLiteral("RxSpin_ImagesPerFile"), QStringLiteral("Check_PrevText"),
                   QStringLiteral("Check_NextText"), QStringLiteral("Edit_prevText"), caption };
        // Both Turn over boxes are still ticked at the end, yet their texts are disabled: a text
        // needs its own box and Images per page together.
        QTest::newRow("unticking Images per page disables the amount, both boxes and both texts")
            << QStringList { QStringLiteral("check_ImagesPerFile"), QStringLiteral("Check_PrevText"),
                   QStringLiteral("Check_NextText"), QStringLiteral("check_ImagesPerFile") }
            << QStringList { caption };
        // The caption box starts out ticked, so this single click unticks it and leaves no ruled
        // control enabled.
        QTest::newRow("unticking Caption disables the caption text")
            << QStringList { QStringLiteral("Cb_pageCaption") } << QStringList {};
        QTest::newRow("each Change font box enables its own Select button")
            << QStringList { QStringLiteral("Check_FontHard1"), QStringLiteral("Check_FontHard2"),
                   QStringLiteral("Check_FontHard3") }
            << QStringList { caption, QStringLiteral("Button_Font_anpassen1"), QStringLiteral("Button_Font_anpassen2"),
                   QStringLiteral("Button_Font_anpassen3") };
        QTest::newRow("ticking Create thumbnails enables the longest edge")
            << QStringList { QStringLiteral("check_thumbnails") }
            << QStringList { caption, QStringLiteral("spin_thumbnailSize") };
        // The longest edge is enabled when thumbnails are ticked and neither width nor height is.
        // Here the first click enables "spin_thumbnailSize" and the second disables it again while
        // enabling "rxSpin_width".
        QTest::newRow("then ticking Adjust width disables the longest edge, as the width decides the thumbnail")
            << QStringList { QStringLiteral("check_thumbnails"), QStringLiteral("check_width") }
            << QStringList { QStringLiteral("rxSpin_width"), caption };
        // The height is ticked before the thumbnails here, so ticking thumbnails must also look at
        // the size boxes instead of simply enabling the number.
        QTest::newRow("then ticking Adjust height alone disables the longest edge too")
            << QStringList { QStringLiteral("check_height"), QStringLiteral("check_thumbnails") }
            << QStringList { QStringLiteral("RxSpin_height"), caption };
        // Three clicks traced: thumbnails on enables the edge, width on disables it, width off
        // enables it again without another click on thumbnails.
        QTest::newRow("unticking Adjust width again gives the longest edge back") << QStringList {
            QStringLiteral("check_thumbnails"), QStringLiteral("check_width"), QStringLiteral("check_width")
        } << QStringList { caption, QStringLiteral("spin_thumbnailSize") };
        QTest::newRow("unticking a Change font box disables its button again")
            << QStringList { QStringLiteral("Check_FontHard1"), QStringLiteral("Check_FontHard1") }
            << QStringList { caption };
    }

    void enablingRules()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, enabled);
        test::FakeDesktop desktop;
        test::WindowScratch place;
        place.enter(QStringLiteral("start"));
        MainWindow form(place.settings());
        form.show();
        // The clicks are mouse events at positions inside the boxes, so the window has to be on
        // screen and laid out first.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (const QString& box : clicks)
            clickBox(form, box);
        QCOMPARE(enabledRuledControls(form), enabled);
    }

    // Disabling a box must not clear it: unticking Images per page leaves both Turn over ticks in
    // place, and they are collected as set although UseAmount is off. The user's choice is
    // therefore still there when the amount is ticked again.
    void disabledBoxesKeepTheirTicks()
    {
        test::FakeDesktop desktop;
        test::WindowScratch place;
        place.enter(QStringLiteral("start"));
        MainWindow form(place.settings());
        control<QCheckBox>(form, "check_ImagesPerFile")->setChecked(true);
        control<QCheckBox>(form, "Check_PrevText")->setChecked(true);
        control<QCheckBox>(form, "Check_NextText")->setChecked(true);
        control<QCheckBox>(form, "check_ImagesPerFile")->setChecked(false);
        QVERIFY(control<QCheckBox>(form, "Check_PrevText")->isChecked());
        QVERIFY(control<QCheckBox>(form, "Check_NextText")->isChecked());
        const GalleryOptions options = form.collectOptions();
        QVERIFY(options.UsePreviousText && options.UseNextText && !options.UseAmount);
    }

    void keyboardOrder()
    {
        test::FakeDesktop desktop;
        test::WindowScratch place;
        place.enter(QStringLiteral("start"));
        MainWindow form(place.settings());
        form.show();
        // Being exposed is not enough here: a widget gets the keyboard focus only in the active
        // window, and until then focusWidget() may be null, which the lines below dereference.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        control<QCheckBox>(form, "cb_jpg")->setFocus();
        QStringList visited { QApplication::focusWidget()->objectName() };
        // The loop normally ends when Tab comes back round to "cb_jpg", after 32 stops. The limit
        // of 60 ends it if the focus gets stuck or circles without that box; the list then has 61
        // names and the comparison fails.
        for (int i = 0; i < 60; ++i) {
            // The focus widget is fetched anew for each key, since every Tab must go to the
            // control the previous one reached.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == control<QCheckBox>(form, "cb_jpg"))
                break;
            visited << QApplication::focusWidget()->objectName();
        }
        // The disabled controls of a first start are left out.
        const QStringList expected = QStringLiteral(
            "cb_jpg cb_gif cb_png cb_jpeg FilenameEdit1 FilenameEdit2 b_datei_erstellen b_datei_anzeigen b_exit "
            "b_info DirectoryListBox1 DriveComboBox1 check_subdir sp_spalten CheckBox_center color_panel Check216 "
            "check_width check_height check_preview check_ImagesPerFile Check_FontHard2 check_hideimagename "
            "check_hideimagesize Check_FontHard1 Cb_pageCaption Edit_pagecaption Check_hidedir Check_FontHard3 "
            "check_thumbnails check_modern b_weboptions")
                                         .split(QLatin1Char(' '));
        QCOMPARE(visited, expected);
    }

    void closeStoresTheSettings_data()
    {
        QTest::addColumn<bool>("byExitButton");
        QTest::newRow("closing with the close box") << false;
        QTest::newRow("closing with Exit") << true;
    }

    // Both ways of closing must end alike: window hidden, no message box, settings written. The
    // Exit click returns no result, so success is read from the window's visibility.
    void closeStoresTheSettings()
    {
        QFETCH(bool, byExitButton);
        test::FakeDesktop desktop;
        test::WindowScratch place;
        const QString startDir = place.enter(QStringLiteral("start"));
        MainWindow form(place.settings());
        form.show();
        if (byExitButton)
            QTest::mouseClick(control<QPushButton>(form, "b_exit"), Qt::LeftButton);
        else
            QVERIFY(form.close());
        QVERIFY(!form.isVisible());
        QVERIFY(desktop.boxes().isEmpty());

        // contains() compares whole lines, so "1=" and "10=" match only empty history entries, and
        // "Backgroundpattern=" only an empty pattern. Empty values are written out, not left out.
        const QStringList lines = test::fileLines(place.settings());
        for (const QString& line :
            { QStringLiteral("[Main]"), QStringLiteral("OuputFile=images.html"), QStringLiteral("LastDir=") + startDir,
                QStringLiteral("Backgroundpattern="), QStringLiteral("PageCaption=Images:"),
                QStringLiteral("[DirHistory]"), QStringLiteral("1="), QStringLiteral("10=") })
            QVERIFY2(lines.contains(line), qPrintable(line));
        // Closing hides the window but does not destroy it, so its controls can still be collected
        // and compared with what is read back from the file.
        QCOMPARE(loadSettings(place.settings().toStdString(), "/"), form.collectSettings());
        QFile written(place.settings());
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The file is opened without text mode, so its line ends are compared byte for byte as
        // well.
        QCOMPARE(written.readAll().toStdString(), settingsFileText(form.collectSettings()));
    }

    void failedSaveKeepsTheWindowOpenUntilItWorks()
    {
        test::FakeDesktop desktop;
        test::WindowScratch place;
        place.enter(QStringLiteral("start"));
        // A plain file stands where the settings path needs a folder, so nothing can be created
        // beneath it and saving is bound to fail.
        const QString blocker = place.path(QStringLiteral("blocked"));
        test::writeFile(blocker, "a file where the settings folder should be");
        MainWindow form(blocker + QStringLiteral("/Lumigal.Ini"));
        form.show();

        // close() returns false when the window refuses to close, which keeps settings that could
        // not be stored from being lost.
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        // The list covers the whole life of the window, so a count of one also shows that the
        // start itself reported nothing.
        QCOMPARE(desktop.boxes().size(), 1);
        QCOMPARE(desktop.boxes()[0].Kind, QStringLiteral("error"));
        QCOMPARE(desktop.boxes()[0].Title, QStringLiteral("Lumigal -> HTML-File 1.5 free"));
        QVERIFY2(desktop.boxes()[0].Text.contains(QStringLiteral("Lumigal.Ini")), qPrintable(desktop.boxes()[0].Text));

        // With the blocking file gone, the same window can be closed: the second attempt creates
        // the missing folder and the file in it.
        QVERIFY(QFile::remove(blocker));
        QVERIFY(form.close());
        QVERIFY(QFile::exists(blocker + QStringLiteral("/Lumigal.Ini")));
        // Still the one box from the first attempt; the successful save adds none.
        QCOMPARE(desktop.boxes().size(), 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the .moc file generated from it has to be
// included after the class, as done below.
LUMIGAL_APP_TEST_MAIN(MainWindowStartTest)
#include "MainWindowStartTest.moc"
