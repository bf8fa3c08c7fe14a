// SPDX-License-Identifier: MIT
#include "dialogs/WebOptionsDialog.h"

#include "settings/ImageFormats.h"
#include "settings/OptionTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <utility>

namespace lumigal::dialogs {

namespace {

constexpr int RowLeft = 16;
constexpr int RowTop = 12;
constexpr int RowPitch = 24;
constexpr int RowWidth = 240;
constexpr int LabelWidth = 120;
// The button column starts right of the rows: 16 + 240 + 16 = 272.
constexpr int ButtonLeft = RowLeft + RowWidth + 16;
constexpr int ButtonWidth = 75;

// The height grows with the rows but never falls below 80, which leaves room for the two buttons,
// the lower of which ends at 65. Two rows need 12 + 48 + 8 = 68 and get 80; three need 92 and get
// 92.
QSize clientSize(std::size_t rows)
{
    const int rowsHeight = RowTop + RowPitch * static_cast<int>(rows) + 8;
    return { ButtonLeft + ButtonWidth + 8, std::max(rowsHeight, 80) };
}

QString latin(std::string_view text)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The control a row's kind asks for, placed on its line.
QWidget* makeControl(QWidget* parent, const WebOptionRow& row, int top)
{
    QWidget* control = nullptr;
    // The class chosen here for each kind is a contract: showOptions and takeOptions cast the
    // control back by the same kind, so a change here needs the same change in both.
    switch (row.Option->Kind) {
    case OptionKind::Flag:
        control = new QCheckBox(row.Caption, parent);
        control->setGeometry(RowLeft, top, RowWidth, 17);
        break;
    case OptionKind::Number: {
        // A number with named choices becomes a drop-down list whose entry k stands for the
        // range's minimum plus k. It leaves the switch early, so no number box is made.
        if (!row.Choices.empty()) {
            auto* list = new QComboBox(parent);
            for (const QString& choice : row.Choices)
                list->addItem(choice);
            control = list;
            break;
        }
        auto* spin = new QSpinBox(parent);
        // The range has to be set before showOptions puts a value in, since a spin box forces its
        // value into the range it has at that moment, 0 to 99 by default.
        spin->setRange(row.Option->Range.Min, row.Option->Range.Max);
        spin->setAlignment(Qt::AlignRight);
        control = spin;
        break;
    }
    case OptionKind::Text:
    case OptionKind::Color: {
        auto* edit = new QLineEdit(parent);
        // A MaxChars of 0 sets no limit here and leaves the edit at Qt's own default length.
        if (row.Option->MaxChars > 0)
            edit->setMaxLength(static_cast<int>(row.Option->MaxChars));
        control = edit;
        break;
    }
    }
    // A check box shows its caption itself and takes the full row width; the other controls share
    // the row with a label, 120 pixels for each.
    if (row.Option->Kind != OptionKind::Flag) {
        auto* label = new QLabel(row.Caption, parent);
        label->setGeometry(RowLeft, top, LabelWidth, 21);
        label->setBuddy(control);
        control->setGeometry(RowLeft + LabelWidth, top, RowWidth - LabelWidth, 21);
    }
    control->setObjectName(QString::fromStdString(row.Name));
    control->setToolTip(row.ToolTip);
    return control;
}

} // namespace

std::vector<WebOptionRow> webOptionRows()
{
    // Each row keeps a pointer to its stored option, not a copy, so the options must outlive the
    // rows and the dialog made from them.
    std::vector<WebOptionRow> rows;
    for (const ImageFormat& format : ImageFormats) {
        if (format.Established)
            continue;
        // "cb_webp": the name the box of "*.webp" has always had.
        rows.push_back({ "cb_" + std::string(format.Pattern.substr(2)), latin(format.Caption),
            QStringLiteral("Include the %1 files too").arg(latin(format.Pattern)), &storedOption(format.Enabled) });
    }
    // A site is always in the modern style, so its folder is never disabled.
    rows.push_back({ "edit_site", QStringLiteral("Site folder"),
        QStringLiteral("Publish a site into this folder (relative to the image directory); empty: no site"),
        &storedOption(&GalleryOptions::Web, &WebOptions::SiteFolder) });
    rows.push_back({ "cb_viewer", QStringLiteral("A page for each photo"),
        QStringLiteral("In a site, each thumbnail opens its photo on a page of its own, with arrow keys to move on"),
        &storedOption(&GalleryOptions::Web, &WebOptions::Viewer) });
    rows.push_back({ "cb_albums", QStringLiteral("An album for each folder"),
        QStringLiteral(
            "In a site, each folder gets pages of its own, its subfolders shown as albums before its photos"),
        &storedOption(&GalleryOptions::Web, &WebOptions::Albums) });
    rows.push_back({ "spin_large", QStringLiteral("Web size"),
        QStringLiteral("The longest edge of the web-sized copy of each photo in a site; 0: none"),
        &storedOption(&GalleryOptions::Thumbnails, &ThumbnailOptions::LargeSize) });
    rows.push_back({ "cb_hidpi", QStringLiteral("Sharp on every screen"),
        QStringLiteral("In a site, thumbnails of twice the size for sharp screens and smaller copies for phones"),
        &storedOption(&GalleryOptions::Web, &WebOptions::HighDensity) });
    rows.push_back({ "cb_originals", QStringLiteral("Publish the originals"),
        QStringLiteral("A site holds each photo's own file too, for its visitors to download"),
        &storedOption(&GalleryOptions::Web, &WebOptions::Originals) });
    // The true at the end marks a row that setModernStyle switches on and off; rows without it
    // stay enabled in either style.
    rows.push_back({ "edit_language", QStringLiteral("Language"),
        QStringLiteral("The language of the pages' text, as a tag such as en, de or fr-CA"),
        &storedOption(&GalleryOptions::Web, &WebOptions::Language), true });
    rows.push_back({ "edit_baseurl", QStringLiteral("Web address"),
        QStringLiteral("Where the site will be published (https://...); link previews then show its pages"),
        &storedOption(&GalleryOptions::Web, &WebOptions::BaseUrl) });
    // The texts must stand in the order of the option's values, counted from the range's minimum.
    // Only the position is stored, so swapping two texts would change what an already stored
    // number means.
    rows.push_back({ "list_sort", QStringLiteral("Order"), QStringLiteral("The order of the images on the pages"),
        &storedOption(&GalleryOptions::Web, &WebOptions::Sort), true,
        { QStringLiteral("By name"), QStringLiteral("By date taken"), QStringLiteral("Newest first") } });
    rows.push_back({ "cb_captions", QStringLiteral("Captions from the photos"),
        QStringLiteral("Caption each image with its title and description (from NAME.txt or the photo), else its name"),
        &storedOption(&GalleryOptions::Web, &WebOptions::Captions), true });
    rows.push_back({ "cb_exif", QStringLiteral("Date and camera"),
        QStringLiteral("Add the date taken, the camera and the exposure under each image"),
        &storedOption(&GalleryOptions::Web, &WebOptions::ShowExif), true });
    return rows;
}

// The base class is initialised first, so rows.size() is read before rows is moved into m_rows.
// From there on m_rows is the one to use, as the parameter has been emptied.
WebOptionsDialog::WebOptionsDialog(QWidget* parent, std::vector<WebOptionRow> rows)
    : DialogBase(parent, QStringLiteral("Web options"), clientSize(rows.size()))
    , m_rows(std::move(rows))
    , m_okButton(named(new QPushButton(QStringLiteral("OK"), this), "OKBtn"))
    , m_cancelButton(named(new QPushButton(QStringLiteral("Cancel"), this), "CancelBtn"))
{
    setObjectName(QStringLiteral("WebOptionsDialog"));
    int top = RowTop;
    for (const WebOptionRow& row : m_rows) {
        // Control i belongs to row i. The other methods walk both vectors by one index, so they
        // must keep the same length and order.
        m_controls.push_back(makeControl(this, row, top));
        top += RowPitch;
    }
    m_okButton->setGeometry(ButtonLeft, 8, ButtonWidth, 25);
    m_okButton->setDefault(true);
    m_cancelButton->setGeometry(ButtonLeft, 40, ButtonWidth, 25);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // Both buttons were created before the row controls, and Qt tabs in order of creation by
    // default. Linking each neighbouring pair puts the rows first, top to bottom, then "OK" and
    // "Cancel".
    std::vector<QWidget*> order = m_controls;
    order.push_back(m_okButton);
    order.push_back(m_cancelButton);
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

// Overwrites every row's control, disabled ones included, so edits not yet fetched by takeOptions
// are lost.
void WebOptionsDialog::showOptions(const GalleryOptions& options)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const StoredOption& option = *m_rows[i].Option;
        QWidget* control = m_controls[i];
        switch (option.Kind) {
        case OptionKind::Flag:
            static_cast<QCheckBox*>(control)->setChecked(option.field<bool>(options));
            break;
        // The list and the number box share this kind, so the control's real class decides. With a
        // minimum of 0, value 2 selects the third entry. A value past the last entry leaves the
        // list without a selection, while a number box moves it to the nearest end of its range.
        case OptionKind::Number:
            if (auto* list = qobject_cast<QComboBox*>(control))
                list->setCurrentIndex(option.field<std::int32_t>(options) - option.Range.Min);
            else
                static_cast<QSpinBox*>(control)->setValue(option.field<std::int32_t>(options));
            break;
        case OptionKind::Text:
            static_cast<QLineEdit*>(control)->setText(QString::fromStdString(option.field<std::string>(options)));
            break;
        case OptionKind::Color:
            // A colour is shown as a plain decimal number, so 0x0000FF reads "255"; takeOptions
            // parses the same form.
            static_cast<QLineEdit*>(control)->setText(QString::number(option.field<ColorValue>(options)));
            break;
        }
    }
}

