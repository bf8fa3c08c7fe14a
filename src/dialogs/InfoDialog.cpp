// SPDX-License-Identifier: MIT
#include "dialogs/InfoDialog.h"

#include "BuildConfig.h"
#include "dialogs/Desktop.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <algorithm>

namespace lumigal::dialogs {

namespace {
// The desktop picks the program for the link; whether one was found is not looked at, and
// the dialog stays as it was either way.
void openLink(const QString& link)
{
    currentDesktop().openUrl(QUrl(link));
}
} // namespace

InfoDialog::InfoDialog(QWidget* parent)
    : DialogBase(
        parent, QStringLiteral("Lumigal -> HTML-File V") + QString::fromUtf8(config::ShortVersion), QSize(384, 176))
    , m_bevel(named(new QFrame(this), "Bevel1"))
    , m_notice(named(new QPlainTextEdit(this), "Memo1"))
    , m_okButton(named(new QPushButton(QStringLiteral("OK"), this), "OKBtn"))
    , m_mailButton(named(new QPushButton(QStringLiteral("Mail"), this), "mail_write"))
    , m_websiteButton(named(new QPushButton(QStringLiteral("Website"), this), "web_site"))
{
    m_bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_bevel->setGeometry(8, 8, 281, 161);
    m_notice->setGeometry(16, 16, 265, 149);
    m_notice->setReadOnly(true);
    m_notice->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // long lines wrap
    m_notice->document()->setDocumentMargin(2);
    m_notice->setPlainText(noticeLines().join(QLatin1Char('\n')));
    fitNoticeFont();
    m_okButton->setGeometry(300, 8, 75, 25);
    m_okButton->setDefault(true);
    m_mailButton->setGeometry(300, 68, 75, 25);
    m_websiteButton->setGeometry(300, 98, 75, 25);

    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_mailButton, &QPushButton::clicked, this, &InfoDialog::onMailClicked);
    connect(m_websiteButton, &QPushButton::clicked, this, &InfoDialog::onWebsiteClicked);
}

void InfoDialog::fitNoticeFont()
{
    // The notice was laid out for a narrow 8-point font; desktop fonts are wider and taller, so
    // step down until every line shows whole without scrolling (but not below legibility).
    const QStringList lines = noticeLines();
    const int chrome = 2 * (m_notice->frameWidth() + int(m_notice->document()->documentMargin())) + 2;
    QFont font = m_notice->font();
    for (int pixels = QFontInfo(font).pixelSize(); pixels >= 9; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        if ((metrics.lineSpacing() + 1) * int(lines.size()) + chrome <= m_notice->height()
            && widest + chrome <= m_notice->width()) {
            // Everything shows: a scroll bar would only take room from the text.
            m_notice->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            break;
        }
    }
    m_notice->setFont(font);
}

QStringList InfoDialog::noticeLines()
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

void InfoDialog::onMailClicked()
{
    openLink(QStringLiteral("mailto:") + QString::fromUtf8(config::ContactMailAddress));
}

void InfoDialog::onWebsiteClicked()
{
    openLink(QString::fromUtf8(config::SharewarePageUrl));
}

void InfoDialog::showEvent(QShowEvent* event)
{
    // Enter reaches "OK" from the start: the read-only notice would not pass it on.
    m_okButton->setFocus();
    DialogBase::showEvent(event);
}

} // namespace lumigal::dialogs
