// SPDX-License-Identifier: MIT
// libvips' resamplers run generated machine code, and the code memory it comes from is not safe
// for several threads: this lock makes it so.
#pragma once

#include <mutex>
#include <utility>

namespace lumigal::imaging {

/// Held around every call that may set up a resampler and every release that may free one.
std::mutex& vectorCodeLock();

/// Runs call (a libvips call that may set up a resampler: vips_resize, vips_thumbnail_*) with
/// vectorCodeLock() held; call releases no image of its own.
template <typename Call> auto withVectorCode(Call&& call)
{
    const std::lock_guard lock(vectorCodeLock());
    return std::forward<Call>(call)();
}

} // namespace lumigal::imaging
