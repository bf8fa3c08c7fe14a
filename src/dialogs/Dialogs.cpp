#include "dialogs/Dialogs.h"

#include "dialogs/FontSelectDialog.h"
#include "dialogs/InfoDialog.h"
#include "dialogs/WebSafeDialog.h"

namespace lumigal {

AppDialogs CreateDialogs(QWidget* mainform)
{
    AppDialogs dialogs;
    dialogs.Info_dlg = new TInfo_dlg(mainform);
    dialogs.dialog216 = new Tdialog216(mainform);
    dialogs.FontAuswahlDialog = new TFontAuswahlDialog(mainform);
    return dialogs;
}

} // namespace lumigal
