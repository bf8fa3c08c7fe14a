// SPDX-License-Identifier: MIT
// The window and its dialogs on a dark desktop theme: what the layout draws in fixed colours
// keeps them, what belongs to the theme follows it.
#include "AppTestSupport.h"
#include "ControlLookup.h"

#include "app/ColorPanel.h"
#include "app/MainWindow.h"
#include "dialogs/FontDialog.h"
#include "dialogs/GradientBackdrop.h"
#include "dialogs/WebSafeDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>

using namespace lumigal;
using namespace lumigal::app;
using test::control;

namespace {

// Text roles are light (0xEE) and backgrounds dark (0x42 or less). The tests rely on this gap: a
// grey below 0x40 cannot be the theme's text, and one above 0xC0 cannot be one of its backgrounds.
QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x22, 0x22, 0x22));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Light, QColor(0x42, 0x42, 0x42));
    dark.setColor(QPalette::Midlight, QColor(0x3A, 0x3A, 0x3A));
    dark.setColor(QPalette::Mid, QColor(0x2C, 0x2C, 0x2C));
    dark.setColor(QPalette::Dark, QColor(0x22, 0x22, 0x22));
    dark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xE4));
    return dark;
}

// QRect::bottom() and right() are the last row and column inside the rectangle, hence the <= in
// both loops. The area has to lie within the image. An empty area gives 255, the lightest grey.
int darkestGrey(const QImage& image, const QRect& area)
{
    int darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    return darkest;
}

// A rectangle drawn with a one pixel pen covers one more column and row than its QRect. For a
// frame at 1,1 of size 87 by 12, right() is 87 but the line runs at x = 88, and the lower line at
// y = 13. The widened rectangle first rules out points that merely share a row or column with an
// edge.
bool onRectEdge(const QPoint& point, const QRect& frame)
{
    const bool inside = frame.adjusted(0, 0, 1, 1).contains(point);
    return inside
        && (point.x() == frame.left() || point.x() == frame.right() + 1 || point.y() == frame.top()
            || point.y() == frame.bottom() + 1);
}

void saveScreenshot(QWidget& widget, const char* name)
{
    // Saving an image does not create missing folders, so the folder has to be made first.
    QDir().mkpath(QStringLiteral(LUMIGAL_SCREENSHOT_DIR));
    const QString path = QStringLiteral(LUMIGAL_SCREENSHOT_DIR "/") + QLatin1String(name);
    QVERIFY2(widget.grab().save(path), qPrintable(path));
}

} // namespace

class DarkThemeTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before the first test, so every widget created later starts with the dark
    // palette.
    void initTestCase() { QApplication::setPalette(darkPalette()); }

    void theSwatchsLeftCaptionStaysBlack()
    {
        ColorPanel panel;
        panel.resize(90, 15);
        panel.setColor(White);
        const QImage image = panel.grab().toImage();
        // The left caption over a white swatch: its darkest pixels are black, not the theme's
        // light text colour.
        QVERIFY(darkestGrey(image, QRect(2, 2, 40, 11)) < 0x40);
    }

    void keyboardFocusFramesTheSwatchWithoutTintingIt_data()
    {
        QTest::addColumn<ColorValue>("color");
        QTest::newRow("a white swatch") << White;
        QTest::newRow("a dark blue swatch") << ColorValue(0x663311);
    }

    void keyboardFocusFramesTheSwatchWithoutTintingIt()
    {
        QFETCH(ColorValue, color);
        QWidget window;
        window.resize(120, 40);
        auto* panel = new ColorPanel(&window);
        panel->setGeometry(10, 10, 90, 15);
        panel->setColor(color);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        panel->clearFocus(); // an activated window gives its only control the focus
        QVERIFY(!panel->hasFocus());
        const QImage plain = panel->grab().toImage();
        // The reason tells the panel that the focus came by keyboard. The two pictures are taken
        // just before and just after, so the focus is the only intended difference.
        panel->setFocus(Qt::TabFocusReason);
        QVERIFY(panel->hasFocus());
        const QImage focused = panel->grab().toImage();

        // The rectangle on which the focus line is expected, one pixel inside the contents. It has
        // to match the way ColorPanel draws its frame, or correct pixels would be reported as
        // changes inside the swatch.
        const QRect frame = panel->contentsRect().adjusted(1, 1, -2, -2);
        int changed = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (plain.pixel(x, y) != focused.pixel(x, y)) {
                    QVERIFY2(onRectEdge(QPoint(x, y), frame),
                        qPrintable(QStringLiteral("pixel %1,%2 changed inside the swatch").arg(x).arg(y)));
                    ++changed;
                }
        // If nothing changed, the loop above would pass without checking a pixel. The limit is far
        // below a full outline (198 pixels for 87 by 12), which leaves room for a dotted line.
        QVERIFY2(changed > 20, "the focus shows no frame");
    }

    void theSampleBackdropsKeepTheirFixedShades_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("the palette dialog") << QStringLiteral("palette");
        QTest::newRow("the font dialog") << QStringLiteral("font");
    }

    void theSampleBackdropsKeepTheirFixedShades()
    {
        QFETCH(QString, dialog);
        std::unique_ptr<QDialog> shown;
        if (dialog == QLatin1String("palette"))
            shown = std::make_unique<dialogs::WebSafeDialog>(nullptr);
        else
            shown = std::make_unique<dialogs::FontDialog>(nullptr, QStringList { QStringLiteral("Arial") });
        // Both dialogs use the same object name for their backdrop, so one lookup serves both
        // rows.
        auto* backdrop = control<dialogs::GradientBackdrop>(shown.get(), "BI_GradientButton1");
        const QImage image = backdrop->grab().toImage();
        // White at the top, the classic shadow grey at the bottom: not the theme's dark shades.
        QVERIFY(qGray(image.pixel(36, 0)) >= qGray(dialogs::BackdropTop.rgb()) - 4);
        // The last row is compared in both directions, within 4 grey levels, because a shade too
        // dark or too light would be wrong. At the top only too dark a shade counts.
        QVERIFY(qAbs(qGray(image.pixel(36, image.height() - 1)) - qGray(dialogs::BackdropBottom.rgb())) <= 4);
        saveScreenshot(*shown, dialog == QLatin1String("palette") ? "dark-palette-dialog.png" : "dark-font-dialog.png");
    }

    void theFontListMarksTakeTheThemesTextColour()
    {
        dialogs::FontDialog dialog(nullptr, QStringList { QStringLiteral("Arial") });
        const auto* list = control<QComboBox>(&dialog, "FontComboBox_");
        const QImage mark = list->itemIcon(0).pixmap(16, 16).toImage();
        // The theme's text is light here; a mark drawn in black and grey has no light pixel.
        QVERIFY(qGray(list->palette().color(QPalette::Text).rgb()) > 0xC0);
        bool hasText = false;
        for (int y = 0; y < mark.height(); ++y)
            for (int x = 0; x < mark.width(); ++x) {
                const QColor pixel = mark.pixelColor(x, y);
                // Mostly transparent pixels are skipped, since their stored colour is hardly seen.
                // One clearly visible light pixel is enough.
                if (pixel.alpha() > 128 && qGray(pixel.rgb()) > 0xC0)
                    hasText = true;
            }
        QVERIFY2(hasText, "the mark is not drawn in the list's text colour");
    }

    // Checks only that the window appears and that its picture can be saved. The colours are left
    // to whoever looks at the picture.
    void theWindowOnADarkTheme()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        scratch.enter();
        MainWindow form(scratch.settings());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        saveScreenshot(form, "dark-mainform.png");
    }
};

LUMIGAL_APP_TEST_MAIN(DarkThemeTest)
#include "DarkThemeTest.moc"
