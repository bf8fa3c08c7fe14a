// SPDX-License-Identifier: MIT
// Ending a decode midway when the caller asks the module to stop.
#pragma once

#include "ImagingModuleAbi.h"

#include <vips/vips.h>

namespace lumigal::imaging {

/// What the caller asks with, from a request (see LumigalThumbnailRequest::Stopped).
struct StopCheck {
    int32_t (*Stopped)(void* context) = nullptr;
    void* Context = nullptr;
    bool stopped() const { return Stopped && Stopped(Context) != 0; }
};

/// A source of the file open at descriptor (which stays the caller's), as the library's own,
/// whose every read fails once stop says so: a decoder, on whichever thread, then ends at its
/// next read of the file. Nothing when the library cannot make one.
VipsSource* stoppableSource(int descriptor, const StopCheck& stop);

} // namespace lumigal::imaging
