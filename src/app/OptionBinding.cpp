// SPDX-License-Identifier: MIT
#include "app/OptionBinding.h"

#include "app/FileNameEdit.h"
#include "app/SpinEdit.h"
#include "dialogs/QtText.h"

#include <QCheckBox>
#include <QLineEdit>

namespace lumigal::app {
namespace {

struct Apply {
    const GalleryOptions& Options;

    void operator()(const Binding<QCheckBox, bool>& row) const { row.Widget->setChecked(row.field(Options)); }
    void operator()(const Binding<SpinEdit, std::int32_t>& row) const { row.Widget->setValue(row.field(Options)); }
    void operator()(const ChoiceBinding& row) const { row.Widget->setChecked(Options.*row.Member == row.On); }
    void operator()(const Binding<QLineEdit, std::string>& row) const
    {
        row.Widget->setText(dialogs::fromCoreText(row.field(Options)));
    }
    void operator()(const Binding<FileNameEdit, std::string>& row) const
    {
        row.Widget->setFileName(dialogs::fromNative(row.field(Options)));
    }
};

struct Collect {
    GalleryOptions& Options;

    void operator()(const Binding<QCheckBox, bool>& row) const { row.Field(Options) = row.Widget->isChecked(); }
    void operator()(const ChoiceBinding& row) const
    {
        Options.*row.Member = row.Widget->isChecked() ? row.On : row.Off;
    }
    void operator()(const Binding<SpinEdit, std::int32_t>& row) const
    {
        row.Widget->commit();
        row.Field(Options) = row.Widget->value();
    }
    void operator()(const Binding<QLineEdit, std::string>& row) const
    {
        row.Field(Options) = dialogs::toCoreText(row.Widget->text());
    }
    void operator()(const Binding<FileNameEdit, std::string>& row) const
    {
        row.Field(Options) = dialogs::toNative(row.Widget->fileName());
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
    for (const OptionBinding& row : table)
        std::visit(Collect { options }, row);
}

} // namespace lumigal::app
