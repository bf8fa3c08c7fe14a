// SPDX-License-Identifier: MIT
#include "dialogs/Dialogs.h"

#include "dialogs/FontDialog.h"
#include "dialogs/InfoDialog.h"
#include "dialogs/WebSafeDialog.h"

namespace lumigal::dialogs {

AppDialogs createDialogs(QWidget* window)
{
    AppDialogs dialogs;
    // Qt's parent-child ownership deletes the dialogs with the window, so the struct carries
    // borrowed pointers and copies need no cleanup.
    dialogs.Info = new InfoDialog(window);
    dialogs.WebSafe = new WebSafeDialog(window);
    dialogs.Font = new FontDialog(window);
    return dialogs;
}

} // namespace lumigal::dialogs
