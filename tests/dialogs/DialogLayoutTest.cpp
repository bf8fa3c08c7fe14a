// SPDX-License-Identifier: MIT
#include "ControlLookup.h"
#include "dialogs/Dialogs.h"
#include "dialogs/FontDialog.h"
#include "dialogs/InfoDialog.h"
#include "dialogs/WebSafeDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QtTest>

#include <memory>

using namespace lumigal;
using namespace lumigal::dialogs;
using lumigal::app::test::control;

namespace {

// Handed to the font dialogs that makeDialog and the tests build, so that their face list does not
// depend on the fonts installed on the machine.
const QStringList Families = { "DejaVu Sans", "Liberation Mono", "Liberation Sans", "Liberation Serif" };

// Builds a fresh, parentless dialog for the kind named in a data row. Anything other than
// "palette" or "font" gives the info dialog, so a misspelt kind does not fail here but in the
// comparisons that follow.
std::unique_ptr<QDialog> makeDialog(const QString& kind)
{
    if (kind == "palette")
        return std::make_unique<WebSafeDialog>();
    if (kind == "font")
        return std::make_unique<FontDialog>(nullptr, Families);
    return std::make_unique<InfoDialog>();
}

// Finds the caption by trying the widget classes that have one. Check boxes and push buttons are
// both covered by QAbstractButton. Any other widget gives an empty string, which compares equal to
// the empty default text of the rows in controls_data.
QString textOf(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return {};
}

// A failed save is recorded against the running test, but QVERIFY2 returns only from this helper,
// so the caller goes on to the next picture.
void saveScreenshot(QWidget& dialog, const QString& name)
{
    // Creates missing parent directories too and succeeds if the directory is already there.
    QDir().mkpath(LUMIGAL_SCREENSHOT_DIR);
    const QString path = QStringLiteral(LUMIGAL_SCREENSHOT_DIR "/%1.png").arg(name);
    QVERIFY2(dialog.grab().save(path), qPrintable(path));
}

/// Pictures of the three dialogs, one of them also as the caption font shows it, for anyone
/// to look at the layout.
void writeScreenshots()
{
    WebSafeDialog palette;
    palette.show();
    // Calls the handler directly, without a mouse event, so the picture shows the dialog after a
    // press at 200, 25 on the palette.
    palette.onPaletteMouseDown(Qt::LeftButton, 200, 25);
    saveScreenshot(palette, "palette_dialog");

    FontDialog font;
    FontSpec sample;
    sample.Name = "Liberation Serif";
    sample.Size = 12;
    sample.Bold = true;
    sample.Color = 0x0000CC;
    // List and sample are set separately: moving the list of a hidden dialog does not touch the
    // sample, so both need the same name for the picture to agree.
    font.setListFace("Liberation Serif");
    font.setSampleFont(sample);
    font.show();
    saveScreenshot(font, "font_dialog");
    // The same dialog is shown again without its style group, which is how selectFont presents it
    // for FontStyles::Fixed.
    font.hide();
    control<QGroupBox>(font, "GroupBox_Schrifstil")->hide();
    font.show();
    saveScreenshot(font, "font_dialog_caption_font");

    InfoDialog info;
    info.show();
    saveScreenshot(info, "info_dialog");
}

} // namespace

