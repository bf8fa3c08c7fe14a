// SPDX-License-Identifier: MIT
#include "app/RunProgress.h"

#include <QCloseEvent>
#include <QPushButton>

#include <algorithm>
#include <limits>

namespace lumigal::app {
namespace {

constexpr qint64 UpdateIntervalMs = 50;

int progressUnits(qint64 value)
{
    return static_cast<int>(std::min<qint64>(value, std::numeric_limits<int>::max()));
}

} // namespace

RunProgress::RunProgress(QWidget* parent, int delayMs)
    : QProgressDialog(parent)
    , m_delayMs(delayMs)
{
    setWindowTitle(QStringLiteral("Create file"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The dialog's own button: replacing it would leave its Escape shortcut beside a second
    // one, and two make Escape ambiguous.
    setCancelButtonText(QStringLiteral("Cancel"));
    m_cancelButton = findChild<QPushButton*>();
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    setAutoClose(false);
    setAutoReset(false);
    // Showing and repainting are decided here, not by the dialog's own timer and estimate.
    setMinimumDuration(std::numeric_limits<int>::max());
    reset(); // also stops the timer with which the dialog would show itself
    hide();
    connect(this, &QProgressDialog::canceled, this, &RunProgress::onCancelRequested);
}

void RunProgress::start()
{
    m_sinceStart.start();
    m_sinceUpdate.invalidate();
}

void RunProgress::imageWritten(qint64 written, qint64 total, const QString& step)
{
    // Once cancelled, the box says so until the run has stopped.
    if (m_cancelRequested)
        return;
    if (!isVisible()) {
        if (!m_sinceStart.isValid() || m_sinceStart.elapsed() < m_delayMs)
            return;
        show();
    } else if (m_sinceUpdate.isValid() && m_sinceUpdate.elapsed() < UpdateIntervalMs && written < total) {
        return;
    }
    m_sinceUpdate.start();
    setMaximum(progressUnits(total));
    setLabelText(QStringLiteral("%1: %2 of %3").arg(step).arg(written).arg(total));
    setValue(progressUnits(written));
}

void RunProgress::thumbnailMade(qint64 done, qint64 total)
{
    imageWritten(done, total, QStringLiteral("Thumbnails made"));
}

void RunProgress::finish()
{
    hide();
    m_sinceStart.invalidate();
}

void RunProgress::closeEvent(QCloseEvent* event)
{
    // The title bar's close button cancels; the box goes when the run has stopped.
    event->ignore();
    reject();
}

void RunProgress::reject()
{
    if (!m_cancelRequested)
        emit canceled();
}

void RunProgress::onCancelRequested()
{
    m_cancelRequested = true;
    m_cancelButton->setEnabled(false);
    setLabelText(QStringLiteral("Cancelling..."));
}

} // namespace lumigal::app
