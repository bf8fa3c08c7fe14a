// SPDX-License-Identifier: MIT
#pragma once

#include "common/Error.h"
#include "metadata/MetadataValues.h"
#include "metadata/module/MetadataModuleAbi.h"

#include <string>

namespace lumigal {

class RegularFile;

/// A photo's metadata could not be read: damaged, truncated or of a kind the library does not know.
class MetadataError : public Error {
public:
    using Error::Error;
};

/// The metadata library (Exiv2) behind captions and dates. It lives in a module of its own,
/// loaded the first time a photo's metadata is read, so that other runs never map it.
class MetadataModule {
public:
    /// Where this program's module lies: beside the imaging module, the same in the build tree
    /// and in an installation.
    static std::string defaultPath();

    /// The module at defaultPath(), loaded by the first call from any thread. Throws Error (on
    /// every call) when it cannot be loaded.
    static const MetadataModule& shared();

    /// True once shared() has loaded the module.
    static bool isShared();

    /// Loads the module at path; it is never unloaded. Throws Error naming the path and why it
    /// cannot be used (missing, not a regular file, truncated, not a module, of another version).
    static MetadataModule load(const std::string& path);

    /// Reads the values of the keys of MetadataFieldTable, and of no other, from the metadata of
    /// photo, which is read only when it is (or a link leads to) a regular file. Throws MetadataError ("Cannot read the
    /// metadata of "<path>": <reason>") when it cannot be read or holds more than the module lets the library parse
    /// (the reason names the bound), and Error when the library fails. Thread-safe: any number of threads may read at
    /// once.
    MetadataValues read(const std::string& photo) const;

    /// The same from file, photo's file opened already: only its descriptor is read, photo only
    /// names it in messages. A file that is not open cannot be read for the reason it gives.
    MetadataValues read(const std::string& photo, const RegularFile& file) const;

private:
    MetadataModule() = default;

    LumigalMetadataReadFunction* m_read = nullptr;
    LumigalMetadataFreeFunction* m_free = nullptr;
};

} // namespace lumigal
