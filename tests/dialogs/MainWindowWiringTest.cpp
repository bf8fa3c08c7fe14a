#include "ModalDriver.h"

#include "AppTestSupport.h"
#include "app/ColorPanel.h"
#include "app/MainWindow.h"
#include "dialogs/Dialogs.h"
#include "dialogs/FontDialog.h"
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
using namespace lumigal::dialogs;
using lumigal::app::MainWindow;

// The dialogs as the program wires them: each button and the swatch of a started window.
class MainWindowWiringTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_settingsDir.isValid());
        m_window = std::make_unique<MainWindow>(m_settingsDir.filePath("Lumigal.Ini"));
        m_window->useDialogs(createDialogs(m_window.get()));
        m_window->show();
    }
    void cleanup() { m_window.reset(); }

    void infoOpensTheInfoDialog()
    {
        bool shown = false;
        WhenModalShows<InfoDialog>([&](InfoDialog& dialog) {
            shown = true;
            dialog.m_okButton->click();
        });
        QTest::mouseClick(m_window->m_infoButton, Qt::LeftButton);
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
        m_window->m_webSafeBox->setChecked(webSafe);
        if (webSafe)
            WhenModalShows<WebSafeDialog>([](WebSafeDialog& dialog) {
                QTest::mouseClick(dialog.m_palettePicture, Qt::LeftButton, {}, QPoint(364, 5)); // white
                QTest::mouseClick(dialog.m_palettePicture, Qt::LeftButton, {}, QPoint(130, 45)); // then a coloured cell
                dialog.m_okButton->click();
            });
        else
            WhenModalShows<QColorDialog>([](QColorDialog& dialog) {
                dialog.setCurrentColor(QColor("#3366cc"));
                dialog.accept();
            });
        QWidget* target
            = onLabel ? static_cast<QWidget*>(m_window->m_colorPanel->m_whiteCaption) : m_window->m_colorPanel;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, 3));
        const ColorValue expected = webSafe ? paletteColorAt(130, 45) : ColorValue(0xCC6633);
        QCOMPARE(m_window->color(), expected);
        QCOMPARE(m_window->m_colorPanel->color(), expected);
    }

    void aCancelledChoiceKeepsTheBackground()
    {
        m_window->setColor(0x123456);
        WhenModalShows<WebSafeDialog>([](WebSafeDialog& dialog) {
            QTest::mouseClick(dialog.m_palettePicture, Qt::LeftButton, {}, QPoint(5, 5));
            dialog.m_cancelButton->click();
        });
        m_window->m_webSafeBox->setChecked(true);
        QTest::mouseClick(m_window->m_colorPanel, Qt::LeftButton, {}, QPoint(3, 3));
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
        QFETCH(int, which);
        QCheckBox* const boxes[]
            = { m_window->m_imageFontBox, m_window->m_navigationFontBox, m_window->m_captionFontBox };
        QPushButton* const buttons[]
            = { m_window->m_imageFontButton, m_window->m_navigationFontButton, m_window->m_captionFontButton };
        FontSpec* const fonts[] = { &m_window->imageFont(), &m_window->navigationFont(), &m_window->captionFont() };
        boxes[which - 1]->setChecked(true);
        FontSpec expected = *fonts[which - 1];
        expected.Color = 0xFFFFFF;

        bool stylesOffered = false;
        WhenModalShows<FontDialog>([&](FontDialog& dialog) {
            stylesOffered = dialog.m_styleGroup->isVisible();
            QTest::mouseClick(dialog.m_palettePicture, Qt::LeftButton, {}, QPoint(364, 5));
            dialog.m_okButton->click();
        });
        QTest::mouseClick(buttons[which - 1], Qt::LeftButton);
        QCOMPARE(stylesOffered, which != 3);
        QCOMPARE(*fonts[which - 1], expected);
    }

private:
    QTemporaryDir m_settingsDir;
    std::unique_ptr<MainWindow> m_window;
};

LUMIGAL_APP_TEST_MAIN(MainWindowWiringTest)
#include "MainWindowWiringTest.moc"
