// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace lumigal::dialogs {

class FontDialog;
class InfoDialog;
class WebSafeDialog;

/// The program's three dialogs. They are made once at start, hidden, and belong to the main
/// window, so they live until the program ends.
struct AppDialogs {
    InfoDialog* Info = nullptr;
    WebSafeDialog* WebSafe = nullptr;
    FontDialog* Font = nullptr;
};

/// Makes the dialogs, hidden, in the order info, palette, font, as children of `window`.
AppDialogs createDialogs(QWidget* window);

} // namespace lumigal::dialogs
