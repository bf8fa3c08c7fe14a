// SPDX-License-Identifier: MIT
#pragma once

#include "common/FolderHandle.h"
#include "gallery/plan/RunPlan.h"
#include "search/FileSearch.h"

namespace lumigal {

/// Refuses the run before anything is written when a page of plan would replace one of the
/// images found (an output name such as "photo.jpg", or a page name that is a link to an image)
/// or when a page name holds something that is not a file: a folder, a device, a FIFO or a
/// socket is never replaced by a page. An image in the way is reported before a page name in the
/// way. Relative page names are relative to imageFolder. Throws Error or IoError.
void checkPageTargets(const RunPlan& plan, const FileSearch& found, const FolderHandle& imageFolder);

/// Makes sure the pages' folder is there before it is locked and before any picture is made:
/// the modern style makes a missing one, as its pages always could; the classic style never
/// did, so there a missing folder fails the run now (IoError), naming the first page as its
/// writing would have. A relative folder is relative to imageFolder.
void preparePageFolder(const RunPlan& plan, const FolderHandle& imageFolder);

} // namespace lumigal
