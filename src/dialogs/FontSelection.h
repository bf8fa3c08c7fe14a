// SPDX-License-Identifier: MIT
#pragma once

#include "settings/GalleryOptions.h"

namespace lumigal::dialogs {

class FontDialog;

/// Whether the font dialog offers the four styles for the font it edits.
enum class FontStyles { Editable, Fixed };

/// What each "Select" button of the main window does with its font: puts the font's face into
/// the dialog's list and the whole font into the sample, shows the dialog modally and, when it
/// ends with OK, copies the whole sample back into `font`; on Cancel, Esc or the close box
/// `font` stays as it was. With FontStyles::Fixed (the page caption's font) the "Font
/// attribute" group is hidden while the dialog is open, so the styles come back as they went
/// in. Returns whether the dialog ended with OK.
bool selectFont(FontDialog& dialog, FontSpec& font, FontStyles styles);

} // namespace lumigal::dialogs
