// SPDX-License-Identifier: MIT
// A module that is not a usable imaging module: it names a version, and with
// FAKE_VERSION_OFFSET 0 it is of the right version but lacks every other function.
#include "thumbnails/imaging/ImagingModuleAbi.h"

extern "C" __attribute__((visibility("default"))) int32_t lumigalImagingAbiVersion(void)
{
    return LUMIGAL_IMAGING_ABI_VERSION + FAKE_VERSION_OFFSET;
}
