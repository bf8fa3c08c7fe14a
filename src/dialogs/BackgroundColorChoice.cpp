// SPDX-License-Identifier: MIT
#include "dialogs/BackgroundColorChoice.h"

#include "dialogs/ColorConvert.h"
#include "dialogs/WebSafeDialog.h"

#include <QColorDialog>

namespace lumigal::dialogs {

namespace {
// The standard colour dialog, made at its first use and deliberately never destroyed: Qt
// writes the custom colours into a settings file of its own whenever a colour dialog is
// destroyed, and this program keeps them for its lifetime only.
QColorDialog& standardColorDialog()
{
    static QColorDialog* const dialog = [] {
        auto* made = new QColorDialog;
        made->setOption(QColorDialog::DontUseNativeDialog); // always with the 16 custom slots
        return made;
    }();
    return *dialog;
}
} // namespace

std::optional<ColorValue> BackgroundColorChoice::choose(bool webSafe)
{
    if (!webSafe)
        return runColorDialog();
    if (m_palette.exec() != QDialog::Accepted)
        return std::nullopt;
    return m_palette.sampleColor();
}

std::optional<ColorValue> BackgroundColorChoice::runColorDialog()
{
    QColorDialog& dialog = standardColorDialog();
    // The custom colours are shared by every colour dialog of the process, so they are put
    // back before each opening: a cancelled opening keeps none of its edits.
    for (int slot = 0; slot < int(m_customColors.size()); ++slot)
        QColorDialog::setCustomColor(slot, toQColor(m_customColors[std::size_t(slot)]));
    dialog.setCurrentColor(toQColor(m_currentColor));

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    m_currentColor = fromQColor(dialog.selectedColor());
    for (int slot = 0; slot < int(m_customColors.size()); ++slot)
        m_customColors[std::size_t(slot)] = fromQColor(QColorDialog::customColor(slot));
    return m_currentColor;
}

} // namespace lumigal::dialogs
