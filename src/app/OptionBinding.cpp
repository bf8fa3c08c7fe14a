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

    void operator()(const Binding<QCheckBox, bool>& row) const { row.Widget->setChecked(Options.*row.Member); }
    void operator()(const ChoiceBinding& row) const { row.Widget->setChecked(Options.*row.Member == row.On); }
    void operator()(const Binding<SpinEdit, std::int32_t>& row) const { row.Widget->setValue(Options.*row.Member); }
    void operator()(const Binding<QLineEdit, std::string>& row) const
    {
        row.Widget->setText(dialogs::fromCoreText(Options.*row.Member));
    }
    void operator()(const Binding<FileNameEdit, std::string>& row) const
    {
        row.Widget->setFileName(dialogs::fromNative(Options.*row.Member));
    }
};

struct Collect {
    GalleryOptions& Options;

    void operator()(const Binding<QCheckBox, bool>& row) const { Options.*row.Member = row.Widget->isChecked(); }
    void operator()(const ChoiceBinding& row) const
    {
        Options.*row.Member = row.Widget->isChecked() ? row.On : row.Off;
    }
    void operator()(const Binding<SpinEdit, std::int32_t>& row) const
    {
        row.Widget->commit();
        Options.*row.Member = row.Widget->value();
    }
    void operator()(const Binding<QLineEdit, std::string>& row) const
    {
        Options.*row.Member = dialogs::toCoreText(row.Widget->text());
    }
    void operator()(const Binding<FileNameEdit, std::string>& row) const
    {
        Options.*row.Member = dialogs::toNative(row.Widget->fileName());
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
