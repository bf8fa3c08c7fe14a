// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/pages/PageWriter.h"
#include "settings/GalleryOptions.h"

#include <cstdint>
#include <memory>

namespace lumigal {

/// The writer of the style options.Style chooses; totalImages is what the run found. Any style
/// other than ModernStyle gets the classic writer.
std::unique_ptr<PageWriter> makePageWriter(const GalleryOptions& options, std::int64_t totalImages);

} // namespace lumigal
