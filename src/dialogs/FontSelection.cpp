#include "dialogs/FontSelection.h"

#include "dialogs/FontSelectDialog.h"

#include <QGroupBox>

namespace lumigal {

namespace {
    // Hides the style group for one opening and shows it again however the opening ends.
    class StyleGroupHidden {
    public:
        StyleGroupHidden(QGroupBox& group, bool hide)
            : group_(group)
            , hidden_(hide)
        {
            if (hidden_)
                group_.hide();
        }
        ~StyleGroupHidden()
        {
            if (hidden_)
                group_.show();
        }
        StyleGroupHidden(const StyleGroupHidden&) = delete;
        StyleGroupHidden& operator=(const StyleGroupHidden&) = delete;

    private:
        QGroupBox& group_;
        bool hidden_;
    };
} // namespace

bool SelectFont(TFontAuswahlDialog& dialog, FontSpec& font, FontStyles styles)
{
    dialog.SetListFace(QString::fromStdString(font.Name)); // the hidden dialog leaves the sample alone
    dialog.SetSampleFont(font);
    const StyleGroupHidden styleGroup(*dialog.GroupBox_Schrifstil, styles == FontStyles::Fixed);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.SampleFont();
    return true;
}

} // namespace lumigal
