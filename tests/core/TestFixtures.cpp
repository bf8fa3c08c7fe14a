/*
 * Gives tests a throwaway folder tree on the real file system, and text with CR LF line ends. The
 * constructor creates the folder and notes the working directory, the helpers create, read or list
 * entries below the root, and the destructor returns to the noted directory before it deletes the
 * tree. The helpers find their place through Path, which joins strings without checking or
 * normalising them.
 */
#include "TestFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lumigal::test {

namespace fs = std::filesystem;

TempTree::TempTree()
    : m_previousDir(fs::current_path())
{
    // mkdtemp replaces the six X's in place, so it needs a writable buffer; afterwards the same
    // string holds the name of the folder it created.
    std::string pattern = (fs::temp_directory_path() / "lumigal-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_root = pattern;
}

TempTree::~TempTree()
{
    // The error_code overloads are used because an exception must not leave a destructor.
    std::error_code ignored;
    fs::current_path(m_previousDir, ignored);
    // Give back write permission taken away by a test so the tree can be removed.
    for (auto it = fs::recursive_directory_iterator(m_root, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(m_root, ignored);
}

std::string TempTree::Path(const std::string& relative) const
{
    return relative.empty() ? m_root : m_root + "/" + relative;
}

void TempTree::File(const std::string& relative, std::uint64_t size) const
{
    const fs::path path = Path(relative);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    const std::string chunk(4096, 'x');
    // Written in pieces of at most 4096 bytes: a size of 5000 gives 4096 and then 904, and a size
    // of 0 leaves an empty file.
    for (std::uint64_t left = size; left > 0;) {
        const auto n = std::min<std::uint64_t>(left, chunk.size());
        out.write(chunk.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
}

void TempTree::Dir(const std::string& relative) const
{
    fs::create_directories(Path(relative));
}

void TempTree::Symlink(const std::string& target, const std::string& relative) const
{
    // The target is stored as given, so a relative one is resolved from the link's own folder, and
    // it need not exist.
    fs::create_symlink(target, Path(relative));
}

std::string TempTree::Read(const std::string& relative) const
{
    std::ifstream in(Path(relative), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> TempTree::List(const std::string& relative) const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Path(relative)))
        names.push_back(entry.path().filename().string());
    // directory_iterator promises no order, so sorting by bytes makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Lines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace lumigal::test
