// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumigal {

class RegularFile;

/// Where this program's module fileName ("lumigal-imaging.so") lies: in the lumigal folder of
/// the library folder beside the program's own folder, the same in the build tree and in an
/// installation.
std::string modulePath(std::string_view fileName);

/// Why the open file cannot be a loadable module of this machine's kind, or nothing when it
/// may be handed to the dynamic loader: at least 1 KiB and at most 256 MiB, an ELF shared
/// object of the program's own class, and long enough for everything its headers place in the
/// file. The loader maps the file's pages without checking their length, so a truncated copy
/// would otherwise fault in the middle of loading. Reads through the descriptor only.
std::optional<std::string> moduleFileProblem(const RegularFile& file);

/// A module handed to the dynamic loader: its handle, or why it cannot be loaded.
struct OpenedModule {
    void* Handle = nullptr;
    std::string Problem; ///< empty when loaded
};

/// Loads the module at path once its file has passed moduleFileProblem, with local binding so
/// that its libraries stay out of the program's own symbol lookups. The problem is the file's
/// or the loader's (without the path the loader's text starts with). A loaded module stays
/// loaded for the life of the process: its libraries may not be unloadable.
OpenedModule openModule(const std::string& path);

} // namespace lumigal
