// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/pages/PageWriter.h"
#include "gallery/plan/RunPlan.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lumigal {

/// The writer of the pages from firstPage on in the style of plan; totalImages is what the pages
/// show. Any style other than ModernStyle gets the classic writer.
std::unique_ptr<PageWriter> makePageWriter(const RunPlan& plan, const std::string& firstPage, std::int64_t totalImages);

} // namespace lumigal
