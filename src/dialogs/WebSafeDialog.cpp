// SPDX-License-Identifier: MIT
#include "dialogs/WebSafeDialog.h"

#include "dialogs/ColorConvert.h"
#include "dialogs/GradientBackdrop.h"
#include "dialogs/PalettePicture.h"
#include "dialogs/WebSafePalette.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace lumigal::dialogs {

// The children are created in the order the header declares them, and later siblings lie on top.
// The backdrop must therefore stay declared before the sample label, or it would cover the text.
WebSafeDialog::WebSafeDialog(QWidget* parent)
    : DialogBase(parent, QStringLiteral("Colorselect (216 Color-Palett)"), QSize(562, 90))
    , m_bevel(named(new QFrame(this), "Bevel1"))
    , m_palettePicture(named(new PalettePicture(this), "Image1"))
    , m_backdrop(named(new GradientBackdrop(this), "BI_GradientButton1"))
    , m_sampleLabel(named(new QLabel(this), "Label1"))
    , m_okButton(named(new QPushButton(QStringLiteral("OK"), this), "OKBtn"))
    , m_cancelButton(named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn"))
{
    m_bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_bevel->setGeometry(8, 8, 461, 73);
    m_palettePicture->move(16, 16);
    // Lies inside the bevel, which spans x 8 to 469 and y 8 to 81; the backdrop ends at 461 and
    // 77.
    m_backdrop->setGeometry(388, 16, 73, 61);

    // The sample stands over the backdrop and lets it show through.
    QFont sampleFont(QStringLiteral("Arial"));
    sampleFont.setPointSize(10);
    sampleFont.setBold(true);
    m_sampleLabel->setFont(sampleFont);
    m_sampleLabel->setText(QStringLiteral("Sample\nSample\nSample\nSample"));
    m_sampleLabel->setAttribute(Qt::WA_TranslucentBackground);
    m_sampleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_sampleLabel->move(400, 14);
    // Comes after the font and the text because it also sizes the label to them. m_sampleColor
    // already holds its initial black here.
    showSampleColor();

    m_okButton->setGeometry(479, 8, 75, 25);
    m_okButton->setDefault(true);
    m_cancelButton->setGeometry(479, 40, 75, 25);

    connect(m_palettePicture, &PalettePicture::mouseDown, this, &WebSafeDialog::onPaletteMouseDown);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void WebSafeDialog::onPaletteMouseDown(Qt::MouseButton, int x, int y)
{
    // The pick is stored first, since showSampleColor takes the colour from the member.
    m_sampleColor = paletteColorAt(x, y);
    showSampleColor();
}

void WebSafeDialog::showSampleColor()
{
    // palette() gives read-only access, so a copy is changed and set back; the other colour roles
    // stay as they were.
    QPalette palette = m_sampleLabel->palette();
    palette.setColor(QPalette::WindowText, toQColor(m_sampleColor));
    m_sampleLabel->setPalette(palette);
    // No layout manages the label, so it has to be fitted to its four lines here or they could be
    // cut off.
    m_sampleLabel->adjustSize();
}

} // namespace lumigal::dialogs
