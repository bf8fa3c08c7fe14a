// SPDX-License-Identifier: MIT
#pragma once

#include "settings/GalleryOptions.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace lumigal::app {

class FileNameEdit;
class SpinEdit;

/// One option shown by one control: the control and the GalleryOptions member it edits
/// (reached through Field, so that a member of a group such as Thumbnails can be bound too).
template <typename Control, typename Value> struct Binding {
    Control* Widget;
    std::function<Value&(GalleryOptions&)> Field;
    const Value& field(const GalleryOptions& options) const
    {
        // Field only forms a reference; handing it back as const leaves options unchanged.
        return Field(const_cast<GalleryOptions&>(options));
    }
};

/// A check box that chooses between two values of a number option: checked means On.
struct ChoiceBinding {
    QCheckBox* Widget;
    std::int32_t GalleryOptions::*Member;
    std::int32_t Off;
    std::int32_t On;
};

/// Field for a member of GalleryOptions, or for a member of one of its groups.
template <typename Value> auto memberField(Value GalleryOptions::*member)
{
    return [member](GalleryOptions& options) -> Value& { return options.*member; };
}
template <typename Group, typename Value> auto memberField(Group GalleryOptions::*group, Value Group::*member)
{
    return [group, member](GalleryOptions& options) -> Value& { return (options.*group).*member; };
}

/// A row of the window's option table. A text edit holds a text of the core, a file name
/// edit a path; both are std::string members, so the control's type decides the conversion.
using OptionBinding = std::variant<Binding<QCheckBox, bool>, Binding<SpinEdit, std::int32_t>,
    Binding<QLineEdit, std::string>, Binding<FileNameEdit, std::string>, ChoiceBinding>;

/// The rows of the table, one overload per kind of control.
inline OptionBinding bindOption(QCheckBox* box, bool GalleryOptions::*member)
{
    return Binding<QCheckBox, bool> { box, memberField(member) };
}
inline OptionBinding bindOption(QCheckBox* box, std::int32_t GalleryOptions::*member, std::int32_t off, std::int32_t on)
{
    return ChoiceBinding { box, member, off, on };
}
inline OptionBinding bindOption(SpinEdit* spin, std::int32_t GalleryOptions::*member)
{
    return Binding<SpinEdit, std::int32_t> { spin, memberField(member) };
}
inline OptionBinding bindOption(QLineEdit* edit, std::string GalleryOptions::*member)
{
    return Binding<QLineEdit, std::string> { edit, memberField(member) };
}
inline OptionBinding bindOption(FileNameEdit* edit, std::string GalleryOptions::*member)
{
    return Binding<FileNameEdit, std::string> { edit, memberField(member) };
}

inline OptionBinding bindOption(QCheckBox* box, bool ThumbnailOptions::*member)
{
    return Binding<QCheckBox, bool> { box, memberField(&GalleryOptions::Thumbnails, member) };
}
inline OptionBinding bindOption(SpinEdit* spin, std::int32_t ThumbnailOptions::*member)
{
    return Binding<SpinEdit, std::int32_t> { spin, memberField(&GalleryOptions::Thumbnails, member) };
}

/// Shows every bound member of options in its control.
void applyOptions(const std::vector<OptionBinding>& table, const GalleryOptions& options);

/// Takes every bound member from its control into options; spin boxes take a number still
/// being typed as if the user had left the box.
void readOptions(const std::vector<OptionBinding>& table, GalleryOptions& options);

} // namespace lumigal::app
