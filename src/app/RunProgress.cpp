// SPDX-License-Identifier: MIT
#include "app/RunProgress.h"

#include <QCloseEvent>
#include <QCoreApplication>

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
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    setCancelButton(nullptr);
    setAutoClose(false);
    setAutoReset(false);
    // Showing and repainting are decided here, not by the dialog's own timer and estimate.
    setMinimumDuration(std::numeric_limits<int>::max());
    reset(); // also stops the timer with which the dialog would show itself
    hide();
}

void RunProgress::start()
{
    m_sinceStart.start();
    m_sinceUpdate.invalidate();
}

void RunProgress::imageWritten(qint64 written, qint64 total, const QString& step)
{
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
    // Lets the windows repaint; input to the main window is dropped while the box is modal.
    QCoreApplication::processEvents();
}

void RunProgress::finish()
{
    hide();
    m_sinceStart.invalidate();
}

void RunProgress::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

} // namespace lumigal::app
