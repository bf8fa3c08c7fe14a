#pragma once

#include "settings/GalleryOptions.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace lumigal::app {

class FileNameEdit;
class SpinEdit;

/// One option shown by one control: the control and the GalleryOptions member it edits.
template <typename Control, typename Value> struct Binding {
    Control* Widget;
    Value GalleryOptions::*Member;
};

/// A check box that chooses between two values of a number option: checked means On.
struct ChoiceBinding {
    QCheckBox* Widget;
    std::int32_t GalleryOptions::*Member;
    std::int32_t Off;
    std::int32_t On;
};

/// A row of the window's option table. A text edit holds a text of the core, a file name
/// edit a path; both are std::string members, so the control's type decides the conversion.
using OptionBinding = std::variant<Binding<QCheckBox, bool>, Binding<SpinEdit, std::int32_t>,
    Binding<QLineEdit, std::string>, Binding<FileNameEdit, std::string>, ChoiceBinding>;

/// The rows of the table, one overload per kind of control.
inline OptionBinding bindOption(QCheckBox* box, bool GalleryOptions::*member)
{
    return Binding<QCheckBox, bool> { box, member };
}
inline OptionBinding bindOption(QCheckBox* box, std::int32_t GalleryOptions::*member, std::int32_t off, std::int32_t on)
{
    return ChoiceBinding { box, member, off, on };
}
inline OptionBinding bindOption(SpinEdit* spin, std::int32_t GalleryOptions::*member)
{
    return Binding<SpinEdit, std::int32_t> { spin, member };
}
inline OptionBinding bindOption(QLineEdit* edit, std::string GalleryOptions::*member)
{
    return Binding<QLineEdit, std::string> { edit, member };
}
inline OptionBinding bindOption(FileNameEdit* edit, std::string GalleryOptions::*member)
{
    return Binding<FileNameEdit, std::string> { edit, member };
}

/// Shows every bound member of options in its control.
void applyOptions(const std::vector<OptionBinding>& table, const GalleryOptions& options);

/// Takes every bound member from its control into options; spin boxes take a number still
/// being typed as if the user had left the box.
void readOptions(const std::vector<OptionBinding>& table, GalleryOptions& options);

} // namespace lumigal::app
