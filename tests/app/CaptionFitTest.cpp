// SPDX-License-Identifier: MIT
// Condensing the window font until every caption fits the room its layout leaves it.
#include "AppTestSupport.h"

#include "app/CaptionFit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

using namespace lumigal;
using namespace lumigal::app;

namespace {

const QString Caption = QStringLiteral("Include subdirectories");

int captionAdvance(const QFont& font)
{
    return QFontMetrics(font).horizontalAdvance(Caption);
}

} // namespace

class CaptionFitTest : public QObject {
    Q_OBJECT
private slots:
    // The offscreen platform draws with FreeType, which condenses any scalable face by the
    // font's stretch, so the fitted advance can be measured here as on a desktop.
    void condensesOnlyAsFarAsTheRoomNeeds_data()
    {
        QTest::addColumn<int>("roomPercent");
        QTest::addColumn<bool>("canFit");
        QTest::newRow("a caption that fits its room keeps the font") << 100 << true;
        QTest::newRow("a caption a little too wide is condensed a little") << 96 << true;
        QTest::newRow("a caption a fifth too wide is condensed to fit") << 82 << true;
        QTest::newRow("a caption no condensing can fit stops at three quarters") << 40 << false;
    }

    void condensesOnlyAsFarAsTheRoomNeeds()
    {
        QFETCH(int, roomPercent);
        QFETCH(bool, canFit);
        const QFont base = QApplication::font();
        QWidget window;
        window.setFont(base);
        auto* label = new QLabel(Caption, &window);
        label->setGeometry(0, 0, 10, 16);
        // The room is measured against the caption's natural width as the control asks for it.
        const int room = label->sizeHint().width() * roomPercent / 100;

        const int stretch = fitCaptions(window, base, { { label, room } });

        QVERIFY2(stretch >= 75 && stretch <= 100, qPrintable(QString::number(stretch)));
        QCOMPARE(label->font().pointSizeF(), base.pointSizeF());
        QCOMPARE(label->font().family(), base.family());
        if (roomPercent >= 100) {
            QCOMPARE(stretch, 100);
            QVERIFY(label->font() == base);
        }
        if (canFit) {
            QVERIFY2(captionAdvance(label->font()) <= room,
                qPrintable(QStringLiteral("%1 > %2").arg(captionAdvance(label->font())).arg(room)));
        } else {
            QCOMPARE(stretch, 75);
            QCOMPARE(label->font().stretch(), 75);
        }
        // The control widens as far as its caption needs and its room allows.
        QCOMPARE(label->width(), qMin(label->sizeHint().width(), room));
        if (roomPercent < 100)
            QVERIFY(captionAdvance(label->font()) < captionAdvance(base));
    }
};

LUMIGAL_APP_TEST_MAIN(CaptionFitTest)
#include "CaptionFitTest.moc"
