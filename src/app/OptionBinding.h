// SPDX-License-Identifier: MIT
#pragma once

#include "settings/OptionTable.h"

#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace lumigal::app {

class FileNameEdit;
class SpinEdit;

/// One option shown by one control: the control and the stored option whose member it edits.
/// A text edit holds a text of the core, a file name edit a path; both edit std::string members,
/// so the control's type decides the conversion.
template <typename Control> struct Binding {
    Control* Widget;
    const StoredOption* Option;
};

/// A check box that chooses between two values of a number option: checked means On.
struct ChoiceBinding {
    QCheckBox* Widget;
    const StoredOption* Option;
    std::int32_t Off;
    std::int32_t On;
};

/// A row of the window's option table.
using OptionBinding
    = std::variant<Binding<QCheckBox>, Binding<SpinEdit>, Binding<QLineEdit>, Binding<FileNameEdit>, ChoiceBinding>;

/// The stored option under section and key; throws std::logic_error when there is none, so
/// that a mistyped key stops the window as soon as its table is built.
const StoredOption* requireStoredOption(std::string_view section, std::string_view key);

/// A row showing the option stored under section and key in widget.
template <typename Control> OptionBinding bindOption(Control* widget, std::string_view section, std::string_view key)
{
    return Binding<Control> { widget, requireStoredOption(section, key) };
}

/// A row whose check box stores on when checked and off when not.
inline OptionBinding bindOption(
    QCheckBox* box, std::string_view section, std::string_view key, std::int32_t off, std::int32_t on)
{
    return ChoiceBinding { box, requireStoredOption(section, key), off, on };
}

/// Shows every bound member of options in its control.
void applyOptions(const std::vector<OptionBinding>& table, const GalleryOptions& options);

/// Takes every bound member from its control into options; spin boxes take a number still
/// being typed as if the user had left the box.
void readOptions(const std::vector<OptionBinding>& table, GalleryOptions& options);

} // namespace lumigal::app
