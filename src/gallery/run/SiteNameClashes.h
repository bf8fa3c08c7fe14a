// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/photos/FoundFormats.h"
#include "gallery/pictures/PictureRenames.h"
#include "gallery/plan/RunPlan.h"
#include "search/FileSearch.h"

#include <vector>

namespace lumigal {

/// Throws Error, before anything of a site is written, when a file the site run would write
/// would lie where the run needs a folder, which no later run could mend either: the page of a
/// photo where the folder of the pages of the photos of a folder goes ("x.jpg" beside a folder
/// "x.jpg.html"), a page of an album where the folder of an album in it goes (a folder
/// "index.html"), or the pictures of a photo where a folder of pictures goes ("x.gif" beside a
/// folder "x.gif.png"). The message names both, in the image folder. Only the folders whose
/// names end as pages and pictures do are looked into, so a run without any costs a look at
/// each folder's name. (The page of a photo whose name is too long to take ".html" is named by
/// its number, and not looked at.)
void checkSiteNameClashes(const RunPlan& plan, const FileSearch& found, const std::vector<FoundFormat>& formats,
    const PictureRenames& renames);

} // namespace lumigal
