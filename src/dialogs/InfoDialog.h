#pragma once

#include "dialogs/DialogBase.h"

#include <QStringList>

class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace lumigal {

/// The info dialog: a short notice with the web pages of the program's editions and the
/// address for ideas, and two buttons that hand the improved edition's page and a new mail to
/// the desktop. It holds no state and changes no option; Enter and Esc close it like "OK".
class TInfo_dlg : public DialogBase {
    Q_OBJECT
public:
    explicit TInfo_dlg(QWidget* parent = nullptr);

    /// The eleven lines of the notice.
    static QStringList MemoLines();

    /// Closes the dialog.
    void OKBtnClick();
    /// Opens a new mail to the contact address; the dialog stays open.
    void mail_writeClick();
    /// Opens the improved edition's web page; the dialog stays open.
    void web_siteClick();

    QFrame* const Bevel1;
    QPlainTextEdit* const Memo1;
    QPushButton* const OKBtn;
    QPushButton* const mail_write;
    QPushButton* const web_site;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FitMemoFont();
};

} // namespace lumigal
