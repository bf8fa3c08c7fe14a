// SPDX-License-Identifier: MIT
// The main window's handlers: buttons, enabling rules and the directory history menu.
#include "app/MainWindow.h"
#include "dialogs/QtText.h"

#include "app/Application.h"
#include "app/ColorPanel.h"
#include "app/DirectoryListBox.h"
#include "app/RunProgress.h"
#include "app/RunSummary.h"
#include "app/SpinEdit.h"
#include "common/PathRules.h"
#include "dialogs/Desktop.h"
#include "dialogs/FontSelection.h"
#include "dialogs/InfoDialog.h"
#include "dialogs/WebOptionsDialog.h"
#include "gallery/CreateGallery.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringList>
#include <QUrl>

#include <algorithm>

namespace lumigal::app {
namespace {

/// A menu caption that shows text as it is ("&" is no mnemonic).
QString menuCaption(const std::string& text)
{
    return dialogs::fromNative(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

void MainWindow::connectHandlers()
{
    connect(m_createButton, &QPushButton::clicked, this, guarded([this] { onCreateClicked(); }));
    connect(m_viewButton, &QPushButton::clicked, this, guarded([this] { onViewClicked(); }));
    connect(m_infoButton, &QPushButton::clicked, this, guarded([this] { onInfoClicked(); }));
    connect(m_exitButton, &QPushButton::clicked, this, guarded([this] { onExitClicked(); }));

    // A box's handler runs whenever its state changes, by a click or by loading.
    connect(m_widthBox, &QCheckBox::toggled, this, &MainWindow::onWidthToggled);
    connect(m_heightBox, &QCheckBox::toggled, this, &MainWindow::onHeightToggled);
    connect(m_pagingBox, &QCheckBox::toggled, this, &MainWindow::onPagingToggled);
    connect(m_previousTextBox, &QCheckBox::toggled, this, &MainWindow::onPreviousTextToggled);
    connect(m_nextTextBox, &QCheckBox::toggled, this, &MainWindow::onNextTextToggled);
    connect(m_pageCaptionBox, &QCheckBox::toggled, this, &MainWindow::onPageCaptionToggled);
    connect(m_imageFontBox, &QCheckBox::toggled, this, &MainWindow::onImageFontToggled);
    connect(m_navigationFontBox, &QCheckBox::toggled, this, &MainWindow::onNavigationFontToggled);
    connect(m_captionFontBox, &QCheckBox::toggled, this, &MainWindow::onCaptionFontToggled);
    connect(m_thumbnailsBox, &QCheckBox::toggled, this, &MainWindow::onThumbnailsToggled);
    connect(m_modernBox, &QCheckBox::toggled, m_webOptions, &dialogs::WebOptionsDialog::setModernStyle);
    connect(m_webOptionsButton, &QPushButton::clicked, this, guarded([this] { onWebOptionsClicked(); }));

    connect(m_colorPanel, &ColorPanel::clicked, this, guarded([this] { onColorClicked(); }));
    connect(m_imageFontButton, &QPushButton::clicked, this, guarded([this] { onImageFontClicked(); }));
    connect(m_navigationFontButton, &QPushButton::clicked, this, guarded([this] { onNavigationFontClicked(); }));
    connect(m_captionFontButton, &QPushButton::clicked, this, guarded([this] { onCaptionFontClicked(); }));

    connect(m_directoryList, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { m_historyMenu->popup(m_directoryList->viewport()->mapToGlobal(pos)); });
}

void MainWindow::createHistoryMenu()
{
    m_historyMenu = new QMenu(this);
    m_historyMenu->setObjectName(QStringLiteral("PopupMenu_DirectoryListBox"));
    // With no entry shown the two separators meet; both are drawn all the same.
    m_historyMenu->setSeparatorsCollapsible(false);
    m_historyHeading = m_historyMenu->addAction(QLatin1String(HistoryHeading));
    m_historyMenu->addSeparator();
    for (std::size_t k = 0; k < HistorySize; ++k) {
        m_historyEntries[k] = m_historyMenu->addAction(QString::number(k + 1));
        connect(m_historyEntries[k], &QAction::triggered, this, guarded([this, k] { onHistoryEntryChosen(k); }));
    }
    m_historyMenu->addSeparator();
    m_clearHistoryAction = m_historyMenu->addAction(QLatin1String(ClearHistoryCaption));
    connect(m_clearHistoryAction, &QAction::triggered, this, guarded([this] { onClearHistoryClicked(); }));
    connect(m_historyMenu, &QMenu::aboutToShow, this, &MainWindow::onHistoryMenuAboutToShow);
}

void MainWindow::onCreateClicked()
{
    // The progress box lets the windows repaint; a second press meanwhile is not a new run.
    if (m_runActive)
        return;
    m_history.recordDirectory(dialogs::toNative(m_directoryList->directory()));
    runGallery();
}

void MainWindow::runGallery()
{
    const GalleryOptions options = collectOptions();
    GalleryOutcome outcome = GalleryOutcome::NoImages;
    std::vector<std::string> unreadable;
    std::vector<UnreadableFormat> unreadableFormats;
    // Page names are relative to the image directory the run works in; what is kept is absolute
    // so that "View file" opens that page wherever the list has gone since.
    const auto absolutePage
        = [&options](const std::string& name) { return paths::makeAbsoluteNormal(name, options.LastDir); };
    // Until the run names its first page, "View file" opens the output name as set.
    m_lastPage = absolutePage(options.OutputFile);
    RunSummary summary;
    summary.Directory = dialogs::fromNative(options.LastDir);
    summary.Failed = true;
    // However the run ends, the status line says what it left.
    const auto report = qScopeGuard([&] { showRunSummary(summary); });
    {
        RunProgress progress(this, m_progressDelayMs);
        GalleryCallbacks callbacks;
        callbacks.CountKnown = [this, &summary](std::int64_t total) {
            summary.Images = total;
            showCount(total);
        };
        callbacks.ThumbnailMade = [&progress](std::int64_t done, std::int64_t total) {
            progress.imageWritten(done, total, QStringLiteral("Thumbnails made"));
        };
        callbacks.ImageWritten
            = [&progress](std::int64_t written, std::int64_t total) { progress.imageWritten(written, total); };
        callbacks.PageWritten
            = [&](const std::string& page) { summary.Pages << dialogs::fromNative(absolutePage(page)); };
        m_runActive = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // However the run ends, the window takes input again.
        const auto done = qScopeGuard([&] {
            progress.finish();
            QApplication::restoreOverrideCursor();
            m_runActive = false;
        });
        progress.start();
        const GalleryResult result = createGallery(options, callbacks, m_fileSearch);
        outcome = result.Outcome;
        unreadable = result.Unreadable;
        // Never read on purpose: a link out of the image folder could publish a file that its
        // owner may not read.
        for (const std::string& image : result.LinkedOutside)
            unreadable.push_back(image + " (links outside the image folder)");
        unreadableFormats = result.UnreadableFormats;
        if (!result.Pages.empty())
            m_lastPage = absolutePage(result.Pages.front());
        summary.Failed = false;
    }
    if (outcome == GalleryOutcome::NoImages)
        dialogs::currentDesktop().showInfo(
            this, QLatin1String(NoImagesCaption), dialogs::boxText(QLatin1String(NoImagesText)));
    if (!unreadable.empty() || !unreadableFormats.empty())
        showUnreadable(unreadable, unreadableFormats);
}

void MainWindow::showRunSummary(const RunSummary& summary)
{
    const QString text = runSummaryText(summary);
    m_statusLabel->setToolTip(text);
    m_statusLabel->setText(m_statusLabel->fontMetrics().elidedText(text, Qt::ElideMiddle, m_statusLabel->width()));
    m_countLabel->setToolTip(text);
}

void MainWindow::showUnreadable(const std::vector<std::string>& images, const std::vector<UnreadableFormat>& formats)
{
    // Not a failure: the pages are complete and show these images without a thumbnail. A
    // format the imaging library cannot read is named once, not image by image.
    QStringList parts;
    for (const UnreadableFormat& format : formats)
        parts << QString::fromUtf8(unreadableFormatText(format));
    if (!images.empty()) {
        constexpr std::size_t Listed = 15;
        QString text
            = QStringLiteral("These images could not be read, so their pages show them without a thumbnail:\n");
        for (std::size_t i = 0; i < images.size() && i < Listed; ++i)
            text += QLatin1Char('\n') + dialogs::fromNative(images[i]);
        if (images.size() > Listed)
            text += QStringLiteral("\n... and %1 more").arg(images.size() - Listed);
        parts << text;
    }
    dialogs::currentDesktop().showInfo(this, QStringLiteral("Thumbnails"), parts.join(QStringLiteral("\n\n")));
}

void MainWindow::showCount(qint64 count)
{
    // The label grows to the left: its right edge stays beside "Count:".
    constexpr int RightEdge = 84;
    m_countLabel->setText(QString::number(count));
    const int width = std::max(6, m_countLabel->fontMetrics().horizontalAdvance(m_countLabel->text()));
    m_countLabel->setGeometry(RightEdge - width, 86, width, 13);
    if (m_countLabel->isVisible())
        m_countLabel->repaint();
}

void MainWindow::onViewClicked()
{
    // Nothing to open before the first run; a refusal of the shell is not reported.
    if (m_lastPage.empty())
        return;
    const QString page = QDir::current().absoluteFilePath(dialogs::fromNative(m_lastPage));
    dialogs::currentDesktop().openUrl(QUrl::fromLocalFile(page));
}

void MainWindow::useDialogs(const dialogs::AppDialogs& dialogs)
{
    m_dialogs = dialogs;
    m_colorChoice = std::make_unique<dialogs::BackgroundColorChoice>(*dialogs.WebSafe);
}

void MainWindow::onInfoClicked()
{
    if (m_dialogs.Info)
        m_dialogs.Info->exec();
}

void MainWindow::onExitClicked()
{
    close();
}

void MainWindow::onWebOptionsClicked()
{
    const GalleryOptions shown = collectOptions();
    m_webOptions->setModernStyle(m_modernBox->isChecked());
    if (m_webOptions->exec() != QDialog::Accepted)
        m_webOptions->showOptions(shown);
}

void MainWindow::onWidthToggled()
{
    m_widthSpin->setEnabled(m_widthBox->isChecked());
    onThumbnailsToggled();
}

void MainWindow::onThumbnailsToggled()
{
    // A ticked width or height decides the thumbnail's box; the longest edge is then unused.
    const bool boxAdjusted = m_widthBox->isChecked() || m_heightBox->isChecked();
    m_thumbnailSizeSpin->setEnabled(m_thumbnailsBox->isChecked() && !boxAdjusted);
    m_thumbnailSizeLabel->setEnabled(!boxAdjusted);
    const QString why = boxAdjusted
        ? QStringLiteral("Unused while \"Adjust width\" or \"Adjust height\" decides the thumbnail size")
        : QString();
    m_thumbnailSizeSpin->setToolTip(why);
    m_thumbnailSizeLabel->setToolTip(why);
}

void MainWindow::onHeightToggled()
{
    m_heightSpin->setEnabled(m_heightBox->isChecked());
    onThumbnailsToggled();
}

void MainWindow::onPagingToggled()
{
    const bool paging = m_pagingBox->isChecked();
    m_amountSpin->setEnabled(paging);
    m_previousTextBox->setEnabled(paging);
    m_nextTextBox->setEnabled(paging);
    m_previousTextEdit->setEnabled(paging && m_previousTextBox->isChecked());
    m_nextTextEdit->setEnabled(paging && m_nextTextBox->isChecked());
}

void MainWindow::onPreviousTextToggled()
{
    m_previousTextEdit->setEnabled(m_pagingBox->isChecked() && m_previousTextBox->isChecked());
}

void MainWindow::onNextTextToggled()
{
    m_nextTextEdit->setEnabled(m_pagingBox->isChecked() && m_nextTextBox->isChecked());
}

void MainWindow::onPageCaptionToggled()
{
    m_pageCaptionEdit->setEnabled(m_pageCaptionBox->isChecked());
}

void MainWindow::onImageFontToggled()
{
    m_imageFontButton->setEnabled(m_imageFontBox->isChecked());
}

void MainWindow::onNavigationFontToggled()
{
    m_navigationFontButton->setEnabled(m_navigationFontBox->isChecked());
}

void MainWindow::onCaptionFontToggled()
{
    m_captionFontButton->setEnabled(m_captionFontBox->isChecked());
}

void MainWindow::applyEnablingRules()
{
    onWidthToggled();
    onHeightToggled();
    onPagingToggled();
    onPageCaptionToggled();
    onImageFontToggled();
    onNavigationFontToggled();
    onCaptionFontToggled();
    onThumbnailsToggled();
    m_webOptions->setModernStyle(m_modernBox->isChecked());
}

void MainWindow::onColorClicked()
{
    if (!m_colorChoice)
        return;
    if (const std::optional<ColorValue> color = m_colorChoice->choose(m_webSafeBox->isChecked()))
        setColor(*color);
}

void MainWindow::onImageFontClicked()
{
    if (m_dialogs.Font)
        dialogs::selectFont(*m_dialogs.Font, m_imageFont, dialogs::FontStyles::Editable);
}

void MainWindow::onNavigationFontClicked()
{
    if (m_dialogs.Font)
        dialogs::selectFont(*m_dialogs.Font, m_navigationFont, dialogs::FontStyles::Editable);
}

void MainWindow::onCaptionFontClicked()
{
    // The caption font keeps its styles: the dialog hides them.
    if (m_dialogs.Font)
        dialogs::selectFont(*m_dialogs.Font, m_captionFont, dialogs::FontStyles::Fixed);
}

void MainWindow::onHistoryMenuAboutToShow()
{
    const HistoryMenuView view = m_history.menuView();
    for (std::size_t k = 0; k < HistorySize; ++k) {
        const std::string& caption = view.EntryCaptions[k];
        m_historyEntries[k]->setText(menuCaption(caption));
        m_historyEntries[k]->setVisible(!caption.empty());
    }
    m_clearHistoryAction->setText(QLatin1String(view.LastItemCaption.c_str()));
}

void MainWindow::onHistoryEntryChosen(std::size_t entryIndex)
{
    // A directory that cannot be entered raises its error; the list stays where it was.
    m_directoryList->setDirectory(dialogs::fromNative(m_history.entries().at(entryIndex)));
}

void MainWindow::onClearHistoryClicked()
{
    m_history.clear();
}

} // namespace lumigal::app
