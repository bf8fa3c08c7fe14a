// SPDX-License-Identifier: MIT
#include "app/OptionBinding.h"

#include "app/FileNameEdit.h"
#include "app/SpinEdit.h"
#include "dialogs/QtText.h"

#include <QCheckBox>
#include <QLineEdit>

#include <string>

namespace lumigal::app {
namespace {

// Moves option values between a GalleryOptions and the controls of a window, one table row at a
// time. Apply sets the controls from the options, and Collect writes the controls back into them.
// The kind of row in the variant picks the overload, and with it the member's type and the text
// conversion. Both need an overload for each alternative of OptionBinding, or std::visit does not
// compile.
struct Apply {
    const GalleryOptions& Options;

    void operator()(const Binding<QCheckBox>& row) const { row.Widget->setChecked(row.Option->field<bool>(Options)); }
    void operator()(const Binding<SpinEdit>& row) const
    {
        row.Widget->setValue(row.Option->field<std::int32_t>(Options));
    }
    void operator()(const ChoiceBinding& row) const
    {
        // Any number other than On shows as unchecked, and Collect then stores Off: with Off 0 and
        // On 2, a stored 1 comes back as 0.
        row.Widget->setChecked(row.Option->field<std::int32_t>(Options) == row.On);
    }
    void operator()(const Binding<QLineEdit>& row) const
    {
        row.Widget->setText(dialogs::fromCoreText(row.Option->field<std::string>(Options)));
    }
    void operator()(const Binding<FileNameEdit>& row) const
    {
        row.Widget->setFileName(dialogs::fromNative(row.Option->field<std::string>(Options)));
    }
};

struct Collect {
    GalleryOptions& Options;

    void operator()(const Binding<QCheckBox>& row) const { row.Option->field<bool>(Options) = row.Widget->isChecked(); }
    void operator()(const ChoiceBinding& row) const
    {
        row.Option->field<std::int32_t>(Options) = row.Widget->isChecked() ? row.On : row.Off;
    }
    void operator()(const Binding<SpinEdit>& row) const
    {
        // A typed number outside the range has not reached value() yet, which would still give the
        // old one.
        row.Widget->commit();
        row.Option->field<std::int32_t>(Options) = row.Widget->value();
    }
    void operator()(const Binding<QLineEdit>& row) const
    {
        row.Option->field<std::string>(Options) = dialogs::toCoreText(row.Widget->text());
    }
    void operator()(const Binding<FileNameEdit>& row) const
    {
        row.Option->field<std::string>(Options) = dialogs::toNative(row.Widget->fileName());
    }
};

} // namespace

void applyOptions(const std::vector<OptionBinding>& table, const GalleryOptions& options)
{
    for (const OptionBinding& row : table)
        std::visit(Apply { options }, row);
}

void readOptions(const std::vector<OptionBinding>& table, GalleryOptions& options)
{
    // Rows are read in table order, so of two rows for the same member the later one decides.
    for (const OptionBinding& row : table)
        std::visit(Collect { options }, row);
}

} // namespace lumigal::app
