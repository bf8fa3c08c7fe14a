// SPDX-License-Identifier: MIT
#include "common/Error.h"

#include <cstring>

namespace lumigal {

std::string systemErrorText(int errnum)
{
    char buffer[256];
    // The GNU strerror_r, which returns the text: in buffer, or one of its own that never changes.
    return ::strerror_r(errnum, buffer, sizeof buffer);
}

IoError IoError::fromErrno(const std::string& action, const std::string& path, int errnum)
{
    return IoError("Cannot " + action + " \"" + path + "\": " + systemErrorText(errnum));
}

} // namespace lumigal
