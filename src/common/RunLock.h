// SPDX-License-Identifier: MIT
#pragma once

#include "common/FileDescriptor.h"

#include <chrono>
#include <string>

namespace lumigal {

class FolderHandle;

/// An advisory lock that keeps two runs from writing pages into one folder at once. It is an
/// flock on the folder itself, so it leaves no file behind and ends with the process.
class RunLock {
public:
    /// How long a run waits for another one to finish before giving up.
    static constexpr std::chrono::milliseconds DefaultWait { 2000 };

    /// Takes the lock on folder (absolute or relative to the current directory), waiting up to
    /// wait while another process holds it. Throws Error "Another run is writing in "<shownAs>"…"
    /// when it stays taken, and IoError "Cannot lock the folder "<shownAs>": <reason>" when the
    /// folder cannot be opened (missing, not a folder, not readable): a folder is never written
    /// unlocked for that. Only a file system without flock is written unlocked, as it cannot
    /// tell.
    RunLock(const std::string& folder, const std::string& shownAs, std::chrono::milliseconds wait = DefaultWait);
    /// The same with a relative folder taken relative to base (empty: base itself), as if base
    /// were the current directory.
    RunLock(const FolderHandle& base, const std::string& folder, const std::string& shownAs,
        std::chrono::milliseconds wait = DefaultWait);
    /// The same on a folder already open. Two opens of one folder exclude each other even in
    /// one process: a caller that holds a RunLock on that folder through another open takes no
    /// second one.
    RunLock(const FolderHandle& folder, const std::string& shownAs, std::chrono::milliseconds wait = DefaultWait);
    RunLock(const RunLock&) = delete;
    RunLock& operator=(const RunLock&) = delete;

private:
    void open(int baseFd, const std::string& folder, const std::string& shownAs);
    void take(const std::string& shownAs, std::chrono::milliseconds wait);

    FileDescriptor m_fd;
};

} // namespace lumigal
