// SPDX-License-Identifier: MIT
#include "common/Error.h"

#include <cstring>

namespace lumigal {

// Turns a failed call's error number, passed by value so later errno changes don't matter, into an
// exception.
IoError IoError::fromErrno(const std::string& action, const std::string& path, int errnum)
{
    return IoError("Cannot " + action + " \"" + path + "\": " + std::strerror(errnum));
}

} // namespace lumigal
