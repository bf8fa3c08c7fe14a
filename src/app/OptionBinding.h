// SPDX-License-Identifier: MIT
#pragma once

#include "settings/OptionTable.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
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

/// The type of the member a pointer to member names.
template <typename Pointer> struct MemberValue;
template <typename T, typename Owner> struct MemberValue<T Owner::*> {
    using Type = T;
};

/// The row of control for the member named by path (a member, or a group member and its part),
/// which must hold the T that the control edits.
template <typename T, typename Control, typename... Path> OptionBinding bindRow(Control* control, Path... path)
{
    static_assert(sizeof...(Path) > 0 && (... && std::is_member_object_pointer_v<Path>),
        "name the member: &GalleryOptions::Column");
    using Last = std::tuple_element_t<sizeof...(Path) - 1, std::tuple<Path...>>;
    static_assert(std::is_same_v<typename MemberValue<Last>::Type, T>, "the control edits another kind of member");
    return Binding<Control> { control, &storedOption(path...) };
}

/// A row showing a flag member of GalleryOptions in a check box: `bindOption(m_jpgBox,
/// &GalleryOptions::JPG)`, or for a part of a group `bindOption(box, &GalleryOptions::Thumbnails,
/// &ThumbnailOptions::Create)`. A member of another type than the control edits does not
/// compile; a member that no stored option fills throws std::logic_error (storedOption), so a
/// wrong row stops the window as soon as its table is built.
template <typename... Path> OptionBinding bindOption(QCheckBox* box, Path... path)
{
    return bindRow<bool>(box, path...);
}

/// A row showing a number member in a spin box.
template <typename... Path> OptionBinding bindOption(SpinEdit* spin, Path... path)
{
    return bindRow<std::int32_t>(spin, path...);
}

/// A row showing a text member in a text edit.
template <typename... Path> OptionBinding bindOption(QLineEdit* edit, Path... path)
{
    return bindRow<std::string>(edit, path...);
}

/// A row showing a path member in a file name edit.
template <typename... Path> OptionBinding bindOption(FileNameEdit* edit, Path... path)
{
    return bindRow<std::string>(edit, path...);
}

/// A row whose check box stores on in a number member when checked and off when not.
inline OptionBinding bindChoice(QCheckBox* box, std::int32_t GalleryOptions::*member, std::int32_t off, std::int32_t on)
{
    return ChoiceBinding { box, &storedOption(member), off, on };
}

/// Shows every bound member of options in its control.
void applyOptions(const std::vector<OptionBinding>& table, const GalleryOptions& options);

/// Takes every bound member from its control into options; spin boxes take a number still
/// being typed as if the user had left the box.
void readOptions(const std::vector<OptionBinding>& table, GalleryOptions& options);

} // namespace lumigal::app
