#pragma once

class QWidget;

namespace lumigal {

class TFontAuswahlDialog;
class TInfo_dlg;
class Tdialog216;

/// The program's three dialogs. They are made once at start, hidden, and belong to the main
/// window, so they live until the program ends.
struct AppDialogs {
    TInfo_dlg* Info_dlg = nullptr;
    Tdialog216* dialog216 = nullptr;
    TFontAuswahlDialog* FontAuswahlDialog = nullptr;
};

/// Makes the dialogs, hidden, in the order info, palette, font, as children of `mainform`.
AppDialogs CreateDialogs(QWidget* mainform);

} // namespace lumigal
