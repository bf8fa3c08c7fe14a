/*
 * Makes a directory of its own for a test, offers file helpers below it and removes the whole tree
 * in the destructor. The helpers take names relative to the directory and return full paths; Read
 * takes such a full path.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace lumigal::testing {

/// A fresh directory below the build's scratch folder, removed with the object.
class ScratchDir {
public:
    ScratchDir()
    {
        std::filesystem::create_directories(LUMIGAL_TEST_SCRATCH);
        // mkdtemp needs a writable buffer ending in six X and replaces them in place, so pattern
        // then holds the real path. It also creates the directory, so two running tests cannot get
        // the same one.
        std::string pattern = std::string(LUMIGAL_TEST_SCRATCH) + "/XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a scratch directory");
        m_path = pattern;
    }
    ~ScratchDir()
    {
        // This overload reports file system errors here instead of throwing; an exception leaving
        // a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the directory while the other object still uses it.
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

    /// Creates a directory below the scratch directory and returns its path.
    std::string MakeDir(const std::string& name) const
    {
        std::filesystem::create_directories(File(name));
        return File(name);
    }

    std::string write(const std::string& name, const std::string& bytes) const
    {
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before its path is returned.
        std::ofstream(File(name), std::ios::binary) << bytes;
        return File(name);
    }

    // A file that cannot be opened reads as an empty string.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    }

private:
    std::string m_path;
};

} // namespace lumigal::testing
