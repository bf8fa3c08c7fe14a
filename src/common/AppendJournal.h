// SPDX-License-Identifier: MIT
#pragma once

#include "common/FileDescriptor.h"

#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace lumigal {

class FolderHandle;

/// A file of a folder kept open to add records at its end, each whole or not at all: a record
/// that cannot be written whole (a full disk, a file size limit) is cut off again, so that no
/// later record ever follows half of one. A process killed at any moment leaves every record
/// it added before. Appending is safe from any thread.
class AppendJournal {
public:
    /// Opens name in folder, never through a link and never waiting for a FIFO's writer.
    /// Throws IoError "Cannot <action> "<path>": <reason>" when it is missing, not a regular
    /// file or cannot be opened.
    AppendJournal(const FolderHandle& folder, const std::string& name, std::string action);
    AppendJournal(const AppendJournal&) = delete;
    AppendJournal& operator=(const AppendJournal&) = delete;

    /// Adds record at the end of the file. Throws IoError as the constructor does; the file then
    /// ends as it did before.
    void append(std::string_view record);

private:
    std::string m_path;
    std::string m_action;
    FileDescriptor m_file;
    std::mutex m_mutex;
    off_t m_size = 0; ///< where the next record begins
    bool m_broken = false; ///< half a record is left at the end
};

} // namespace lumigal
