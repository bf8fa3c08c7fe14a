// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

namespace lumigal::dialogs {

/// What the program's small modal dialogs share: a caption, a fixed client size that the user
/// cannot change, the platform's UI font at 8 points, and a place in the middle of the screen
/// each time the dialog opens.
class DialogBase : public QDialog {
    Q_OBJECT
public:
    /// Builds a hidden dialog; the controls are placed at pixel positions in the client area.
    DialogBase(QWidget* parent, const QString& caption, QSize clientSize);

    /// The font every dialog and its controls use unless a control says otherwise.
    static QFont dialogFont();

protected:
    void showEvent(QShowEvent* event) override;
};

/// Gives a control its name (the member it is held in), so it can be found by that name.
template <class Control> Control* named(Control* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

} // namespace lumigal::dialogs
