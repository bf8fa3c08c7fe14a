#include "dialogs/BackgroundColorChoice.h"

#include "dialogs/ColorConvert.h"
#include "dialogs/WebSafeDialog.h"

#include <QColorDialog>

namespace lumigal {

namespace {
    // The standard colour dialog, made at its first use and deliberately never destroyed: Qt
    // writes the custom colours into a settings file of its own whenever a colour dialog is
    // destroyed, and this program keeps them for its lifetime only.
    QColorDialog& ColorDialog1()
    {
        static QColorDialog* const dialog = [] {
            auto* made = new QColorDialog;
            made->setOption(QColorDialog::DontUseNativeDialog); // always with the 16 custom slots
            return made;
        }();
        return *dialog;
    }
} // namespace

std::optional<ColorValue> BackgroundColorChoice::Choose(bool webSafe)
{
    if (!webSafe)
        return RunColorDialog();
    if (palette_.exec() != QDialog::Accepted)
        return std::nullopt;
    return palette_.SampleColor();
}

std::optional<ColorValue> BackgroundColorChoice::RunColorDialog()
{
    QColorDialog& dialog = ColorDialog1();
    // The custom colours are shared by every colour dialog of the process, so they are put
    // back before each opening: a cancelled opening keeps none of its edits.
    for (int slot = 0; slot < int(customColors_.size()); ++slot)
        QColorDialog::setCustomColor(slot, ToQColor(customColors_[std::size_t(slot)]));
    dialog.setCurrentColor(ToQColor(currentColor_));

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;

    currentColor_ = FromQColor(dialog.selectedColor());
    for (int slot = 0; slot < int(customColors_.size()); ++slot)
        customColors_[std::size_t(slot)] = FromQColor(QColorDialog::customColor(slot));
    return currentColor_;
}

} // namespace lumigal
