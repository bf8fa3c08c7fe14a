// SPDX-License-Identifier: MIT
#pragma once

#include "dialogs/DialogBase.h"
#include "settings/GalleryOptions.h"

#include <string>
#include <vector>

class QPushButton;

namespace lumigal {
struct StoredOption;
}

namespace lumigal::dialogs {

/// One line of the web options dialog: the stored option it edits and how it is shown. The
/// option's kind decides the control: a check box for a flag, a number box (in the option's
/// range) for a number, or a list of choices when the row names them, a text edit for a text.
struct WebOptionRow {
    /// The control's objectName, by which tests find it.
    std::string Name;
    /// A check box's caption, or the label before any other control.
    QString Caption;
    QString ToolTip;
    const StoredOption* Option;
    /// Meaningful only for the modern page style: disabled while the classic style is chosen.
    bool NeedsModern = false;
    /// For a number: what each value from the range's minimum up means, shown as a drop-down list
    /// instead of a number box. Empty: a number box.
    std::vector<QString> Choices = {};
};

/// The rows of the web options dialog, top to bottom: the image formats added after the
/// established four (WebP, HEIC, AVIF), in the order of the format table, then the site folder,
/// the order of the images, and what the captions show.
std::vector<WebOptionRow> webOptionRows();

/// The web options dialog: one control per row of webOptionRows(), then "OK" and "Cancel". Its
/// controls hold those options for the main window between openings (showOptions, takeOptions);
/// the window puts them back after "Cancel".
class WebOptionsDialog : public DialogBase {
    Q_OBJECT
public:
    /// A dialog of the given rows (the window's: webOptionRows()).
    explicit WebOptionsDialog(QWidget* parent = nullptr, std::vector<WebOptionRow> rows = webOptionRows());

    /// Shows the members of options that the rows edit.
    void showOptions(const GalleryOptions& options);
    /// Takes the members the rows edit from the controls into options.
    void takeOptions(GalleryOptions& options) const;
    /// Enables the rows that need the modern page style when modern is true, disables them
    /// otherwise; their values stay.
    void setModernStyle(bool modern);

    /// The control of each row, in the order of the rows.
    const std::vector<QWidget*>& controls() const { return m_controls; }

private:
    std::vector<WebOptionRow> m_rows;
    std::vector<QWidget*> m_controls;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};

} // namespace lumigal::dialogs
