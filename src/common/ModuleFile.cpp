// SPDX-License-Identifier: MIT
#include "common/ModuleFile.h"

#include "common/PathRules.h"
#include "common/RegularFile.h"

#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <limits.h>
#include <link.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace lumigal {

namespace {

std::string programPath()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    return length > 0 && static_cast<std::size_t>(length) < sizeof path ? std::string(path, std::size_t(length))
                                                                        : std::string();
}

constexpr std::uint64_t MinModuleSize = 1024;
constexpr std::uint64_t MaxModuleSize = 256 * 1024 * 1024;

bool readAt(int fd, void* buffer, std::size_t length, std::uint64_t offset)
{
    auto* bytes = static_cast<char*>(buffer);
    while (length > 0) {
        const ssize_t n = ::pread(fd, bytes, length, static_cast<off_t>(offset));
        if (n <= 0)
            return false;
        bytes += n;
        length -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// True when count entries of entrySize bytes from offset lie inside size, without overflow.
bool fits(std::uint64_t offset, std::uint64_t count, std::uint64_t entrySize, std::uint64_t size)
{
    if (offset > size)
        return false;
    return count == 0 || entrySize <= (size - offset) / count;
}

} // namespace

std::string modulePath(std::string_view fileName)
{
    const std::string program = programPath();
    // Without /proc the program is taken to be where it was installed.
    const std::string programDir = program.empty() ? LUMIGAL_INSTALL_BINDIR : std::string(paths::parentDir(program));
    return paths::makeAbsoluteNormal(
        std::string(LUMIGAL_MODULE_DIR_FROM_BINDIR).append("/").append(fileName), programDir);
}

std::optional<std::string> moduleFileProblem(const RegularFile& file)
{
    const std::uint64_t size = file.size();
    if (size == 0)
        return "it is empty";
    if (size < MinModuleSize)
        return "it is too small to be a module";
    if (size > MaxModuleSize)
        return "it is too large to be a module";

    ElfW(Ehdr) header {};
    if (!readAt(file.descriptor(), &header, sizeof header, 0))
        return "it cannot be read";
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "it is not a module: it lacks the ELF signature";
    // The loader explains a module of another machine best; only one of the program's own kind
    // can be measured here.
    const unsigned char ownClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    if (header.e_ident[EI_CLASS] != ownClass || header.e_type != ET_DYN)
        return "it is not a shared library of this program's kind";

    const std::string truncated = "it is truncated, shorter than its headers say";
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0
        || !fits(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr)), size))
        return truncated;
    if (header.e_shnum > 0
        && (header.e_shentsize != sizeof(ElfW(Shdr))
            || !fits(header.e_shoff, header.e_shnum, header.e_shentsize, size)))
        return truncated;

    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    if (!readAt(file.descriptor(), segments.data(), segments.size() * sizeof(ElfW(Phdr)), header.e_phoff))
        return "it cannot be read";
    for (const ElfW(Phdr) & segment : segments)
        if (!fits(segment.p_offset, 1, segment.p_filesz, size))
            return truncated;
    return std::nullopt;
}

OpenedModule openModule(const std::string& path)
{
    // The loader would wait on a FIFO for ever and fault on the missing pages of a truncated
    // copy, so the file is looked at first. It is the program's own file: one swapped between
    // this look and the load is not guarded against.
    {
        const RegularFile file(path);
        if (!file.isOpen())
            return { nullptr, file.error() ? "cannot open shared object file: " + file.problem() : file.problem() };
        if (auto problem = moduleFileProblem(file))
            return { nullptr, std::move(*problem) };
    }
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle)
        return { handle, {} };
    // The loader's text starts with the path, which the caller's message names already.
    const char* text = ::dlerror();
    std::string_view reason = text ? text : "unknown reason";
    if (reason.starts_with(path + ": "))
        reason.remove_prefix(path.size() + 2);
    return { nullptr, std::string(reason) };
}

} // namespace lumigal
