#pragma once

#include <string>
#include <string_view>

namespace lumigal {

/// Replaces the file at path with bytes so that it is always either the old or the new file
/// whole: the bytes go to a temporary file beside it, are flushed to the disk and renamed over
/// it. A symbolic link is followed (its target is replaced, the link stays); the old file's
/// permission bits are kept, a new file gets 0666 less the umask; missing parent directories
/// are created. Throws IoError "Cannot <action> "<path>": <reason>"; the temporary file is
/// then removed.
void writeFileAtomically(const std::string& path, std::string_view bytes, const std::string& action);

} // namespace lumigal
