// SPDX-License-Identifier: MIT
#include "dialogs/Desktop.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace lumigal::dialogs {
namespace {

// Holds no data, so one shared instance can serve every caller. The message boxes and file dialogs
// run their own event loop and return only after the user has closed them, so other events are
// handled while a caller waits.
class QtDesktop final : public Desktop {
public:
    void showError(QWidget* parent, const QString& title, const QString& text) override
    {
        QMessageBox::critical(parent, title, text);
    }

    SaveFailureChoice askAfterFailedSave(QWidget* parent, const QString& title, const QString& text) override
    {
        // NoButton leaves the box empty, so it shows just the three buttons added below. The box
        // owns them and dies with this call; their pointers serve only for the comparison.
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::NoButton, parent);
        QPushButton* retry = box.addButton(QMessageBox::Retry);
        QPushButton* discard = box.addButton(QStringLiteral("Close without saving"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        // The clicked button is compared by pointer because exec() returns no standard code for a
        // button with custom text. Whatever is neither retry nor discard counts as Cancel.
        if (box.clickedButton() == retry)
            return SaveFailureChoice::Retry;
        return box.clickedButton() == discard ? SaveFailureChoice::CloseWithoutSaving : SaveFailureChoice::Cancel;
    }

    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override
    {
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    }

    void showInfo(QWidget* parent, const QString& title, const QString& text) override
    {
        QMessageBox::information(parent, title, text);
    }

    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    QString chooseFile(QWidget* parent, FileDialogKind kind, const QString& title, const QString& filter,
        const QString& startPath) override
    {
        if (kind == FileDialogKind::Save) {
            // Choosing a name writes nothing yet, so there is nothing to confirm here.
            return QFileDialog::getSaveFileName(
                parent, title, startPath, filter, nullptr, QFileDialog::DontConfirmOverwrite);
        }
        return QFileDialog::getOpenFileName(parent, title, startPath, filter);
    }
};

Desktop* g_desktop = nullptr;

} // namespace

Desktop& currentDesktop()
{
    // Built on the first call. The pointer is tested on each call, so setDesktop() affects the
    // next call but not a reference a caller already holds.
    static QtDesktop qtDesktop;
    return g_desktop ? *g_desktop : qtDesktop;
}

void setDesktop(Desktop* desktop)
{
    g_desktop = desktop;
}

QString boxText(const QString& text)
{
    QString result = text;
    // Pairs go first: "a\r\nb" becomes "a\nb". Replacing single "\r" first would turn it into
    // "a\n\nb", an extra empty line.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

} // namespace lumigal::dialogs