// Pins the look of the three dialogs to exact numbers. The _data slots feed rows to the slots of
// the same name, which build a new dialog per row through makeDialog and look controls up by
// object name, so renaming a control breaks its row just as moving it does. The last slot checks
// the program's own set of dialogs and then writes the pictures.
class DialogLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void captionAndFixedSize_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::newRow("the palette dialog") << "palette"
                                            << "Colorselect (216 Color-Palett)" << QSize(562, 90);
        QTest::newRow("the font dialog") << "font"
                                         << "Font selection" << QSize(477, 162);
        QTest::newRow("the info dialog") << "info"
                                         << "Lumigal -> HTML-File V1.5" << QSize(384, 176);
    }
    void captionAndFixedSize()
    {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        const auto dialog = makeDialog(kind);
        QCOMPARE(dialog->windowTitle(), caption);
        QCOMPARE(dialog->size(), size);
        // Minimum and maximum both equal to the size is what keeps the user from resizing the
        // dialog.
        QCOMPARE(dialog->minimumSize(), size);
        QCOMPARE(dialog->maximumSize(), size);
        // Constructing a dialog must not show it; the caller decides when it opens.
        QVERIFY(dialog->isHidden());
        QCOMPARE(dialog->font().pointSize(), 8);
    }

    void controls_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text");
        // Builds a row tag such as "font dialog: OKBtn" from kind and name, which keeps tags
        // distinct although both parts repeat across rows. Leaving out the text means that textOf
        // must find none.
        const auto row = [](const char* kind, const char* name, QRect place, const char* text = "") {
            QTest::newRow(qPrintable(QStringLiteral("%1 dialog: %2").arg(kind, name))) << kind << name << place << text;
        };
        row("palette", "Bevel1", { 8, 8, 461, 73 });
        row("palette", "Image1", { 16, 16, 366, 61 });
        row("palette", "BI_GradientButton1", { 388, 16, 73, 61 });
        row("palette", "OKBtn", { 479, 8, 75, 25 }, "OK");
        row("palette", "CancelBtn", { 479, 40, 75, 25 }, "Cancel");
        row("font", "Bevel1", { 8, 8, 381, 145 });
        row("font", "Image1", { 16, 16, 366, 61 });
        row("font", "OKBtn", { 395, 8, 75, 25 }, "OK");
        row("font", "CancelBtn", { 395, 40, 75, 25 }, "Cancel");
        row("font", "FontComboBox_", { 92, 84, 209, 21 });
        row("font", "ComboBox_fontsize", { 304, 84, 77, 21 });
        row("font", "GroupBox_Schrifstil", { 92, 108, 289, 37 }, "Font attribute");
        // Places count from the corner of the parent widget, not of the dialog. The four boxes sit
        // in GroupBox_Schrifstil at 92, 108, so check_bold at 8, 12 appears at 100, 120 in the
        // dialog.
        row("font", "check_bold", { 8, 12, 61, 17 }, "TEXT");
        row("font", "check_italic", { 80, 11, 61, 17 }, "TEXT");
        row("font", "check_underline", { 152, 11, 53, 17 }, "TEXT");
        row("font", "check_strike", { 224, 11, 53, 17 }, "TEXT");
        row("font", "Panel1", { 16, 84, 73, 61 });
        row("font", "BI_GradientButton1", { 0, 0, 73, 61 });
        row("info", "Bevel1", { 8, 8, 281, 161 });
        row("info", "Memo1", { 16, 16, 265, 149 });
        row("info", "OKBtn", { 300, 8, 75, 25 }, "OK");
        row("info", "mail_write", { 300, 68, 75, 25 }, "Mail");
        row("info", "web_site", { 300, 98, 75, 25 }, "Website");
    }
    void controls()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        const auto dialog = makeDialog(kind);
        // Searches nested children as well, which the boxes inside the group need. The local name
        // hides the control helper in this function.
        const auto* control = dialog->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), place);
        QCOMPARE(textOf(control), text);
    }

    // Each box is drawn in the style it switches, so its font is part of the layout.
    void theStyleBoxesShowTheirStyle()
    {
        FontDialog dialog(nullptr, Families);
        QVERIFY(control<QCheckBox>(dialog, "check_bold")->font().bold());
        QVERIFY(control<QCheckBox>(dialog, "check_italic")->font().italic());
        QVERIFY(control<QCheckBox>(dialog, "check_underline")->font().underline());
        QVERIFY(control<QCheckBox>(dialog, "check_strike")->font().strikeOut());
    }

    void theSampleTexts()
    {
        WebSafeDialog palette;
        QCOMPARE(control<QLabel>(palette, "Label1")->text(), QString("Sample\nSample\nSample\nSample"));
        QCOMPARE(control<QLabel>(palette, "Label1")->pos(), QPoint(400, 14));
        QVERIFY(control<QLabel>(palette, "Label1")->font().bold());
        QCOMPARE(control<QLabel>(palette, "Label1")->font().pointSize(), 10);
        FontDialog font(nullptr, Families);
        QCOMPARE(control<QLabel>(font, "Label1")->text(), QString("SampleText\nSampleText\nSampleText\nSampleText"));
        QCOMPARE(control<QLabel>(font, "Label1")->pos(), QPoint(12, 1));
    }

    void theProgramMakesItsDialogsHiddenInOrder()
    {
        QWidget window;
        const AppDialogs dialogs = createDialogs(&window);
        // Children are listed in the order they were added to the window, so the comparison below
        // checks both the parent and the order of creation: Info, WebSafe, Font. The
        // direct-children option keeps out dialogs nested deeper.
        const QList<QDialog*> made = window.findChildren<QDialog*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(made, QList<QDialog*>({ dialogs.Info, dialogs.WebSafe, dialogs.Font }));
        for (QDialog* dialog : made)
            QVERIFY(dialog->isHidden());

        // Runs last, so a failed check above leaves the slot before any picture is written.
        writeScreenshots();
    }
};

QTEST_MAIN(DialogLayoutTest)
#include "DialogLayoutTest.moc"
