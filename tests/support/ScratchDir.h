// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lumigal::test {

/// A fresh folder below the system's temporary folder, removed with the object. The process's
/// current directory is restored too, since many tests change it to show that a run does not
/// depend on it.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    /// The folder's absolute path, without a trailing "/".
    const std::string& root() const { return m_root; }
    /// root() + "/" + relative; root() for an empty relative.
    std::string path(const std::string& relative) const;

    /// Creates a file of size bytes (and its folders); returns its path.
    std::string makeFile(const std::string& relative, std::uint64_t size = 1) const;
    /// Creates a file holding bytes (and its folders); returns its path.
    std::string writeFile(const std::string& relative, const std::string& bytes) const;
    /// Creates a folder (and its parents); returns its path.
    std::string makeDir(const std::string& relative) const;
    void makeSymlink(const std::string& target, const std::string& relative) const;

    /// The bytes of a file below the folder.
    std::string read(const std::string& relative) const { return readFile(path(relative)); }
    /// The names in a folder, sorted, hidden ones included.
    std::vector<std::string> list(const std::string& relative = "") const;

    /// The bytes of the file at path; empty when it cannot be read.
    static std::string readFile(const std::string& path);

private:
    std::string m_root;
    std::filesystem::path m_previousDir;
};

} // namespace lumigal::test
