// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/run/CreateGallery.h"

#include <QString>

#include <optional>

namespace lumigal::app {

/// The box the window shows after a run that went on past problems: its title and text.
struct RunWarnings {
    QString Title;
    QString Text;
};

/// What a complete run could not do, as the command line warns of it: the formats and images it
/// made no thumbnail of (those linked outside the image folder said so), and what its pages show
/// of them instead (in a site: no picture), then the problems of captions, metadata and the
/// metadata cache. Each list shows its first fifteen and counts the rest. Titled "Thumbnails"
/// when only thumbnails are concerned, "Warnings" otherwise; nothing when the run met no problem.
std::optional<RunWarnings> runWarnings(const GalleryResult& result, bool site);

} // namespace lumigal::app