// Writes only the members that have a row and leaves the rest of options alone, so the caller can
// pass its full set. Disabled controls are read as well, which keeps their values through a change
// of style.
void WebOptionsDialog::takeOptions(GalleryOptions& options) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const StoredOption& option = *m_rows[i].Option;
        const QWidget* control = m_controls[i];
        switch (option.Kind) {
        case OptionKind::Flag:
            option.field<bool>(options) = static_cast<const QCheckBox*>(control)->isChecked();
            break;
        case OptionKind::Number:
            // Reverses the step in showOptions. A list without a selection has index -1, which
            // would give the minimum less one; the clamp turns that into the minimum.
            if (const auto* list = qobject_cast<const QComboBox*>(control))
                option.field<std::int32_t>(options) = option.Range.clamp(option.Range.Min + list->currentIndex());
            else
                option.field<std::int32_t>(options) = static_cast<const QSpinBox*>(control)->value();
            break;
        case OptionKind::Text:
            option.field<std::string>(options) = static_cast<const QLineEdit*>(control)->text().toStdString();
            break;
        case OptionKind::Color:
            // Text that is no decimal number parses as 0. The mask keeps the low 24 bits, so
            // 16777217 becomes 1.
            option.field<ColorValue>(options) = static_cast<const QLineEdit*>(control)->text().toUInt() & 0xFFFFFF;
            break;
        }
    }
}

// Only the enabled state changes, so this may be called before or after showOptions.
void WebOptionsDialog::setModernStyle(bool modern)
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].NeedsModern)
            m_controls[i]->setEnabled(modern);
}

} // namespace lumigal::dialogs
