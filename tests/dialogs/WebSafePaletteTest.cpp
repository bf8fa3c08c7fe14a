// SPDX-License-Identifier: MIT
#include "dialogs/WebSafePalette.h"
#include "dialogs/ColorConvert.h"

#include <QtTest>

#include <array>
#include <set>

using namespace lumigal;
using namespace lumigal::dialogs;

namespace {

// A block is 6 cells of 10 columns plus one closing column, 61 in all, and 6 blocks make 366.
constexpr int W = 366;
// 6 bands of 10 rows and one closing row make 61.
constexpr int H = 61;

// The picture as the rule describes it, built independently of the code under test: a black
// ground with 6 bands x 6 blocks x 6 cells of 9 x 9 pixels painted on it.
std::array<std::array<ColorValue, W>, H> expectedPicture()
{
    // The empty braces set each pixel to 0, which is black, so the lines that the loops leave
    // unpainted need no code.
    std::array<std::array<ColorValue, W>, H> picture {};
    for (int band = 0; band < 6; ++band)
        for (int block = 0; block < 6; ++block)
            for (int cell = 0; cell < 6; ++cell) {
                // Red grows with the block, green falls with the band and blue grows with the
                // cell, in steps of 33 hex. Index 5 gives FF for red and blue, and 00 for green.
                const ColorValue red = 0x33u * ColorValue(block);
                const ColorValue green = 0xFFu - 0x33u * ColorValue(band);
                const ColorValue blue = 0x33u * ColorValue(cell);
                // The offset of 1 leaves a black line before each cell. Block 5, cell 5 covers
                // columns 305 + 50 + 1 = 356 to 364, which leaves column 365 as the right border.
                // The channels are then packed with red lowest, so block 1, band 0, cell 0 is
                // 0x00FF33.
                for (int y = 10 * band + 1; y <= 10 * band + 9; ++y)
                    for (int x = 61 * block + 10 * cell + 1; x <= 61 * block + 10 * cell + 9; ++x)
                        picture[std::size_t(y)][std::size_t(x)] = red | green << 8 | blue << 16;
            }
    return picture;
}

// "RRGGBB" as HTML writes it, from a 0x00BBGGRR value.
QString htmlName(ColorValue color)
{
    // QColor names a colour as #rrggbb, so the first character is cut off. 0x00FF33 comes out as
    // 33FF00.
    return toQColor(color).name(QColor::HexRgb).mid(1).toUpper();
}

} // namespace

// Checks the palette from two sides: against a picture computed from the same rule, and against
// points and colours written out by hand, which would still expose a mistake made in both
// formulas.
class PaletteRuleTest : public QObject {
    Q_OBJECT
private slots:
    // Compares all 22326 points but reports just the first mismatch, since QFAIL leaves the test.
    void everyPointShowsItsCellOrBlack()
    {
        const auto expected = expectedPicture();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (paletteColorAt(x, y) != expected[std::size_t(y)][std::size_t(x)])
                    QFAIL(qPrintable(
                        QStringLiteral("(%1, %2) gives %3, the rule %4")
                            .arg(x)
                            .arg(y)
                            .arg(htmlName(paletteColorAt(x, y)), htmlName(expected[std::size_t(y)][std::size_t(x)]))));
    }

    void thePictureShowsWhatPaletteColorAtGives()
    {
        const QImage& picture = webSafePalette();
        // The size is checked first because a failed comparison ends the test, so the loops below
        // do not read pixels outside a smaller image.
        QCOMPARE(picture.size(), QSize(W, H));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (fromQColor(picture.pixelColor(x, y)) != paletteColorAt(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));
    }

