// SPDX-License-Identifier: MIT
#include "ScratchDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lumigal::test {

namespace fs = std::filesystem;

// Gives a test its own folder on disk and cleans up after it. The constructor notes the current
// directory and creates a uniquely named root, the helpers resolve relative names against that
// root through path(), and the destructor returns to the noted directory and deletes the tree.
// Helpers that create files or folders make missing parents first and report the full path.
ScratchDir::ScratchDir()
    : m_previousDir(fs::current_path())
{
    std::string pattern = (fs::temp_directory_path() / "lumigal-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and pattern holds the real
    // name only afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_root = pattern;
}

ScratchDir::~ScratchDir()
{
    // The error_code overloads keep filesystem errors from leaving the destructor as exceptions,
    // which would end the process.
    std::error_code ignored;
    fs::current_path(m_previousDir, ignored);
    // Give back write permission taken away by a test so the tree can be removed.
    for (auto it = fs::recursive_directory_iterator(m_root, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    // Symbolic links are removed themselves, not what they point to.
    fs::remove_all(m_root, ignored);
}

std::string ScratchDir::path(const std::string& relative) const
{
    return relative.empty() ? m_root : m_root + "/" + relative;
}

std::string ScratchDir::makeFile(const std::string& relative, std::uint64_t size) const
{
    const fs::path file = path(relative);
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    const std::string chunk(4096, 'x');
    // Writes in chunks, so a large file needs little memory: 5000 bytes become 4096 and then 904.
    // Size 0 skips the loop and leaves an empty file.
    for (std::uint64_t left = size; left > 0;) {
        const auto n = std::min<std::uint64_t>(left, chunk.size());
        out.write(chunk.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
    return file.string();
}

std::string ScratchDir::writeFile(const std::string& relative, const std::string& bytes) const
{
    const fs::path file = path(relative);
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned. An existing file is truncated first.
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
}

std::string ScratchDir::makeDir(const std::string& relative) const
{
    fs::create_directories(path(relative));
    return path(relative);
}

void ScratchDir::makeSymlink(const std::string& target, const std::string& relative) const
{
    // The target is stored as given, so a relative one is resolved from the link's own folder, not
    // from the root.
    fs::create_symlink(target, path(relative));
}

std::vector<std::string> ScratchDir::list(const std::string& relative) const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path(relative)))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ScratchDir::readFile(const std::string& path)
{
    // Binary mode keeps carriage returns as they are, which the line-end checks rely on.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace lumigal::test
