// SPDX-License-Identifier: MIT
#pragma once

#include "common/FolderHandle.h"
#include "thumbnails/ThumbnailBatch.h"

#include <string>
#include <utility>
#include <vector>

namespace lumigal::test {

/// The batch a run makes for one size of picture: jobs into the folder at path (created when
/// missing), through makeThumbnailSets with that folder as its only target.
inline ThumbnailBatchResult makeThumbnailsIn(const std::string& folder, const std::vector<ThumbnailJob>& jobs,
    const ThumbnailSpec& spec, const ThumbnailBatchHooks& hooks = {})
{
    const FolderHandle target = FolderHandle::open(folder, true);
    return std::move(makeThumbnailSets({ ThumbnailTarget { &target, spec } }, jobs, hooks).Targets.front());
}

} // namespace lumigal::test
