// SPDX-License-Identifier: MIT
#include "dialogs/FontSelection.h"

#include "dialogs/FontDialog.h"
#include "dialogs/QtText.h"

#include <QGroupBox>
#include <QScopeGuard>

namespace lumigal::dialogs {

bool selectFont(FontDialog& dialog, FontSpec& font, FontStyles styles)
{
    dialog.setListFace(fromCoreText(font.Name)); // the hidden dialog leaves the sample alone
    dialog.setSampleFont(font);
    // The style group is hidden for this opening only, however the opening ends.
    QGroupBox* const styleGroup = dialog.styleGroup();
    const bool hideStyles = styles == FontStyles::Fixed;
    if (hideStyles)
        styleGroup->hide();
    const auto showStyles = qScopeGuard([&] {
        if (hideStyles)
            styleGroup->show();
    });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.sampleFont();
    return true;
}

} // namespace lumigal::dialogs
