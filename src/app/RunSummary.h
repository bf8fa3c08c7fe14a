// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace lumigal::app {

/// What a "Create file" run wrote, as the window's status line tells it.
struct RunSummary {
    /// The image directory the run worked in.
    QString Directory;
    /// The images found; -1 when the run stopped before it knew.
    qint64 Images = -1;
    /// The pages complete and in place, as absolute paths, the first first.
    QStringList Pages;
    /// The run ended with an error (after writing Pages).
    bool Failed = false;
    /// The run was cancelled (after writing Pages).
    bool Cancelled = false;
};

/// The status line after a run: how many pages for how many images, and where. One page is
/// named by its full path; several by their folder and the first page's name.
QString runSummaryText(const RunSummary& summary);

} // namespace lumigal::app
