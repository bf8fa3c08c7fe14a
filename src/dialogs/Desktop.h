// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUrl>

class QWidget;

namespace lumigal::dialogs {

/// What a file dialog is for: picking a name to write or an existing file to read.
enum class FileDialogKind { Save, Open };

/// The answers to the box after the settings could not be saved on closing.
enum class SaveFailureChoice { Retry, CloseWithoutSaving, Cancel };

/// Everything the window asks of the desktop that would stop or leave the program: message
/// boxes, file dialogs and the shell. The program uses the Qt implementation; tests install
/// their own so that nothing blocks and every request can be checked.
class Desktop {
public:
    virtual ~Desktop() = default;

    /// A modal error box.
    virtual void showError(QWidget* parent, const QString& title, const QString& text) = 0;
    /// A modal error box offering "Retry", "Close without saving" and "Cancel" (the default,
    /// also for Escape). A desktop that cannot ask shows the error and answers Cancel.
    virtual SaveFailureChoice askAfterFailedSave(QWidget* parent, const QString& title, const QString& text)
    {
        showError(parent, title, text);
        return SaveFailureChoice::Cancel;
    }
    /// A modal question box with "Yes" and "No" (the default, also for Escape); true for Yes.
    /// A desktop that cannot ask answers No.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& text)
    {
        (void)parent;
        (void)title;
        (void)text;
        return false;
    }
    /// A modal information box.
    virtual void showInfo(QWidget* parent, const QString& title, const QString& text) = 0;
    /// Hands url to the user's default program for it; false when the shell refused.
    virtual bool openUrl(const QUrl& url) = 0;
    /// A modal file dialog; filter in Qt's syntax. Returns the chosen full path, or an empty
    /// string when the user cancelled.
    virtual QString chooseFile(
        QWidget* parent, FileDialogKind kind, const QString& title, const QString& filter, const QString& startPath)
        = 0;
};

/// The desktop in use: the one given to setDesktop(), else the Qt implementation.
Desktop& currentDesktop();

/// Replaces the desktop (nullptr restores the Qt implementation). The caller keeps ownership.
void setDesktop(Desktop* desktop);

/// A text of the core as a message box shows it: "\r" (alone or before "\n") is a line break.
QString boxText(const QString& text);

} // namespace lumigal::dialogs
