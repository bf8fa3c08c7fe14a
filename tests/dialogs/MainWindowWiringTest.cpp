// SPDX-License-Identifier: MIT
#include "ModalDriver.h"

#include "AppTestSupport.h"
#include "app/ColorPanel.h"
#include "app/MainWindow.h"
#include "dialogs/Dialogs.h"
#include "dialogs/FontDialog.h"
#include "dialogs/InfoDialog.h"
#include "dialogs/PalettePicture.h"
#include "dialogs/WebOptionsDialog.h"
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
using namespace lumigal::dialogs;
using lumigal::app::ColorPanel;
using lumigal::app::MainWindow;
using lumigal::app::test::control;

// The dialogs as the program wires them: each button and the swatch of a started window.
class MainWindowWiringTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and before each data row, so every row starts
    // with a new window and no click or tick carries over from the row before.
    void init()
    {
        // A failure here returns from init, and Qt Test then skips the test function, so no test
        // goes on to use a null m_window.
        QVERIFY(m_settingsDir.isValid());
        m_window = std::make_unique<MainWindow>(m_settingsDir.filePath("Lumigal.Ini"));
        // createDialogs is handed the window, so the window must exist before its dialogs are made
        // and plugged in.
        m_window->useDialogs(createDialogs(m_window.get()));
        m_window->show();
    }
    void cleanup() { m_window.reset(); }

    void infoOpensTheInfoDialog()
    {
        bool shown = false;
        // The action must be queued before the click, because the click does not return until the
        // dialog has closed. Its zero timer fires inside the dialog's own event loop, while the
        // captured local is still alive.
        WhenModalShows<InfoDialog>([&](InfoDialog& dialog) {
            shown = true;
            control<QPushButton>(dialog, "OKBtn")->click();
        });
        QTest::mouseClick(control<QPushButton>(m_window.get(), "b_info"), Qt::LeftButton);
        // A button that opened nothing would leave the action unrun, and only this flag would show
        // it here.
        QVERIFY(shown);
    }

    void theWebOptionsButtonOpensItsDialog_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK keeps what was ticked in it") << true;
        QTest::newRow("Cancel puts back what it showed") << false;
    }
    // Both rows tick the same box in the dialog and differ in the button that closes it, so the
    // window's HEIC option must end up equal to ok. The Cancel row relies on the option being off
    // in a new window.
    void theWebOptionsButtonOpensItsDialog()
    {
        QFETCH(bool, ok);
        auto* button = control<QPushButton>(m_window.get(), "b_weboptions");
        QCOMPARE(button->text(), QStringLiteral("Web options..."));
        // geometry() is relative to the parent widget. The checks put the button to the right of
        // the box's left edge and its vertical centre within the box's height, which means on the
        // same row: for a box spanning 100 to 119 the centre must lie from 101 to 118.
        const QRect modern = control<QCheckBox>(m_window.get(), "check_modern")->geometry();
        QVERIFY(button->geometry().left() > modern.left() && button->geometry().center().y() > modern.top()
            && button->geometry().center().y() < modern.bottom());
        bool shown = false;
        WhenModalShows<WebOptionsDialog>([&](WebOptionsDialog& dialog) {
            shown = true;
            control<QCheckBox>(dialog, "cb_heic")->setChecked(true);
            control<QPushButton>(dialog, ok ? "OKBtn" : "CancelBtn")->click();
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(shown);
        QCOMPARE(m_window->collectOptions().HEIC, ok);
    }

    void theSwatchRunsTheChooserThatTheBoxSelects_data()
    {
        QTest::addColumn<bool>("webSafe");
        QTest::addColumn<bool>("onLabel");
        QTest::newRow("216 Colors ticked, a click on the swatch opens the palette") << true << false;
        QTest::newRow("216 Colors ticked, a click on the white caption opens the palette") << true << true;
        QTest::newRow("216 Colors unticked, the standard colour dialog opens") << false << false;
    }
    // The box decides the chooser, so the queued action must name the matching dialog type. With
    // the wrong type, WhenModalShows would find no dialog of its kind and fail the test once its
    // attempts ran out.
    void theSwatchRunsTheChooserThatTheBoxSelects()
    {
        QFETCH(bool, webSafe);
        QFETCH(bool, onLabel);
        control<QCheckBox>(m_window.get(), "Check216")->setChecked(webSafe);
        if (webSafe)
            WhenModalShows<WebSafeDialog>([](WebSafeDialog& dialog) {
                // Two picks before OK show that the last one counts. The first is block 5, cell 5
                // of the top band.
                QTest::mouseClick(
                    control<PalettePicture>(dialog, "Image1"), Qt::LeftButton, {}, QPoint(364, 5)); // white
                // Column 130 is 8 past the start of block 2 at 122, so it lies in cell 0, and row
                // 45 lies in band 4. That gives red 66, green FF - CC = 33 and blue 00, stored as
                // 0x003366.
                QTest::mouseClick(control<PalettePicture>(dialog, "Image1"), Qt::LeftButton, {},
                    QPoint(130, 45)); // then a coloured cell
                control<QPushButton>(dialog, "OKBtn")->click();
            });
        else
            WhenModalShows<QColorDialog>([](QColorDialog& dialog) {
                // Red 33, green 66 and blue CC become 0xCC6633 below, because a ColorValue keeps
                // red in its lowest byte and blue in its highest.
                dialog.setCurrentColor(QColor("#3366cc"));
                dialog.accept();
            });
        // The two widget types share no pointer type that the conditional could pick by itself, so
        // one branch is cast to QWidget.
        QWidget* target = onLabel ? static_cast<QWidget*>(control<QLabel>(m_window.get(), "Label3"))
                                  : control<ColorPanel>(m_window.get(), "color_panel");
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, 3));
        const ColorValue expected = webSafe ? paletteColorAt(130, 45) : ColorValue(0xCC6633);
        QCOMPARE(m_window->color(), expected);
        // The choice reaches the options a run writes its pages with.
        QCOMPARE(m_window->collectOptions().Color, expected);
    }

    void aCancelledChoiceKeepsTheBackground()
    {
        // None of the bytes 12, 34 and 56 is a multiple of 33 hex, so this is no palette colour
        // and a pick that slipped through Cancel could not match it by chance.
        m_window->setColor(0x123456);
        WhenModalShows<WebSafeDialog>([](WebSafeDialog& dialog) {
            QTest::mouseClick(control<PalettePicture>(dialog, "Image1"), Qt::LeftButton, {}, QPoint(5, 5));
            control<QPushButton>(dialog, "CancelBtn")->click();
        });
        control<QCheckBox>(m_window.get(), "Check216")->setChecked(true);
        QTest::mouseClick(control<ColorPanel>(m_window.get(), "color_panel"), Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(m_window->color(), ColorValue(0x123456));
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
        // The number counts from 1 like the control names, so each array below is indexed with
        // which - 1.
        QFETCH(int, which);
        QCheckBox* const boxes[] = { control<QCheckBox>(m_window.get(), "Check_FontHard1"),
            control<QCheckBox>(m_window.get(), "Check_FontHard2"),
            control<QCheckBox>(m_window.get(), "Check_FontHard3") };
        QPushButton* const buttons[] = { control<QPushButton>(m_window.get(), "Button_Font_anpassen1"),
            control<QPushButton>(m_window.get(), "Button_Font_anpassen2"),
            control<QPushButton>(m_window.get(), "Button_Font_anpassen3") };
        // These point at the window's own fonts, so the last comparison reads what the dialog left
        // there and not an earlier copy.
        FontSpec* const fonts[] = { &m_window->imageFont(), &m_window->navigationFont(), &m_window->captionFont() };
        boxes[which - 1]->setChecked(true);
        // The copy is taken before the dialog runs and changed in its colour alone. Comparing the
        // whole struct therefore also proves that OK altered no other field.
        FontSpec expected = *fonts[which - 1];
        expected.Color = 0xFFFFFF;

        bool stylesOffered = false;
        WhenModalShows<FontDialog>([&](FontDialog& dialog) {
            // Visibility has to be read while the dialog is open, since a child of a closed dialog
            // reports false. Fonts 1 and 2 must offer the styles and font 3 must not.
            stylesOffered = control<QGroupBox>(dialog, "GroupBox_Schrifstil")->isVisible();
            QTest::mouseClick(control<PalettePicture>(dialog, "Image1"), Qt::LeftButton, {}, QPoint(364, 5));
            control<QPushButton>(dialog, "OKBtn")->click();
        });
        QTest::mouseClick(buttons[which - 1], Qt::LeftButton);
        QCOMPARE(stylesOffered, which != 3);
        QCOMPARE(*fonts[which - 1], expected);
    }

private:
    // Declared before the window, so the directory with the settings file is removed after the
    // window is destroyed.
    QTemporaryDir m_settingsDir;
    std::unique_ptr<MainWindow> m_window;
};

LUMIGAL_APP_TEST_MAIN(MainWindowWiringTest)
#include "MainWindowWiringTest.moc"
