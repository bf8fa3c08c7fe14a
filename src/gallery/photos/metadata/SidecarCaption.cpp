// SPDX-License-Identifier: MIT
#include "gallery/photos/metadata/SidecarCaption.h"

#include "common/AsciiCase.h"
#include "common/Error.h"
#include "common/FolderHandle.h"
#include "common/PathRules.h"
#include "common/RegularFile.h"
#include "text/Windows1252.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace lumigal {

namespace {

// The files that describe a folder's album, the first found counting.
constexpr std::array FolderCaptionNames { "index.txt", "README.txt" };

// A cut after MaxSidecarBytes may split a character; its bytes are dropped.
std::string_view withoutSplitCharacter(std::string_view text)
{
    std::size_t back = 0;
    while (back < 3 && back < text.size() && (static_cast<unsigned char>(text[text.size() - 1 - back]) & 0xC0) == 0x80)
        ++back;
    if (back < text.size()) {
        const auto lead = static_cast<unsigned char>(text[text.size() - 1 - back]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length > back + 1)
            return text.substr(0, text.size() - 1 - back);
    }
    return text;
}

// Reads the caption file relativePath below folder; subject starts each warning ("the caption
// file of the image \"...\"").
SidecarCaption readCaptionFile(const FolderHandle& folder, std::string_view relativePath, const std::string& subject)
{
    const auto warn = [&subject](const std::string& what) { return subject + " " + what; };
    // Neither a link, on the way or at its name, nor a FIFO: the first could show any file of
    // the machine, the second would wait.
    const RegularFile file(folder, relativePath, LinkRule::Never);
    if (!file.isOpen()) {
        const int error = file.error();
        if (error == 0 || error == ENOENT || error == ENOTDIR)
            return {};
        return SidecarCaption { std::nullopt, warn("cannot be read: " + file.problem()) };
    }
    // One byte more than is kept tells a long file from one of exactly the limit.
    std::string bytes(MaxSidecarBytes + 1, '\0');
    std::size_t got = 0;
    int error = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.descriptor(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    if (error != 0)
        return SidecarCaption { std::nullopt, warn("cannot be read: " + systemErrorText(error)) };

    std::optional<std::string> warning;
    std::string_view text = bytes;
    if (text.size() > MaxSidecarBytes) {
        text = withoutSplitCharacter(text.substr(0, MaxSidecarBytes));
        warning = warn("is longer than 64 KiB; only its start was used");
    }
    if (!isValidUtf8(text))
        return SidecarCaption { std::nullopt, warn("is not UTF-8 text; it was not used") };
    PhotoCaption caption = parseCaptionText(text);
    if (caption.empty())
        return SidecarCaption { std::nullopt, warning };
    return SidecarCaption { std::move(caption), warning };
}

} // namespace

std::string sidecarPath(std::string_view photoPath)
{
    const std::size_t slash = photoPath.rfind('/');
    const std::size_t dot = photoPath.rfind('.');
    // A name that only starts with a dot (".jpg") has no extension to replace.
    const bool hasExtension
        = dot != std::string_view::npos && (slash == std::string_view::npos ? dot > 0 : dot > slash + 1);
    return std::string(hasExtension ? photoPath.substr(0, dot) : photoPath) + ".txt";
}

PhotoCaption parseCaptionText(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    PhotoCaption caption;
    bool first = true;
    while (!text.empty() || first) {
        const std::size_t end = text.find('\n');
        // The line holds no line feed: it ends at the first.
        const std::string_view line = ascii::trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (first)
            caption.Title = line;
        else if (!line.empty())
            caption.Description.append(caption.Description.empty() ? "" : "\n").append(line);
        first = false;
    }
    return caption;
}

SidecarCaption readSidecarCaption(const FolderHandle& images, std::string_view photoPath, const std::string& shownAs)
{
    const std::string path = sidecarPath(photoPath);
    // "index.jpg" would otherwise take its album's description for its own caption.
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    for (const char* folderCaption : FolderCaptionNames)
        if (name == folderCaption)
            return {};
    return readCaptionFile(images, path, "the caption file of the image \"" + shownAs + "\"");
}

SidecarCaption readSidecarCaption(const std::string& photoPath)
{
    const std::string_view folder = paths::parentDir(photoPath);
    FolderHandle images;
    try {
        images = FolderHandle::open(folder.empty() ? std::string(".") : std::string(folder), false);
    } catch (const IoError&) {
        return {}; // no folder, so no caption file either
    }
    return readSidecarCaption(images, paths::fileName(photoPath), photoPath);
}

SidecarCaption readFolderCaption(const FolderHandle& images, std::string_view folder)
{
    for (const char* name : FolderCaptionNames) {
        const std::string path = folder.empty() ? std::string(name) : paths::joinPath(folder, name);
        SidecarCaption caption = readCaptionFile(images, path, "the description file \"" + images.pathOf(path) + "\"");
        if (caption.Caption || caption.Warning)
            return caption;
    }
    return {};
}

} // namespace lumigal
