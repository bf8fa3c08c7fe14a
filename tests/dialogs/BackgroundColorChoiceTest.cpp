// SPDX-License-Identifier: MIT
#include "ControlLookup.h"
#include "ModalDriver.h"

#include "dialogs/BackgroundColorChoice.h"
#include "dialogs/ColorConvert.h"
#include "dialogs/PalettePicture.h"
#include "dialogs/WebSafeDialog.h"
#include "dialogs/WebSafePalette.h"

#include <QColorDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <optional>

using namespace lumigal;
using namespace lumigal::dialogs;
using lumigal::app::test::control;

// The macro specialises a Qt template, so it has to stand outside every namespace, ahead of the
// unnamed one below.
Q_DECLARE_METATYPE(std::optional<lumigal::ColorValue>)

namespace {

// A fresh program: its own palette dialog and colour choice.
struct Program {
    // The order of the members matters: the dialog takes Window as its parent, and Choice is bound
    // to that dialog. Destruction runs backwards, so Choice goes before Window.
    QWidget Window;
    // A raw pointer without a delete here: a Qt parent deletes its children, so the dialog goes
    // with Window.
    WebSafeDialog* WebSafe = new WebSafeDialog(&Window);
    BackgroundColorChoice Choice { *WebSafe };
};

// The custom colours the standard dialog starts with, in red-green-blue order.
const QStringList TableColours = { "#ffffff", "#ffffff", "#ffffff", "#ffffff", "#135e35", "#c76338", "#0068db",
    "#00eaea", "#93b744", "#16ace4", "#876186", "#808000", "#00caca", "#009600", "#4b5e7a", "#89a2a3" };

// Qt keeps the custom colours in one table for the whole process, not in each dialog. The test
// handlers call this while the dialog is open, to see what the user would be offered. name() gives
// the "#rrggbb" form that TableColours uses.
QStringList offeredCustomColours()
{
    QStringList colours;
    for (int slot = 0; slot < QColorDialog::customCount(); ++slot)
        colours << QColorDialog::customColor(slot).name();
    return colours;
}

// The custom colours the standard dialog offers when the choice opens it next (then cancelled).
QStringList offeredOnNextOpening(BackgroundColorChoice& choice)
{
    QStringList offered;
    // The handler has to be set up before choose(), which shows the dialog modally and returns
    // only once it is closed.
    WhenModalShows<QColorDialog>([&](QColorDialog& dialog) {
        offered = offeredCustomColours();
        dialog.reject();
    });
    choice.choose(false);
    return offered;
}

// A block is six cells of 10 pixels and a line of one pixel, hence the step of 61. The 5 moves
// from a cell's corner to its middle: band 2, block 4, cell 1 gives x = 244 + 10 + 5 = 259 and y =
// 25. In the colours the tests expect, block sets red and cell sets blue, rising by 0x33 a step,
// while band sets green, falling from 0xFF.
QPoint cellCentre(int band, int block, int cell)
{
    return { 61 * block + 10 * cell + 5, 10 * band + 5 };
}

// The dialog shows the current pick as the text colour of Label1, so a test can read it before the
// dialog closes. The result is a ColorValue, with red in the lowest byte.
ColorValue sampleTextColour(const WebSafeDialog& dialog)
{
    return fromQColor(control<QLabel>(dialog, "Label1")->palette().color(QPalette::WindowText));
}

} // namespace

