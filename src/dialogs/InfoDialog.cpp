#include "dialogs/InfoDialog.h"

#include "BuildConfig.h"

#include <QDesktopServices>
#include <QFontInfo>
#include <QFontMetrics>

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <algorithm>

namespace lumigal {

namespace {
// The desktop picks the program for the link; whether one was found is not looked at, and
// the dialog stays as it was either way.
void OpenLink(const QString& link)
{
    QDesktopServices::openUrl(QUrl(link));
}
} // namespace

TInfo_dlg::TInfo_dlg(QWidget* parent)
    : DialogBase(parent, QStringLiteral("Lumigal -> HTML-File V1.5"), QSize(384, 176))
    , Bevel1(Named(new QFrame(this), "Bevel1"))
    , Memo1(Named(new QPlainTextEdit(this), "Memo1"))
    , OKBtn(Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn"))
    , mail_write(Named(new QPushButton(QStringLiteral("Mail"), this), "mail_write"))
    , web_site(Named(new QPushButton(QStringLiteral("Website"), this), "web_site"))
{
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 8, 281, 161);
    Memo1->setGeometry(16, 16, 265, 149);
    Memo1->setReadOnly(true);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // long lines wrap
    Memo1->document()->setDocumentMargin(2);
    Memo1->setPlainText(MemoLines().join(QLatin1Char('\n')));
    FitMemoFont();
    OKBtn->setGeometry(300, 8, 75, 25);
    OKBtn->setDefault(true);
    mail_write->setGeometry(300, 68, 75, 25);
    web_site->setGeometry(300, 98, 75, 25);

    connect(OKBtn, &QPushButton::clicked, this, &TInfo_dlg::OKBtnClick);
    connect(mail_write, &QPushButton::clicked, this, &TInfo_dlg::mail_writeClick);
    connect(web_site, &QPushButton::clicked, this, &TInfo_dlg::web_siteClick);
}

void TInfo_dlg::FitMemoFont()
{
    // The notice was laid out for a narrow 8-point font; desktop fonts are wider and taller, so
    // step down until every line shows whole without scrolling (but not below legibility).
    const QStringList lines = MemoLines();
    const int chrome = 2 * (Memo1->frameWidth() + int(Memo1->document()->documentMargin())) + 2;
    QFont font = Memo1->font();
    for (int pixels = QFontInfo(font).pixelSize(); pixels >= 9; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        if ((metrics.lineSpacing() + 1) * int(lines.size()) + chrome <= Memo1->height()
            && widest + chrome <= Memo1->width()) {
            // Everything shows: a scroll bar would only take room from the text.
            Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            break;
        }
    }
    Memo1->setFont(font);
}

QStringList TInfo_dlg::MemoLines()
{
    const QString blank = QStringLiteral(" ");
    return {
        QString(),
        blank + QString::fromUtf8(config::FreewarePageUrl),
        QString(),
        QString(),
        blank,
        QString(),
        blank + QString::fromUtf8(config::SharewarePageUrl),
        QString(),
        QStringLiteral("Mail me if you have an idea for next version:"),
        QString(),
        QString::fromUtf8(config::ContactMailAddress),
    };
}

void TInfo_dlg::OKBtnClick()
{
    accept();
}

void TInfo_dlg::mail_writeClick()
{
    OpenLink(QStringLiteral("mailto:") + QString::fromUtf8(config::ContactMailAddress));
}

void TInfo_dlg::web_siteClick()
{
    OpenLink(QString::fromUtf8(config::SharewarePageUrl));
}

void TInfo_dlg::showEvent(QShowEvent* event)
{
    // Enter reaches "OK" from the start: the read-only notice would not pass it on.
    OKBtn->setFocus();
    DialogBase::showEvent(event);
}

} // namespace lumigal
