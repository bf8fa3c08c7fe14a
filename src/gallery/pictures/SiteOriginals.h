// SPDX-License-Identifier: MIT
#pragma once

#include "common/RunLock.h"
#include "gallery/plan/RunPlan.h"
#include "search/FileSearch.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace lumigal {

/// The originals a site publishes, parallel to the search's found files.
struct SiteOriginals {
    /// Whether each image's original lies in the site now (nonzero) or was left out.
    std::vector<char> Published;
    /// How many originals this run linked or copied; the others were there already.
    std::size_t Written = 0;
    /// The images (found files) left out since they link outside the image folder, in the order
    /// found.
    std::vector<std::size_t> LinkedOutside;
    /// The run's lock on the originals' folder, to be held until the pages that link them are
    /// written.
    std::unique_ptr<RunLock> Lock;
};

/// How an original gets into the site.
enum class OriginalTransfer {
    LinkOrCopy, ///< a hard link where the file system allows one, else a copy
    Copy, ///< always a copy
};

/// Publishes the original of every image found into the originals folder of plan's site, at
/// the image's path below the image directory: by transfer, a copy keeping the image's
/// modification time. One whose file is there with the image's size and time already is kept
/// as it is. An image that links to a file outside the image folder, or that is
/// no regular file or cannot be opened, is left out: each is opened below the image folder as
/// RegularFile's folder form opens it, so a link is never read however its name changes during
/// the run. Every target is checked before the first write: a file that the folder's index does
/// not list as published there, anything that is not a regular file, and a link or non-folder on
/// the way fail the run with nothing written. Files are written under a temporary name and
/// renamed into place, never through a link; each is listed in the folder's index before it is
/// written, so that a run ended at any moment leaves none the next run finds in its way, and the
/// temporary files such a run left are removed. The originals the index lists of images no
/// longer published (gone, left out, now linking outside) are removed, with the folders that
/// leaves empty. onPublished, when given, is called after each original written. Throws Error
/// or IoError.
SiteOriginals publishOriginals(const RunPlan& plan, const FileSearch& found,
    OriginalTransfer transfer = OriginalTransfer::LinkOrCopy, const std::function<void()>& onPublished = {});

/// Removes every original the originals folder of plan's site lists as published there (only regular
/// files, never through a link), its index once it lists nothing, and the folders that leaves
/// empty, the originals folder too: a site that no longer publishes originals keeps none.
/// Creates nothing; throws IoError when the index cannot be read or written.
void removeOriginals(const RunPlan& plan);

} // namespace lumigal