// Qt Test runs each private slot as a test, except initTestCase, which runs once before them, and
// the slots ending in _data, which supply the rows for the test of the same name. Tests build
// their own Program, so no pick or custom colour is meant to pass from one to the next.
class ColourChoiceTest : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at separate folders, so the settings file removed and looked
    // for in the last test is not the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void paletteOkWithoutAPickGivesBlack()
    {
        Program program;
        WhenModalShows<WebSafeDialog>(
            [](WebSafeDialog& dialog) { QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton); });
        // choose(true) opens the web-safe palette and choose(false) the standard colour dialog. An
        // empty optional stands for a cancelled dialog, so black here is a real answer.
        QCOMPARE(program.Choice.choose(true), std::optional<ColorValue>(Black));
    }

    void everyMouseButtonPicks_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("the left button picks") << Qt::LeftButton;
        QTest::newRow("the right button picks alike") << Qt::RightButton;
        QTest::newRow("the middle button picks alike") << Qt::MiddleButton;
    }
    void everyMouseButtonPicks()
    {
        QFETCH(Qt::MouseButton, button);
        Program program;
        const QPoint point = cellCentre(2, 4, 1); // red CC, green 99, blue 33
        WhenModalShows<WebSafeDialog>([&](WebSafeDialog& dialog) {
            QTest::mousePress(control<PalettePicture>(dialog, "Image1"), button, {}, point);
            QTest::mouseRelease(control<PalettePicture>(dialog, "Image1"), button, {}, point);
            // Checked while the dialog is still open: the sample must follow the pick at once,
            // before anything is confirmed. Red CC is the low byte, so the value reads 0x3399CC.
            QCOMPARE(sampleTextColour(dialog), ColorValue(0x3399CC));
            // Return has to confirm the dialog as the OK button does in the other tests.
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        QCOMPARE(program.Choice.choose(true), std::optional<ColorValue>(0x3399CC));
    }

    void aPickOnALineGivesBlack()
    {
        Program program;
        // White is picked first so that the black at the end can only come from the click on the
        // line, not from the colour a fresh dialog starts with. The cells of block 0 cover x from
        // 0 to 59 and block 1 starts at 61, so x = 60 lies on the line between them.
        WhenModalShows<WebSafeDialog>([](WebSafeDialog& dialog) {
            QTest::mouseClick(
                control<PalettePicture>(dialog, "Image1"), Qt::LeftButton, {}, cellCentre(0, 5, 5)); // white first
            QTest::mouseClick(
                control<PalettePicture>(dialog, "Image1"), Qt::LeftButton, {}, QPoint(60, 5)); // then the gap
            QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
        });
        QCOMPARE(program.Choice.choose(true), std::optional<ColorValue>(Black));
    }

    void leavingThePaletteChangesNothingButKeepsThePick_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("the Cancel button") << 0;
        QTest::newRow("the Esc key") << 1;
        QTest::newRow("the close box") << 2;
    }
    void leavingThePaletteChangesNothingButKeepsThePick()
    {
        QFETCH(int, way);
        Program program;
        WhenModalShows<WebSafeDialog>([way](WebSafeDialog& dialog) {
            // Band 5, block 5, cell 5 is full red and blue without green, 0xFF00FF, which cannot
            // be mistaken for the black of a fresh dialog.
            QTest::mouseClick(control<PalettePicture>(dialog, "Image1"), Qt::LeftButton, {}, cellCentre(5, 5, 5));
            if (way == 0)
                QTest::mouseClick(control<QPushButton>(dialog, "CancelBtn"), Qt::LeftButton);
            else if (way == 1)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
        });
        // However the dialog is left, the caller gets no colour, although the dialog itself keeps
        // the pick.
        QCOMPARE(program.Choice.choose(true), std::nullopt);

        // The next opening shows the cancelled pick, and OK hands it over.
        WhenModalShows<WebSafeDialog>([](WebSafeDialog& dialog) {
            QCOMPARE(sampleTextColour(dialog), ColorValue(0xFF00FF));
            QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
        });
        // Nothing was clicked in the picture this time, so the colour can only be the one picked
        // before the cancel. Both openings must use the same Program, as a new one would start at
        // black.
        QCOMPARE(program.Choice.choose(true), std::optional<ColorValue>(0xFF00FF));
    }

    void theStandardDialogStartsWithBlackAndTheTable()
    {
        Program program;
        QColor preset;
        QStringList custom;
        // The handler only copies what it sees; the comparisons wait until choose() has returned,
        // when a failure ends the test itself and not just the handler.
        WhenModalShows<QColorDialog>([&](QColorDialog& dialog) {
            preset = dialog.currentColor();
            custom = offeredCustomColours();
            dialog.reject();
        });
        QCOMPARE(program.Choice.choose(false), std::nullopt);
        QCOMPARE(preset, QColor(Qt::black));
        QCOMPARE(custom, TableColours);
    }

    void theStandardDialogProposesWhatItConfirmedLast()
    {
        Program program;
        WhenModalShows<QColorDialog>([](QColorDialog& dialog) {
            dialog.setCurrentColor(QColor("#123456"));
            dialog.accept();
        });
        // Red is the low byte of a ColorValue, so #123456 comes back as 0x563412.
        QCOMPARE(program.Choice.choose(false), std::optional<ColorValue>(0x563412));

        // A pick in the palette in between does not move the standard dialog's preset.
        WhenModalShows<WebSafeDialog>([](WebSafeDialog& dialog) {
            QTest::mouseClick(control<PalettePicture>(dialog, "Image1"), Qt::LeftButton, {}, cellCentre(0, 5, 5));
            QTest::mouseClick(control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
        });
        QCOMPARE(program.Choice.choose(true), std::optional<ColorValue>(White));

        QColor preset;
        WhenModalShows<QColorDialog>([&](QColorDialog& dialog) {
            preset = dialog.currentColor();
            dialog.reject();
        });
        QCOMPARE(program.Choice.choose(false), std::nullopt);
        QCOMPARE(preset, QColor("#123456"));
    }

    void aCancelledStandardDialogKeepsNeitherChange()
    {
        Program program;
        // setCustomColor() changes Qt's table at once, and rejecting the dialog does not undo
        // that. The next opening shows the old colours only if the choice puts them back itself.
        WhenModalShows<QColorDialog>([](QColorDialog& dialog) {
            dialog.setCurrentColor(QColor("#0000ff"));
            QColorDialog::setCustomColor(0, QColor("#ff0000"));
            dialog.reject();
        });
        QCOMPARE(program.Choice.choose(false), std::nullopt);

        QColor preset;
        QStringList custom;
        WhenModalShows<QColorDialog>([&](QColorDialog& dialog) {
            preset = dialog.currentColor();
            custom = offeredCustomColours();
            dialog.reject();
        });
        // This opening is cancelled too and serves only to read the preset and the custom colours.
        program.Choice.choose(false);
        QCOMPARE(preset, QColor(Qt::black));
        QCOMPARE(custom, TableColours);
    }

    void confirmedCustomColoursLastUntilTheProgramEnds()
    {
        // Slot 3 is white in the table, so the edit shows up there and the other fifteen colours
        // must stay as they were.
        QStringList edited = TableColours;
        edited[3] = "#aabbcc";
        {
            Program program;
            WhenModalShows<QColorDialog>([](QColorDialog& dialog) {
                QColorDialog::setCustomColor(3, QColor("#aabbcc"));
                dialog.accept();
            });
            QVERIFY(program.Choice.choose(false).has_value());
            // The choice holds its colours as ColorValue, so #aabbcc reads 0xCCBBAA here, while
            // the dialog's list gives it as "#aabbcc".
            QCOMPARE(program.Choice.customColors()[3], ColorValue(0xCCBBAA));

            QCOMPARE(offeredOnNextOpening(program.Choice), edited);
        }
        // The next program start begins with the table again.
        Program restarted;
        // The first Program is gone by now, but Qt's table lives as long as the process and may
        // still hold the edit. The new choice must therefore set the table colours before its
        // dialog shows.
        QCOMPARE(offeredOnNextOpening(restarted.Choice), TableColours);
    }

    void theCustomColoursAreNeverWrittenToDisk()
    {
        const QString qtColourStore
            = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/QtProject.conf";
        // A file left by an earlier run would make the check at the end fail for no reason.
        QFile::remove(qtColourStore);
        {
            Program program;
            WhenModalShows<QColorDialog>([](QColorDialog& dialog) {
                QColorDialog::setCustomColor(7, QColor("#010203"));
                dialog.accept();
            });
            QVERIFY(program.Choice.choose(false).has_value());
        }
        // Checked after the block has closed, so that anything written while the Program is torn
        // down would be noticed as well.
        QVERIFY(!QFile::exists(qtColourStore));
    }
};

// Supplies main() with a QApplication, which the widgets above need. The moc output is included
// below because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(ColourChoiceTest)
#include "BackgroundColorChoiceTest.moc"
