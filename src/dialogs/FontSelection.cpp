// SPDX-License-Identifier: MIT
#include "dialogs/FontSelection.h"

#include "dialogs/FontDialog.h"
#include "dialogs/QtText.h"

#include <QGroupBox>

namespace lumigal::dialogs {

namespace {
// Hides the style group for one opening and shows it again however the opening ends.
class StyleGroupHidden {
public:
    StyleGroupHidden(QGroupBox& group, bool hide)
        : m_group(group)
        , m_hidden(hide)
    {
        if (m_hidden)
            m_group.hide();
    }
    ~StyleGroupHidden()
    {
        if (m_hidden)
            m_group.show();
    }
    StyleGroupHidden(const StyleGroupHidden&) = delete;
    StyleGroupHidden& operator=(const StyleGroupHidden&) = delete;

private:
    QGroupBox& m_group;
    bool m_hidden;
};
} // namespace

bool selectFont(FontDialog& dialog, FontSpec& font, FontStyles styles)
{
    dialog.setListFace(fromCoreText(font.Name)); // the hidden dialog leaves the sample alone
    dialog.setSampleFont(font);
    const StyleGroupHidden styleGroup(*dialog.styleGroup(), styles == FontStyles::Fixed);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.sampleFont();
    return true;
}

} // namespace lumigal::dialogs
