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

class FolderHandle;

/// One image whose thumbnail a batch makes.
struct ThumbnailJob {
    std::string Source; ///< the image
    std::string RelativePath; ///< the thumbnail's path below the thumbnail folder (each target's)
    /// With ThumbnailBatchHooks::Images: where in Source the image's path below that folder begins.
    std::size_t BelowImages = 0;
};

/// A folder in which a batch makes one size of picture of every image.
struct ThumbnailTarget {
    const FolderHandle* Folder = nullptr; ///< never null; outlives the batch
    ThumbnailSpec Spec;
};

/// Hooks through which a caller follows and guards a batch; each may be left empty.
struct ThumbnailBatchHooks {
    /// After each image whose pictures were made, reused or given up, on the thread that called the batch.
    std::function<void(std::size_t done, std::size_t total)> Progress;
    /// True for a file (by device and inode) that a thumbnail must never replace.
    std::function<bool(std::uint64_t device, std::uint64_t inode)> IsProtected;
    /// When set, the image folder, open, below which every image is reached one name at a time
    /// (RegularFile's folder form): an image reached through a symbolic link that leads outside
    /// it is never read, so that a link cannot publish a file its owner could not read, and
    /// what is decoded is the file looked at, whatever its name leads to meanwhile. Else each
    /// image is opened by its path.
    const FolderHandle* Images = nullptr;
    /// Asked on the thread that called the batch, after each thumbnail and every tenth of a
    /// second while one is made: true stops it. No new thumbnail is begun, the decodes under
    /// way end early, those finished stay and go into the index, and CancelledError is thrown
    /// once every thread has ended.
    std::function<bool()> Cancelled;
    /// How many images are made at once, each on a thread of its own with its own decode, so
    /// that at most this many decoded images are held at once; 0: one more than the cores. The
    /// files are the same for any count.
    std::size_t Workers = 0;
    /// True: a picture the index lists that is no job's (its image is gone or left out of this
    /// batch), or whose image links outside the image folder, is removed with its entry once the
    /// batch ends, and so are the folders that leaves empty (a site publishes only its photos'
    /// pictures). False: such a picture stays while its file does, still the program's to
    /// replace should its image come back.
    bool RemoveOthers = false;
};

/// An image that got no picture for its size: more pixels than its pictures' limit
/// (ThumbnailSpec::MaxPixels), found from its header before any pixel was decoded.
struct OversizedImage {
    std::string Source;
    ThumbnailSize Size; ///< the image's own
    std::int64_t Limit = 0;
    bool operator==(const OversizedImage&) const = default;
};

struct ThumbnailBatchResult {
    /// Parallel to the jobs: the thumbnail's size, or nothing when its image cannot be read.
    std::vector<std::optional<ThumbnailSize>> Sizes;
    /// The images that cannot be read, in the order of the jobs (not those of TooLarge).
    std::vector<std::string> Unreadable;
    /// The images not decoded for their size, in the order of the jobs.
    std::vector<OversizedImage> TooLarge;
    /// The images not decoded since they link outside the image folder, in the order of the jobs.
    std::vector<std::string> LinkedOutside;
    std::size_t Made = 0; ///< thumbnails written (the others were up to date or unreadable)
};

/// The results of a batch over several targets.
struct ThumbnailSetResult {
    std::vector<ThumbnailBatchResult> Targets; ///< parallel to the targets
    std::size_t Decoded = 0; ///< images decoded (or tried): one at most for all targets of an image
};

/// Makes the pictures of jobs in every target on all cores (or hooks.Workers threads), from one
/// decode per image: an image whose pictures are all up to date is not decoded; else it is
/// decoded at the size of the largest stale picture, and the others that are stale are shrunk
/// from it. A picture that is not older than its image and was made with the same spec (its
/// folder's ThumbnailIndex says so) is kept as it is. An image that cannot be decoded gets no
/// picture and is listed, the batch goes on. Every file and folder below each target is reached
/// without following a link. Before the first write every target is checked: one that would
/// replace a protected file, a file the index does not list as made here, or anything that is
/// not a regular file, and a link or non-folder on the way, fail the batch with nothing
/// written. Any other failure (a picture that cannot be written) stops the batch and is thrown
/// once every thread has ended; pictures finished before stay and go into the index, none is
/// left half-written. Each target keeps its own index, which keeps only the pictures still
/// there and is saved also when the batch is cancelled or fails after the first write. Each
/// picture is listed in its index file before it is written (ThumbnailJournal), so that a batch
/// that ends at any moment, even killed, never leaves a file the next batch finds in its way;
/// the temporary files such a batch leaves are removed by the next one. Progress counts images,
/// not pictures. Targets must be distinct folders.
ThumbnailSetResult makeThumbnailSets(const std::vector<ThumbnailTarget>& targets, const std::vector<ThumbnailJob>& jobs,
    const ThumbnailBatchHooks& hooks = {});

} // namespace lumigal
