#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace lumigal::test {

/// A fresh folder below the system's temporary folder, removed with the fixture. The process's
/// current directory is restored too, since the search and the run change it.
class TempTree {
public:
    TempTree();
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    /// The folder's absolute path, without a trailing "/".
    const std::string& Root() const { return m_root; }
    /// Root() + "/" + relative.
    std::string Path(const std::string& relative) const;

    /// Creates a file of size bytes (and its folders).
    void File(const std::string& relative, std::uint64_t size = 1) const;
    void Dir(const std::string& relative) const;
    void Symlink(const std::string& target, const std::string& relative) const;
    std::string Read(const std::string& relative) const;
    /// The names in a folder, sorted, hidden ones included.
    std::vector<std::string> List(const std::string& relative = "") const;

private:
    std::string m_root;
    std::filesystem::path m_previousDir;
};

/// Lines joined with CR LF, each line ended by it.
std::string Lines(std::initializer_list<std::string> lines);

} // namespace lumigal::test
