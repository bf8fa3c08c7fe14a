/*
 * Tests a started main window together with its real dialogs by clicking its buttons and swatch
 * and then reading the window's state. A new window is made for each test row, given its dialogs
 * and shown. Each test first queues an action with WhenModalShows and then clicks, since the click
 * returns after the dialog has closed. The action works the dialog from inside its event loop, and
 * the checks follow.
 */
#include "ModalDriver.h"

#include "AppTestSupport.h"
#include "app/ColorPanel.h"
#include "app/MainForm.h"
#include "dialogs/Dialogs.h"
#include "dialogs/FontSelectDialog.h"
#include "dialogs/InfoDialog.h"
#include "dialogs/PalettePicture.h"
#include "dialogs/WebSafeDialog.h"
#include "dialogs/WebSafePalette.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumigal;
using lumigal::app::Tmainform;

// The dialogs as the program wires them: each button and the swatch of a started window.
class MainWindowWiringTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(settingsDir_.isValid());
        // The same settings path serves every window of the run, but cleanup destroys one window
        // before the next is made.
        mainform_ = std::make_unique<Tmainform>(settingsDir_.filePath("Lumigal.Ini"));
        mainform_->UseDialogs(CreateDialogs(mainform_.get()));
        mainform_->show();
    }
    void cleanup() { mainform_.reset(); }

    void infoOpensTheInfoDialog()
    {
        bool shown = false;
        // The flag is captured by reference and set inside the click below, so it can be tested as
        // soon as the click returns.
        WhenModalShows<TInfo_dlg>([&](TInfo_dlg& dialog) {
            shown = true;
            dialog.OKBtn->click();
        });
        QTest::mouseClick(mainform_->b_info, Qt::LeftButton);
        QVERIFY(shown);
    }

    void theSwatchRunsTheChooserThatTheBoxSelects_data()
    {
        QTest::addColumn<bool>("webSafe");
        QTest::addColumn<bool>("onLabel");
        QTest::newRow("216 Colors ticked, a click on the swatch opens the palette") << true << false;
        QTest::newRow("216 Colors ticked, a click on the white caption opens the palette") << true << true;
        QTest::newRow("216 Colors unticked, the standard colour dialog opens") << false << false;
    }
    void theSwatchRunsTheChooserThatTheBoxSelects()
    {
        QFETCH(bool, webSafe);
        QFETCH(bool, onLabel);
        // Ticked, the swatch opens the 216-colour palette; unticked, the standard colour dialog.
        // The action queued next has to expect the same one.
        mainform_->Check216->setChecked(webSafe);
        if (webSafe)
            WhenModalShows<Tdialog216>([](Tdialog216& dialog) {
                QTest::mouseClick(dialog.Image1, Qt::LeftButton, {}, QPoint(364, 5)); // white
                // Block 2, cell 0, band 4: red 66, green 33, blue 00. It replaces the white picked
                // before it, so the last click decides.
                QTest::mouseClick(dialog.Image1, Qt::LeftButton, {}, QPoint(130, 45)); // then a coloured cell
                dialog.OKBtn->click();
            });
        else
            WhenModalShows<QColorDialog>([](QColorDialog& dialog) {
                // The expected 0xCC6633 is this colour with its bytes reversed, as red is stored
                // lowest.
                dialog.setCurrentColor(QColor("#3366cc"));
                dialog.accept();
            });
        // The caption is a widget of its own on the swatch, and a click on it must open the
        // chooser just the same.
        QWidget* target = onLabel ? static_cast<QWidget*>(mainform_->color_panel->Label3) : mainform_->color_panel;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, 3));
        const ColorValue expected = webSafe ? PaletteColorAt(130, 45) : ColorValue(0xCC6633);
        QCOMPARE(mainform_->Color(), expected);
        // The window and the swatch are asked separately, so a choice that reached one and not the
        // other fails.
        QCOMPARE(mainform_->color_panel->Color(), expected);
    }

    void aCancelledChoiceKeepsTheBackground()
    {
        // A colour that the palette does not contain, so it cannot be confused with the green cell
        // clicked before Cancel.
        mainform_->SetColor(0x123456);
        WhenModalShows<Tdialog216>([](Tdialog216& dialog) {
            QTest::mouseClick(dialog.Image1, Qt::LeftButton, {}, QPoint(5, 5));
            dialog.CancelBtn->click();
        });
        // Ticking the box after queuing the action is fine, because the action waits for the event
        // loop that the click starts.
        mainform_->Check216->setChecked(true);
        QTest::mouseClick(mainform_->color_panel, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(mainform_->Color(), ColorValue(0x123456));
    }

    void eachSelectButtonEditsItsFont_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("the image description font") << 1;
        QTest::newRow("the navigation font") << 2;
        QTest::newRow("the caption font, without its styles") << 3;
    }
    void eachSelectButtonEditsItsFont()
    {
        QFETCH(int, which);
        QCheckBox* const boxes[]
            = { mainform_->Check_FontHard1, mainform_->Check_FontHard2, mainform_->Check_FontHard3 };
        QPushButton* const buttons[]
            = { mainform_->Button_Font_anpassen1, mainform_->Button_Font_anpassen2, mainform_->Button_Font_anpassen3 };
        // Addresses of the window's fonts, in the order of the boxes and buttons above; the three
        // arrays must stay in step.
        FontSpec* const fonts[] = { &mainform_->Font(), &mainform_->NavFont(), &mainform_->TitleFont() };
        boxes[which - 1]->setChecked(true);
        // A copy from before the edit. White is the one change expected, so any other altered
        // field makes the comparison fail.
        FontSpec expected = *fonts[which - 1];
        expected.Color = 0xFFFFFF;

        bool stylesOffered = false;
        WhenModalShows<TFontAuswahlDialog>([&](TFontAuswahlDialog& dialog) {
            // Read inside the action, as nothing in the dialog is visible once it has closed.
            stylesOffered = dialog.GroupBox_Schrifstil->isVisible();
            // The last cell of the top band, which is white.
            QTest::mouseClick(dialog.Image1, Qt::LeftButton, {}, QPoint(364, 5));
            dialog.OKBtn->click();
        });
        QTest::mouseClick(buttons[which - 1], Qt::LeftButton);
        QCOMPARE(stylesOffered, which != 3);
        QCOMPARE(*fonts[which - 1], expected);
    }

private:
    // Members are destroyed in reverse order, so the directory outlasts a window that is still
    // open.
    QTemporaryDir settingsDir_;
    std::unique_ptr<Tmainform> mainform_;
};

LUMIGAL_APP_TEST_MAIN(MainWindowWiringTest)
#include "test_main_window_wiring.moc"
