// SPDX-License-Identifier: MIT
#pragma once

#include "thumbnails/ThumbnailMaker.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumigal {

/// One image whose thumbnail a batch makes.
struct ThumbnailJob {
    std::string Source; ///< the image
    std::string RelativePath; ///< the thumbnail's path below the thumbnail folder
};

/// Hooks through which a caller follows and guards a batch; each may be left empty.
struct ThumbnailBatchHooks {
    /// After each thumbnail made, reused or given up, on the thread that called the batch.
    std::function<void(std::size_t done, std::size_t total)> Progress;
    /// True for a file (by device and inode) that a thumbnail must never replace.
    std::function<bool(std::uint64_t device, std::uint64_t inode)> IsProtected;
};

struct ThumbnailBatchResult {
    /// Parallel to the jobs: the thumbnail's size, or nothing when its image cannot be read.
    std::vector<std::optional<ThumbnailSize>> Sizes;
    /// The images that cannot be read, in the order of the jobs.
    std::vector<std::string> Unreadable;
    std::size_t Made = 0; ///< thumbnails written (the others were up to date or unreadable)
};

/// Makes the thumbnails of jobs in folder on all cores. A thumbnail that is not older than its
/// image and was made with the same spec (the folder's ThumbnailIndex says so) is kept as it
/// is. An image that cannot be decoded gets no thumbnail and is listed, the batch goes on.
/// Any other failure (a thumbnail that cannot be written, or that would replace a protected
/// file) stops the batch and is thrown once every thread has ended; thumbnails finished
/// before stay, none is left half-written.
ThumbnailBatchResult makeThumbnails(const std::string& folder, const std::vector<ThumbnailJob>& jobs,
    const ThumbnailSpec& spec, const ThumbnailBatchHooks& hooks = {});

} // namespace lumigal
