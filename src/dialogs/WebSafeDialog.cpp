#include "dialogs/WebSafeDialog.h"

#include "dialogs/ColorConvert.h"
#include "dialogs/GradientBackdrop.h"
#include "dialogs/PalettePicture.h"
#include "dialogs/WebSafePalette.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace lumigal {

Tdialog216::Tdialog216(QWidget* parent)
    : DialogBase(parent, QStringLiteral("Colorselect (216 Color-Palett)"), QSize(562, 90))
    , Bevel1(Named(new QFrame(this), "Bevel1"))
    , Image1(Named(new PalettePicture(this), "Image1"))
    , BI_GradientButton1(Named(new GradientBackdrop(this), "BI_GradientButton1"))
    , Label1(Named(new QLabel(this), "Label1"))
    , OKBtn(Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn"))
    , CancelBtn(Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn"))
{
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 461, 73);
    Image1->move(16, 16);
    BI_GradientButton1->setGeometry(388, 16, 73, 61);

    // The sample stands over the backdrop and lets it show through.
    QFont sampleFont(QStringLiteral("Arial"));
    sampleFont.setPointSize(10);
    sampleFont.setBold(true);
    Label1->setFont(sampleFont);
    Label1->setText(QStringLiteral("Sample\nSample\nSample\nSample"));
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label1->move(400, 14);
    ShowSampleColor();

    OKBtn->setGeometry(479, 8, 75, 25);
    OKBtn->setDefault(true);
    CancelBtn->setGeometry(479, 40, 75, 25);

    connect(Image1, &PalettePicture::mouseDown, this, &Tdialog216::Image1MouseDown);
    connect(OKBtn, &QPushButton::clicked, this, &Tdialog216::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void Tdialog216::Image1MouseDown(Qt::MouseButton, int x, int y)
{
    sampleColor_ = PaletteColorAt(x, y);
    ShowSampleColor();
}

void Tdialog216::OKBtnClick()
{
    accept();
}

void Tdialog216::ShowSampleColor()
{
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, ToQColor(sampleColor_));
    Label1->setPalette(palette);
    Label1->adjustSize();
}

} // namespace lumigal
