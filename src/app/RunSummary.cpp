// SPDX-License-Identifier: MIT
#include "app/RunSummary.h"

#include <QDir>
#include <QFileInfo>

namespace lumigal::app {
namespace {

// Builds the status text of a finished run from its failure flag, its cancel flag and its pages,
// tested in that order. A run marked both failed and cancelled therefore reads as failed. Each
// branch that names the first page is reached only when the list has one.
QString counted(qint64 count, const char* one, const char* many)
{
    // Only 1 takes the singular: "1 page", but "0 pages".
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

QString runSummaryText(const RunSummary& summary)
{
    const qint64 pages = summary.Pages.size();
    if (summary.Failed)
        return pages == 0 ? QStringLiteral("The run stopped with an error; no page was written")
                          : QStringLiteral("The run stopped with an error after %1, the first %2")
                                .arg(counted(pages, "complete page", "complete pages"), summary.Pages.front());
    if (summary.Cancelled)
        return pages == 0 ? QStringLiteral("The run was cancelled.")
                          : QStringLiteral("The run was cancelled after %1, the first %2")
                                .arg(counted(pages, "complete page", "complete pages"), summary.Pages.front());
    if (pages == 0)
        return QStringLiteral("No images in %1; nothing was written").arg(summary.Directory);
    const QString images = counted(summary.Images, "image", "images");
    if (pages == 1)
        return QStringLiteral("Wrote 1 page with %1: %2").arg(images, summary.Pages.front());
    const QFileInfo first(summary.Pages.front());
    // All four texts go in through one arg() call, so a "%1" inside a folder or file name stays as
    // it is.
    return QStringLiteral("Wrote %1 with %2 in %3, the first %4")
        .arg(counted(pages, "page", "pages"), images, QDir::cleanPath(first.absolutePath()), first.fileName());
}

} // namespace lumigal::app
