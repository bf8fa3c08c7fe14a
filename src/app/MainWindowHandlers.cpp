// SPDX-License-Identifier: MIT
// The main window's handlers: buttons, enabling rules and the directory history menu.
#include "app/MainWindow.h"
#include "dialogs/QtText.h"

#include "app/Application.h"
#include "app/ColorPanel.h"
#include "app/DirectoryListBox.h"
#include "app/GalleryRun.h"
#include "app/InputBlock.h"
#include "app/RunProgress.h"
#include "app/RunSummary.h"
#include "app/RunWarnings.h"
#include "app/SpinEdit.h"
#include "common/CancelledError.h"
#include "common/PathRules.h"
#include "dialogs/Desktop.h"
#include "dialogs/FontSelection.h"
#include "dialogs/InfoDialog.h"
#include "dialogs/WebOptionsDialog.h"
#include "gallery/run/CreateGallery.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringList>
#include <QTimer>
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
    // A press that waited while a run went on is not a new run.
    if (m_runActive)
        return;
    m_history.recordDirectory(dialogs::toNative(m_directoryList->directory()));
    // Closing was agreed to during the run: the window closes once the handler is done (and
    // any box it shows has been seen).
    const auto closeIfAsked = qScopeGuard([this] {
        if (m_closeAfterRun)
            QTimer::singleShot(0, this, &QWidget::close);
    });
    runGallery();
}

void MainWindow::runGallery()
{
    const GalleryOptions options = collectOptions();
    // Until the run names its first page, "View file" opens the output name as set.
    m_lastPage = paths::makeAbsoluteNormal(options.OutputFile, options.LastDir);
    RunSummary summary;
    summary.Directory = dialogs::fromNative(options.LastDir);
    summary.Failed = true;
    // However the run ends, the status line says what it left.
    const auto report = qScopeGuard([&] { showRunSummary(summary); });
    GalleryResult result;
    {
        RunProgress progress(this, m_progressDelayMs);
        // The window blocks its own input while the box shows (startAndWait), so that its close
        // button can still ask to cancel the run.
        progress.setWindowModality(Qt::NonModal);
        GalleryRun run(options, m_fileSearch, m_galleryMaker);
        // Every signal of the run arrives before its end, so these never outlive the run.
        connect(&run, &GalleryRun::countKnown, &run, [this, &summary](qint64 total) {
            summary.Images = total;
            showCount(total);
        });
        connect(&run, &GalleryRun::pageWritten, &run, [&summary](const QString& page) { summary.Pages << page; });
        connect(&run, &GalleryRun::thumbnailMade, &progress, &RunProgress::thumbnailMade);
        connect(&run, &GalleryRun::imageWritten, &progress,
            [&progress](qint64 written, qint64 total) { progress.imageWritten(written, total); });
        connect(&progress, &QProgressDialog::canceled, &run, &GalleryRun::cancel);
        m_runActive = true;
        m_run = &run;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // However the run ends, the window takes input again.
        const auto done = qScopeGuard([&] {
            progress.finish();
            QApplication::restoreOverrideCursor();
            m_run = nullptr;
            m_runActive = false;
        });
        progress.start();
        startAndWait(run, progress);
        try {
            result = run.result();
        } catch (const CancelledError&) {
            summary.Failed = false;
            summary.Cancelled = true;
            if (!summary.Pages.isEmpty())
                m_lastPage = dialogs::toNative(summary.Pages.front());
            return;
        }
        summary.Failed = false;
    }
    if (!result.Pages.empty())
        m_lastPage = paths::makeAbsoluteNormal(result.Pages.front(), options.LastDir);
    if (result.Outcome == GalleryOutcome::NoImages)
        dialogs::currentDesktop().showInfo(
            this, QLatin1String(NoImagesCaption), dialogs::boxText(QLatin1String(NoImagesText)));
    if (const std::optional<RunWarnings> warnings = runWarnings(result, result.Site))
        dialogs::currentDesktop().showInfo(this, warnings->Title, warnings->Text);
}

void MainWindow::startAndWait(GalleryRun& run, RunProgress& progress)
{
    QEventLoop loop;
    bool ended = false;
    connect(&run, &GalleryRun::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    // Started only now: a run that ends at once must not end before its end is listened to.
    run.start();
    // A short run looks as it always did: no box, and clicks made meanwhile wait for its end.
    if (m_progressDelayMs > 0 && !ended) {
        QTimer::singleShot(m_progressDelayMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!ended) {
        // The box does not block the window: closing it asks whether to cancel the run.
        const InputBlock block(this);
        progress.show();
        loop.exec();
    }
}

void MainWindow::showRunSummary(const RunSummary& summary)
{
    const QString text = runSummaryText(summary);
    m_statusLabel->setToolTip(text);
    m_statusLabel->setText(m_statusLabel->fontMetrics().elidedText(text, Qt::ElideMiddle, m_statusLabel->width()));
    m_countLabel->setToolTip(text);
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
