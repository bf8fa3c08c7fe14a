// SPDX-License-Identifier: MIT
#pragma once

#include "dialogs/Desktop.h"

#include <QLineEdit>

class QToolButton;

namespace lumigal::app {

/// A filter written as "description|patterns|description|patterns" (patterns separated by
/// ";") in Qt's syntax: "description (p1 p2);;...". A description's own "(...)" is replaced
/// by the patterns, and "*.*" becomes "*", which on Linux also matches names without a dot.
QString qtFileFilter(const QString& pairs);

/// A name as the edit shows it: enclosed in double quotes when it contains a blank.
QString quotedFileName(const QString& name);
/// The name a shown text stands for: without one enclosing pair of double quotes.
QString unquotedFileName(const QString& text);

/// A text field for a file name with a browse button at its right end that opens a file
/// dialog (from the keyboard: Alt+Down or F4). On Linux every name is a valid file name, so
/// the edit refuses none.
class FileNameEdit : public QLineEdit {
    Q_OBJECT
public:
    /// filterPairs in the "description|patterns|..." form; buttonWidth in pixels.
    FileNameEdit(dialogs::FileDialogKind kind, const QString& dialogTitle, const QString& filterPairs, int buttonWidth,
        QWidget* parent = nullptr);

    /// The name without the quotes the edit may show.
    QString fileName() const;
    /// Shows name, quoted when it contains a blank.
    void setFileName(const QString& name);

    /// Opens the file dialog; a confirmed file replaces the text by its full path.
    void browse();

    QToolButton* browseButton() const { return m_button; }
    QString dialogTitle() const { return m_title; }
    QString dialogFilter() const { return m_filter; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    dialogs::FileDialogKind m_kind;
    QString m_title;
    QString m_filter;
    QToolButton* m_button;
};

} // namespace lumigal::app
