// SPDX-License-Identifier: MIT
#pragma once

#include "dialogs/DialogBase.h"

#include <QStringList>

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace lumigal::dialogs {

/// The info dialog: a short notice with the web pages of the program's editions and the
/// address for ideas, and two buttons that hand the improved edition's page and a new mail to
/// the desktop. It holds no state and changes no option; Enter and Esc close it like "OK".
class InfoDialog : public DialogBase {
    Q_OBJECT
public:
    explicit InfoDialog(QWidget* parent = nullptr);

    /// The eleven lines of the notice.
    static QStringList noticeLines();

    /// Opens a new mail to the contact address; the dialog stays open.
    void onMailClicked();
    /// Opens the improved edition's web page; the dialog stays open.
    void onWebsiteClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* const m_bevel;
    QPlainTextEdit* const m_notice;
    QPushButton* const m_okButton;
    QPushButton* const m_mailButton;
    QPushButton* const m_websiteButton;

    void fitNoticeFont();
};

} // namespace lumigal::dialogs
