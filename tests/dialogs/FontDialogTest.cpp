// SPDX-License-Identifier: MIT
#include "ControlLookup.h"
#include "ModalDriver.h"

#include "dialogs/FontDialog.h"
#include "dialogs/FontSelection.h"
#include "dialogs/FontSizeItems.h"
#include "dialogs/PalettePicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <optional>

using namespace lumigal;
using namespace lumigal::dialogs;
using lumigal::app::test::control;

namespace {

// The tests rely on "Liberation Serif" and "DejaVu Sans" being in this list and on "No Such Face"
// and "Sample Face" being absent from it.
const QStringList Families = { "DejaVu Sans", "Liberation Mono", "Liberation Sans", "Liberation Serif" };

// Leaves Underline and StrikeOut at the defaults of FontSpec; tests that need them set the members
// afterwards.
FontSpec fontSpec(std::string name, int size, bool bold = false, bool italic = false, ColorValue color = Black)
{
    FontSpec font;
    font.Name = std::move(name);
    font.Size = size;
    font.Bold = bold;
    font.Italic = italic;
    font.Color = color;
    return font;
}

// Chooses a size item the way the user does, with the arrow keys over the list (each step
// activates the item it lands on).
void chooseSize(FontDialog& dialog, const QString& text)
{
    QComboBox* box = control<QComboBox>(dialog, "ComboBox_fontsize");
    // Both flags together ask for the whole text in exact case, so "5 (18 pt)" cannot land on a
    // similar item.
    const int target = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    QVERIFY(target >= 0);
    // If the box already stands on the target, no step would be made and nothing activated. It
    // therefore moves one item away first and lets the loop come back: for index 5 it goes up to
    // 4, then down to 5. Index 0 has nothing above it and moves down instead.
    if (box->currentIndex() == target)
        QTest::keyClick(box, target > 0 ? Qt::Key_Up : Qt::Key_Down);
    // Ends only because each key press moves the index by one towards the target. From "3 (12 pt)"
    // at index 3 to "5 (18 pt)" at index 5 it takes two presses of Down, and the 14-point item is
    // activated on the way.
    while (box->currentIndex() != target)
        QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
}

// Uses real key events, so the dialog sees the text grow letter by letter, as it would with a
// user. For an empty text only the Delete key is sent, which leaves the field empty.
void typeSize(FontDialog& dialog, const QString& text)
{
    QLineEdit* edit = control<QComboBox>(dialog, "ComboBox_fontsize")->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Changes all seven members of the sample through the dialog's controls.
void changeEverything(FontDialog& dialog)
{
    // Setting the index is enough for the face as long as the dialog is showing; while it is
    // hidden the sample would not follow.
    control<QComboBox>(dialog, "FontComboBox_")
        ->setCurrentIndex(control<QComboBox>(dialog, "FontComboBox_")->findText("Liberation Serif"));
    chooseSize(dialog, "5 (18 pt)");
    // With fixed styles the group is hidden and its boxes are left out. Otherwise each click
    // toggles, so the result depends on the starting font: a bold font ends up not bold.
    if (control<QGroupBox>(dialog, "GroupBox_Schrifstil")->isVisible()) {
        QTest::mouseClick(control<QCheckBox>(dialog, "check_bold"), Qt::LeftButton);
        QTest::mouseClick(control<QCheckBox>(dialog, "check_italic"), Qt::LeftButton);
        QTest::mouseClick(control<QCheckBox>(dialog, "check_underline"), Qt::LeftButton);
        QTest::mouseClick(control<QCheckBox>(dialog, "check_strike"), Qt::LeftButton);
    }
    QTest::mouseClick(control<PalettePicture>(dialog, "Image1"), Qt::LeftButton, {}, QPoint(364, 5)); // white
}

} // namespace

// Covers the font dialog in two ways. Some tests set the sample and work the controls of a dialog
// that they show themselves. Others go through selectFont, which blocks while the dialog is open:
// WhenModalShows must be set up before that call, and its callback has to read what it needs and
// then close the dialog, or the call would not come back. Results are captured in locals and
// compared after selectFont returns.
class FontDialogTest : public QObject {
    Q_OBJECT
private slots:
    void sizeTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points"); // -1: the size stays
        // "Standard" and "2 (10 pt)" both mean 10 points, so the way from points back to a text is
        // ambiguous; openingShowsTheSizeClass settles it.
        QTest::newRow("Standard sets 10 points") << "Standard" << 10;
        QTest::newRow("1 ( 8 pt) sets 8 points") << "1 ( 8 pt)" << 8;
        QTest::newRow("2 (10 pt) sets 10 points") << "2 (10 pt)" << 10;
        QTest::newRow("3 (12 pt) sets 12 points") << "3 (12 pt)" << 12;
        QTest::newRow("4 (14 pt) sets 14 points") << "4 (14 pt)" << 14;
        QTest::newRow("5 (18 pt) sets 18 points") << "5 (18 pt)" << 18;
        QTest::newRow("6 (24 pt) sets 24 points") << "6 (24 pt)" << 24;
        QTest::newRow("7 (36 pt) sets 36 points") << "7 (36 pt)" << 36;
        QTest::newRow("a bare number changes nothing") << "12" << -1;
        QTest::newRow("another case changes nothing") << "standard" << -1;
        // The item text pads the 8 with a blank after the bracket, and without it the text is not
        // recognised.
        QTest::newRow("a missing blank changes nothing") << "1 (8 pt)" << -1;
        QTest::newRow("an empty text changes nothing") << "" << -1;
    }
    void sizeTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, points);
        // Turns the -1 of the data rows into the empty optional that pointsForSizeText gives for
        // an unknown text.
        const std::optional<std::int32_t> expected = points < 0 ? std::nullopt : std::optional<std::int32_t>(points);
        QCOMPARE(pointsForSizeText(text.toStdString()), expected);

        // Typed into the showing dialog, a text counts exactly when it is an item text.
        FontDialog dialog(nullptr, Families);
        // No item stands for 7 points, so a size that stayed can be told from one that was set.
        dialog.setSampleFont(fontSpec("Liberation Sans", 7));
        dialog.show();
        typeSize(dialog, text);
        // The size must also survive the unfinished texts on the way: typing "12" passes through
        // "1", and neither is an item.
        QCOMPARE(dialog.sampleFont().Size, points < 0 ? 7 : points);
        // A text that sets no size is still left in the field as typed, not replaced or cleared.
        QCOMPARE(control<QComboBox>(dialog, "ComboBox_fontsize")->currentText(), text);
    }

    // The order counts as well as the texts, since chooseSize walks the list by index.
    void theSizeBoxHoldsTheEightItems()
    {
        FontDialog dialog(nullptr, Families);
        QStringList items;
        for (int i = 0; i < control<QComboBox>(dialog, "ComboBox_fontsize")->count(); ++i)
            items << control<QComboBox>(dialog, "ComboBox_fontsize")->itemText(i);
        QCOMPARE(items,
            QStringList({ "Standard", "1 ( 8 pt)", "2 (10 pt)", "3 (12 pt)", "4 (14 pt)", "5 (18 pt)", "6 (24 pt)",
                "7 (36 pt)" }));
        // A new dialog stands on "Standard" until an opening selects a size class.
        QCOMPARE(control<QComboBox>(dialog, "ComboBox_fontsize")->currentText(), QString("Standard"));
    }

    // A size opens as the smallest numbered item that is at least as large: 9 becomes 10, 13
    // becomes 14, 15 becomes 18. Everything from 25 up to 255 falls to the last item, even where
    // it is larger than 36.
    void openingShowsTheSizeClass_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0 points open as 1 ( 8 pt)") << 0 << "1 ( 8 pt)";
        QTest::newRow("8 points open as 1 ( 8 pt)") << 8 << "1 ( 8 pt)";
        QTest::newRow("9 points open as 2 (10 pt)") << 9 << "2 (10 pt)";
        QTest::newRow("10 points open as 2 (10 pt), never Standard") << 10 << "2 (10 pt)";
        QTest::newRow("11 points open as 3 (12 pt)") << 11 << "3 (12 pt)";
        QTest::newRow("13 points open as 4 (14 pt)") << 13 << "4 (14 pt)";
        QTest::newRow("15 points open as 5 (18 pt)") << 15 << "5 (18 pt)";
        QTest::newRow("24 points open as 6 (24 pt)") << 24 << "6 (24 pt)";
        QTest::newRow("25 points open as 7 (36 pt)") << 25 << "7 (36 pt)";
        QTest::newRow("40 points open as 7 (36 pt)") << 40 << "7 (36 pt)";
        QTest::newRow("255 points open as 7 (36 pt)") << 255 << "7 (36 pt)";
    }
    void openingShowsTheSizeClass()
    {
        QFETCH(int, points);
        QFETCH(QString, shown);
        FontDialog dialog(nullptr, Families);
        FontSpec font = fontSpec("Liberation Sans", points);
        QString text;
        // The text has to be read while the dialog is open, and the click on OK is what lets
        // selectFont return true.
        WhenModalShows<FontDialog>([&](FontDialog& d) {
            text = control<QComboBox>(d, "ComboBox_fontsize")->currentText();
            QTest::mouseClick(control<QPushButton>(d, "OKBtn"), Qt::LeftButton);
        });
        QVERIFY(selectFont(dialog, font, FontStyles::Editable));
        QCOMPARE(text, shown);
        QCOMPARE(font.Size, points); // showing alone never changes the size
    }

    // Sizes below 0 or above 255 select no item, so the box keeps whatever the same dialog object
    // showed last. The rows take both ends: 256 is the first size too large, -1 the first too
    // small.
    void sizesOutsideTheTableKeepThePreviousText_data()
    {
        QTest::addColumn<int>("before"); // -1: no opening before
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("shown");
        QTest::newRow("256 points at the first opening show Standard") << -1 << 256 << "Standard";
        QTest::newRow("256 points after a 12-point font show 3 (12 pt)") << 12 << 256 << "3 (12 pt)";
        QTest::newRow("-1 points after a 40-point font show 7 (36 pt)") << 40 << -1 << "7 (36 pt)";
        QTest::newRow("100000 points after an 8-point font show 1 ( 8 pt)") << 8 << 100000 << "1 ( 8 pt)";
    }
    void sizesOutsideTheTableKeepThePreviousText()
    {
        QFETCH(int, before);
        QFETCH(int, points);
        QFETCH(QString, shown);
        FontDialog dialog(nullptr, Families);
        // An earlier opening of the same dialog leaves its text in the size box. It is rejected,
        // since only the text it leaves behind matters here; a 12-point font leaves "3 (12 pt)".
        if (before >= 0) {
            FontSpec earlier = fontSpec("Liberation Sans", before);
            WhenModalShows<FontDialog>([](FontDialog& d) { d.reject(); });
            selectFont(dialog, earlier, FontStyles::Editable);
        }
        FontSpec font = fontSpec("Liberation Sans", points);
        QString text;
        WhenModalShows<FontDialog>([&](FontDialog& d) {
            text = control<QComboBox>(d, "ComboBox_fontsize")->currentText();
            d.accept();
        });
        QVERIFY(selectFont(dialog, font, FontStyles::Editable));
        QCOMPARE(text, shown);
        // The font keeps its own size although the box shows the text of another one; accepting
        // does not read the size back from the box.
        QCOMPARE(font.Size, points);
    }

    // Starts from a font with no styles, so one click on each box switches all four on. The size
    // goes from 12 over 14 to 18, and Return accepts the dialog without a click on OK.
    void okHandsBackEverythingTheUserChanged()
    {
        FontDialog dialog(nullptr, Families);
        FontSpec font = fontSpec("Liberation Sans", 12);
        WhenModalShows<FontDialog>([](FontDialog& d) {
            changeEverything(d);
            QTest::keyClick(&d, Qt::Key_Return);
        });
        QVERIFY(selectFont(dialog, font, FontStyles::Editable));
        FontSpec expected = fontSpec("Liberation Serif", 18, true, true, White);
        expected.Underline = true;
        expected.StrikeOut = true;
        QCOMPARE(font, expected);
    }

    // The number in "way" picks the exit: 0 for Cancel, 1 for Esc, 2 for closing the window. The
    // styles travel as an int and are cast back to FontStyles in the test.
    void leavingWithoutOkKeepsTheFont_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("styles");
        QTest::newRow("Cancel keeps the description font") << 0 << int(FontStyles::Editable);
        QTest::newRow("Esc keeps the navigation font") << 1 << int(FontStyles::Editable);
        QTest::newRow("the close box keeps the font") << 2 << int(FontStyles::Editable);
        QTest::newRow("Cancel keeps the caption font") << 0 << int(FontStyles::Fixed);
    }
    void leavingWithoutOkKeepsTheFont()
    {
        QFETCH(int, way);
        QFETCH(int, styles);
        FontDialog dialog(nullptr, Families);
        // Kept as an untouched copy, because selectFont gets the other one by reference and could
        // write to it.
        const FontSpec original = fontSpec("DejaVu Sans", 14, true, false, 0x0000FF);
        FontSpec font = original;
        WhenModalShows<FontDialog>([way](FontDialog& d) {
            // Every change is made before leaving, so the comparison proves that they were
            // dropped, not merely that nothing had happened.
            changeEverything(d);
            if (way == 0)
                QTest::mouseClick(control<QPushButton>(d, "CancelBtn"), Qt::LeftButton);
            else if (way == 1)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.close();
        });
        QVERIFY(!selectFont(dialog, font, FontStyles(styles)));
        QCOMPARE(font, original);
        // Asks isHidden instead of isVisible because the dialog is closed by now: a child of a
        // closed dialog is not visible in any case, while isHidden tells whether the group itself
        // was hidden.
        QVERIFY(!control<QGroupBox>(dialog, "GroupBox_Schrifstil")->isHidden()); // ready for the next font
    }

    // With FontStyles::Fixed the name, size and colour can change, but the styles come back as
    // they went in. The font starts bold, italic and struck out, so a style lost on the way would
    // show in the comparison.
    void theCaptionFontKeepsItsStyles()
    {
        FontDialog dialog(nullptr, Families);
        FontSpec font = fontSpec("Liberation Sans", 14, true, true);
        font.StrikeOut = true;
        // Starts as true so that the check below fails if the callback never runs.
        bool groupShown = true;
        WhenModalShows<FontDialog>([&](FontDialog& d) {
            groupShown = control<QGroupBox>(d, "GroupBox_Schrifstil")->isVisible();
            changeEverything(d);
            d.accept();
        });
        QVERIFY(selectFont(dialog, font, FontStyles::Fixed));
        QVERIFY(!groupShown);
        QVERIFY(!control<QGroupBox>(dialog, "GroupBox_Schrifstil")->isHidden());
        FontSpec expected = fontSpec("Liberation Serif", 18, true, true, White);
        expected.StrikeOut = true;
        QCOMPARE(font, expected);
    }

    // Two styles are on and two are off, alternating, so boxes that are all set alike or shifted
    // by one would not match.
    void theStyleBoxesFollowTheSampleAtEveryOpening()
    {
        FontDialog dialog(nullptr, Families);
        FontSpec font = fontSpec("Liberation Sans", 12, true, false);
        font.Underline = true;
        QList<bool> boxes;
        WhenModalShows<FontDialog>([&](FontDialog& d) {
            boxes = { control<QCheckBox>(d, "check_bold")->isChecked(),
                control<QCheckBox>(d, "check_italic")->isChecked(),
                control<QCheckBox>(d, "check_underline")->isChecked(),
                control<QCheckBox>(d, "check_strike")->isChecked() };
            d.accept();
        });
        QVERIFY(selectFont(dialog, font, FontStyles::Editable));
        QCOMPARE(boxes, QList<bool>({ true, false, true, false }));
    }

    // A font may name a face that is not in the list. The list then shows no selection, and
    // accepting must not replace the name with an empty or leftover one.
    void aFaceTheListLacksStaysAsItIs()
    {
        FontDialog dialog(nullptr, Families);
        control<QComboBox>(dialog, "FontComboBox_")->setCurrentIndex(0); // a selection left over from before
        FontSpec font = fontSpec("No Such Face", 10);
        // Both locals start with values that differ from the expected -1 and empty text, so a
        // callback that did not run cannot pass.
        int selection = 0;
        QString listText = "unset";
        WhenModalShows<FontDialog>([&](FontDialog& d) {
            selection = control<QComboBox>(d, "FontComboBox_")->currentIndex();
            listText = control<QComboBox>(d, "FontComboBox_")->currentText();
            d.accept();
        });
        QVERIFY(selectFont(dialog, font, FontStyles::Editable));
        QCOMPARE(selection, -1);
        QCOMPARE(listText, QString());
        QCOMPARE(font.Name, std::string("No Such Face"));
    }

    void theListFindsAFaceWithoutRegardToCase()
    {
        FontDialog dialog(nullptr, Families);
        dialog.setSampleFont(fontSpec("Sample Face", 10));
        dialog.setListFace("liberation SERIF");
        // The box shows the spelling of the list, not the one that was asked for.
        QCOMPARE(control<QComboBox>(dialog, "FontComboBox_")->currentText(), QString("Liberation Serif"));
        // The hidden dialog leaves the sample alone.
        QCOMPARE(dialog.sampleFont().Name, std::string("Sample Face"));
    }

    // Counterpart to the hidden case above: once the dialog is showing, the same kind of list
    // change reaches both the sample and the font of the preview label.
    void choosingAFaceWhileShowingChangesTheSample()
    {
        FontDialog dialog(nullptr, Families);
        dialog.show();
        control<QComboBox>(dialog, "FontComboBox_")
            ->setCurrentIndex(control<QComboBox>(dialog, "FontComboBox_")->findText("DejaVu Sans"));
        QCOMPARE(dialog.sampleFont().Name, std::string("DejaVu Sans"));
        QCOMPARE(control<QLabel>(dialog, "Label1")->font().family(), QString("DejaVu Sans"));
    }

    // The first two points are one pixel apart, 62, 11 inside a cell and 62, 10 on the line above
    // it, so an offset of a single pixel in the lookup is noticed.
    void thePalettePicksTheFontColour_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<ColorValue>("colour");
        QTest::newRow("a cell gives its colour") << QPoint(62, 11) << ColorValue(0x00CC33);
        QTest::newRow("a grid line gives black") << QPoint(62, 10) << Black;
        QTest::newRow("the border gives black") << QPoint(0, 30) << Black;
    }
    void thePalettePicksTheFontColour()
    {
        QFETCH(QPoint, point);
        QFETCH(ColorValue, colour);
        FontDialog dialog(nullptr, Families);
        // The starting colour is neither black nor the colour of the cell, so a click that did
        // nothing fails in every row.
        dialog.setSampleFont(fontSpec("Liberation Sans", 10, false, false, 0x123456));
        dialog.show();
        // Uses the right button, while changeEverything uses the left; both pick a colour.
        QTest::mouseClick(control<PalettePicture>(dialog, "Image1"), Qt::RightButton, {}, point);
        QCOMPARE(dialog.sampleFont().Color, colour);
    }

    // Eleven entries shrink to three. Families stay only with the flags true, true, false, and one
    // entry breaks each flag in turn: "Bitmap Fixed", "Noto Sans CJK" and "Dingbats". The two
    // foundries of "Beta" merge into one name without the bracket, "alpha serif" is dropped as a
    // repeat of "Alpha Serif", and the three generic names at the end are left out although their
    // flags fit.
    void theFontListFilter()
    {
        const QList<FontFamilyInfo> installed = {
            { "zeta Sans", true, true, false },
            { "Alpha Serif", true, true, false },
            { "Bitmap Fixed", false, true, false },
            { "Dingbats", true, true, true },
            { "Noto Sans CJK", true, false, false },
            { "Beta [Foundry A]", true, true, false },
            { "Beta [Foundry B]", true, true, false },
            { "alpha serif", true, true, false },
            { "Sans Serif", true, true, false },
            { "Serif", true, true, false },
            { "Monospace", true, true, false },
        };
        QCOMPARE(selectFontFamilies(installed), QStringList({ "Alpha Serif", "Beta", "zeta Sans" }));
    }

    // Works on the fonts of the machine, so it needs "Liberation Sans" to be installed.
    void theInstalledListIsSortedAndHoldsEachFamilyOnce()
    {
        const QStringList families = installedFontFamilies();
        QVERIFY(families.contains("Liberation Sans"));
        for (const char* alias : { "Sans Serif", "Serif", "Monospace" })
            QVERIFY2(!families.contains(alias), alias);
        // Demanding strictly less than zero checks order and uniqueness at once: equal neighbours,
        // even in different case, would compare as 0 and fail.
        for (qsizetype i = 1; i < families.size(); ++i)
            QVERIFY2(families[i - 1].compare(families[i], Qt::CaseInsensitive) < 0, qPrintable(families[i]));
    }
};

QTEST_MAIN(FontDialogTest)
#include "FontDialogTest.moc"
