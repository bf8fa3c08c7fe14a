// SPDX-License-Identifier: MIT
#include "dialogs/DialogBase.h"

#include <QApplication>
#include <QScreen>

namespace lumigal::dialogs {

DialogBase::DialogBase(QWidget* parent, const QString& caption, QSize clientSize)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    setFont(dialogFont());
    setFixedSize(clientSize);
    setModal(true);
}

QFont DialogBase::dialogFont()
{
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}

void DialogBase::showEvent(QShowEvent* event)
{
    // Centred on the screen rather than over the main window, wherever that one stands.
    if (const QScreen* target = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(target->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

} // namespace lumigal::dialogs
