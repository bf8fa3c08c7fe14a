// SPDX-License-Identifier: MIT
#pragma once

#include "common/Error.h"

namespace lumigal {

/// The caller asked a run to stop (the window's "Cancel"). It ends the run like any failure:
/// what was complete stays, nothing is left half-written.
class CancelledError : public Error {
public:
    CancelledError()
        : Error("The run was cancelled.")
    {
    }
};

} // namespace lumigal
