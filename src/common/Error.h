// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace lumigal {

/// The system's text for the error number errnum, as strerror gives it; safe on any thread, which
/// strerror is not.
std::string systemErrorText(int errnum);

/// Base of every failure the core reports. The window shows what() in its error box, the
/// command line prints it to stderr.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

/// A file-system operation failed; the message names the file and carries the OS's text.
class IoError : public Error {
public:
    using Error::Error;
    /// "Cannot <action> "<path>": <systemErrorText(errnum)>"
    static IoError fromErrno(const std::string& action, const std::string& path, int errnum);
};

/// The settings file could not be read or written; the message names the file.
class SettingsError : public Error {
public:
    using Error::Error;
};

} // namespace lumigal
