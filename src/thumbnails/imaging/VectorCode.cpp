// SPDX-License-Identifier: MIT
#include "VectorCode.h"

namespace lumigal::imaging {

// The vertical resampler (reducev) generates its code with the vector library when it is set
// up and frees it when the operation is freed, with its pipeline's last reference. The library
// serialises generation under its own global lock, but the free takes no lock, and the vector
// library's code memory is a list of chunks that it splits, marks and merges unlocked: a
// resampler freed on one worker while another one is set up or freed corrupts that list (a
// crash, or code run from another program's memory). Nothing else this module calls generates
// code: of the operations that do (reducev, convi, morph, and abs once at its first use), only
// reducev lies below vips_resize and vips_thumbnail_*. The pixel work, where the time goes,
// stays parallel; setting up and freeing take microseconds.
std::mutex& vectorCodeLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace lumigal::imaging
