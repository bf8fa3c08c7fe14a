// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/pages/PageWriter.h"
#include "gallery/plan/RunPlan.h"

#include <memory>
#include <vector>

namespace lumigal {

/// The writers of one chain of pages, driven side by side: the first writes the numbered pages
/// and decides where a page ends; any other writes pages of its own at the end.
using PageWriters = std::vector<std::unique_ptr<PageWriter>>;

/// The writers of the chain setup names, of the kinds plan asks for: the grid of the modern
/// style (in a site of albums, an album's pages when setup names an album) or, for any other
/// style, the classic pages; and in a site with a page per photo, those pages.
PageWriters makePageWriters(const RunPlan& plan, PageChainSetup setup);

} // namespace lumigal