    void landmarks_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("html");
        QTest::newRow("the top-left cell is pure green") << 1 << 1 << "00FF00";
        QTest::newRow("the top-left cell is green up to its last pixel") << 9 << 9 << "00FF00";
        QTest::newRow("the last cell of the top band is white") << 364 << 5 << "FFFFFF";
        QTest::newRow("the first cell of the bottom band is black") << 5 << 55 << "000000";
        QTest::newRow("the bottom-right cell is magenta") << 364 << 59 << "FF00FF";
        QTest::newRow("the second block starts with red 33") << 62 << 1 << "33FF00";
        QTest::newRow("the second cell of a block adds blue 33") << 11 << 1 << "00FF33";
        QTest::newRow("the second band lowers green to CC") << 1 << 11 << "00CC00";
        // Column 145 is 23 past the start of block 2 at 122, which is cell 2, and row 35 is in
        // band 3. Red is 2 x 33 = 66, green FF - 99 = 66 and blue 2 x 33 = 66.
        QTest::newRow("the third cell of the third block in the fourth band is grey 666666") << 145 << 35 << "666666";
    }
    void landmarks()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, html);
        QCOMPARE(htmlName(paletteColorAt(x, y)), html);
    }

    void blackLines_data()
    {
        QTest::addColumn<bool>("isColumn");
        QTest::addColumn<int>("at");
        QTest::newRow("the top border is row 0") << false << 0;
        QTest::newRow("bands 0 and 1 are parted by row 10") << false << 10;
        QTest::newRow("bands 2 and 3 are parted by row 30") << false << 30;
        QTest::newRow("bands 4 and 5 are parted by row 50") << false << 50;
        QTest::newRow("the bottom border is row 60") << false << 60;
        QTest::newRow("the left border is column 0") << true << 0;
        QTest::newRow("cells 0 and 1 of the first block are parted by column 10") << true << 10;
        QTest::newRow("cells 4 and 5 of the first block are parted by column 50") << true << 50;
        // Two black columns meet between blocks: 60 closes the first block and 61 opens the
        // second. Between cells of one block, and between bands, there is a single line.
        QTest::newRow("the first gap column after the first block is 60") << true << 60;
        QTest::newRow("the second gap column after the first block is 61") << true << 61;
        // The third block starts at 2 x 61 = 122, and its first inner line is 10 further on.
        QTest::newRow("cells 0 and 1 of the third block are parted by column 132") << true << 132;
        QTest::newRow("the gap before the last block is column 304") << true << 304;
        QTest::newRow("the gap before the last block is also column 305") << true << 305;
        QTest::newRow("cells 4 and 5 of the last block are parted by column 355") << true << 355;
        QTest::newRow("the right border is column 365") << true << 365;
    }
    void blackLines()
    {
        QFETCH(bool, isColumn);
        QFETCH(int, at);
        // A column is as long as the picture is high and a row as long as it is wide, so the whole
        // line is walked and not one sample of it.
        const int length = isColumn ? H : W;
        for (int i = 0; i < length; ++i) {
            const int x = isColumn ? at : i;
            const int y = isColumn ? i : at;
            QVERIFY2(paletteColorAt(x, y) == Black, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
    }

    // The counterpart of blackLines: it fails if a line is too thick or shifted by a pixel. The
    // points lie in the top two bands, where green is FF or CC, so no cell hit here is itself
    // black.
    void cellsNextToALineKeepTheirColour_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("the last column of a cell before a line") << 9 << 1;
        QTest::newRow("the first column of a cell after a line") << 11 << 1;
        QTest::newRow("the last column of a block before the gap") << 59 << 1;
        QTest::newRow("the first column of the next block after the gap") << 62 << 1;
        QTest::newRow("the last row of a band") << 1 << 9;
        QTest::newRow("the first row of the next band") << 1 << 11;
    }
    void cellsNextToALineKeepTheirColour()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QVERIFY(paletteColorAt(x, y) != Black);
    }

    void eachWebSafeColourAppearsInExactlyOneCell()
    {
        // A set drops duplicates, so a size of 216 means that the 6 x 6 x 6 cell centres all
        // differ. An offset of 5 is the middle of the painted pixels 1 to 9.
        std::set<ColorValue> colours;
        for (int band = 0; band < 6; ++band)
            for (int block = 0; block < 6; ++block)
                for (int cell = 0; cell < 6; ++cell)
                    colours.insert(paletteColorAt(61 * block + 10 * cell + 5, 10 * band + 5));
        QCOMPARE(colours.size(), std::size_t(216));
        // A byte divisible by 33 hex has six possible values, which allows 216 colours over three
        // channels. With 216 different ones found, none is missing.
        for (ColorValue colour : colours)
            for (int shift : { 0, 8, 16 })
                QCOMPARE(((colour >> shift) & 0xFF) % 0x33, 0u);
    }

    void pointsOutsideThePictureAreBlack()
    {
        // One step beyond each edge. The negative side needs its own check because integer
        // division rounds toward zero: -1 / 61 is 0, which would count column -1 as part of the
        // first block.
        QCOMPARE(paletteColorAt(-1, 5), Black);
        QCOMPARE(paletteColorAt(366, 5), Black);
        QCOMPARE(paletteColorAt(5, -1), Black);
        QCOMPARE(paletteColorAt(5, 61), Black);
    }
};

QTEST_MAIN(PaletteRuleTest)
#include "WebSafePaletteTest.moc"
