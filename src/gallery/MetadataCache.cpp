// SPDX-License-Identifier: MIT
#include "gallery/MetadataCache.h"

#include "common/AtomicFileWriter.h"
#include "common/Error.h"
#include "common/FileDescriptor.h"
#include "common/FolderHandle.h"
#include "common/PathRules.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lumigal {

namespace {

// Remembers between runs what was read from one image directory's photos, as text with one record
// per line and tabs between fields. load parses that text into m_loaded, and find answers from
// there when the stamp still matches. For each photo a run then calls keepFound after a hit or
// keep after a fresh read; new or changed data goes to m_kept. save comes last and writes the
// loaded entries marked Kept followed by those in m_kept, or nothing when neither differs from the
// loaded file. A damaged file counts as an empty cache, so the photos are read again.
constexpr std::string_view Header = "lumigal metadata 1";
// A cache larger than this is not read: it would hold some millions of photos.
constexpr std::int64_t MaxCacheBytes = 256 * 1024 * 1024;

// One file per image directory, named by a hash of its path (FNV-1a); the path itself is in the
// file, so two directories of one hash never mix.
std::string cacheFileName(const std::string& imageDir)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : imageDir) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    // The name takes 16 hex digits, 6 characters of ".cache" and the ending zero: 23 of the 32
    // bytes.
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.cache", static_cast<unsigned long long>(hash));
    return name;
}

// Fields are separated by tabs and records by line ends, so those and the escape itself are escaped.
void appendEscaped(std::string& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

// Reverses appendEscaped. A backslash at the very end, or before a character that appendEscaped
// never puts there, gives nullopt, which load takes as damage to the whole file.
std::optional<std::string> unescaped(std::string_view field)
{
    // Most fields have nothing escaped: copied whole.
    if (field.find('\\') == std::string_view::npos)
        return std::string(field);
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            text += field[i];
            continue;
        }
        if (++i == field.size())
            return std::nullopt;
        switch (field[i]) {
        case '\\':
            text += '\\';
            break;
        case 't':
            text += '\t';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return text;
}

// The field must be a number from its first to its last character: "12" passes, while "", "12x", "
// 12" and a value too large for Number give nullopt.
template <typename Number> std::optional<Number> number(std::string_view field)
{
    Number value {};
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

// Fills parts (reused from line to line, so that reading allocates once) with the pieces of line.
void split(std::string_view line, char separator, std::vector<std::string_view>& parts)
{
    // The pieces are views into line, so its text must outlive them. Empty pieces are kept: "a",
    // two tabs and "b" give three pieces, and an empty line gives one empty piece.
    parts.clear();
    for (std::size_t start = 0;;) {
        const std::size_t end = line.find(separator, start);
        parts.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return;
        start = end + 1;
    }
}

// The text of the cache file, or nothing when there is none that may be used.
std::optional<std::string> readCacheFile(const std::string& path)
{
    // O_NONBLOCK keeps the open from waiting when the path is a named pipe, and O_NOFOLLOW refuses
    // a symbolic link as the last part of the path. The checks below ask the open descriptor, not
    // the path, so they apply to the very file that is read.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat info { };
    if (!file || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()
        || info.st_size > MaxCacheBytes)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::read(file.get(), text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        // End of file before the expected size means that the file shrank after fstat; part of a
        // cache is not used.
        if (got <= 0)
            return std::nullopt;
        done += static_cast<std::size_t>(got);
    }
    return text;
}

// Makes one folder of the cache's path, private to the user as caches are.
bool makePrivateFolder(const std::string& path)
{
    // errno is looked at only when mkdir failed. mkdir makes one level only, so the parent has to
    // exist already.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace

// An unset or relative HOME falls back to the home in the user's passwd entry, and without an
// absolute path there either the result is empty, which load and save both take as having no
// cache.
std::string MetadataCache::folder()
{
    // Only an absolute XDG_CACHE_HOME counts; a relative one is to be ignored.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && paths::isAbsolute(cache))
        return paths::joinPath(paths::joinPath(cache, "lumigal"), "metadata");
    std::string home;
    if (const char* env = std::getenv("HOME"); env && paths::isAbsolute(env))
        home = env;
    else if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir && paths::isAbsolute(user->pw_dir))
        home = user->pw_dir;
    if (home.empty())
        return {};
    return paths::joinPath(paths::joinPath(paths::joinPath(home, ".cache"), "lumigal"), "metadata");
}

MetadataCache MetadataCache::load(const std::string& imageDir)
{
    // Even an empty cache carries its image directory, because save writes nothing without one.
    const auto empty = [&imageDir] {
        MetadataCache none;
        none.m_imageDir = imageDir;
        return none;
    };
    MetadataCache cache = empty();
    const std::string dir = folder();
    if (dir.empty() || imageDir.empty())
        return cache;
    const std::optional<std::string> text = readCacheFile(paths::joinPath(dir, cacheFileName(imageDir)));
    if (!text)
        return cache;
    std::vector<std::string_view> lines;
    split(*text, '\n', lines);
    // The expected first line is built just as save writes it and compared in escaped form. A file
    // of another format, or of another directory with the same hash, fails here.
    std::string header(Header);
    header += '\t';
    appendEscaped(header, imageDir);
    if (lines.empty() || lines.front() != header)
        return cache;
    cache.m_loaded.reserve(lines.size());
    std::vector<std::string_view> fields;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // save ends each record with a line end, so the last piece of the split is empty.
        if (lines[i].empty())
            continue;
        // Splitting before unescaping is sound because a tab inside a text is stored as a
        // backslash and "t".
        split(lines[i], '\t', fields);
        // path, size, time, inode, taken, title, description, details, then each warning
        if (fields.size() < 8)
            return empty();
        const auto path = unescaped(fields[0]);
        const auto size = number<std::int64_t>(fields[1]);
        const auto time = number<std::int64_t>(fields[2]);
        const auto inode = number<std::uint64_t>(fields[3]);
        // "-" stands for a photo without a date. The 0 only gets it past the check below; Taken
        // then stays unset, so a real time of 0 remains distinct.
        const auto taken = fields[4] == "-" ? std::optional<std::int64_t>(0) : number<std::int64_t>(fields[4]);
        auto title = unescaped(fields[5]);
        auto description = unescaped(fields[6]);
        auto details = unescaped(fields[7]);
        if (!path || !size || !time || !inode || !taken || !title || !description || !details)
            return empty();
        // Kept starts as false: an entry this run doesn't ask for again is left out by save.
        Entry entry { FileStamp { *size, *time, *inode }, {} };
        PhotoInfo& info = entry.Metadata.Info;
        info.Caption = PhotoCaption { std::move(*title), std::move(*description) };
        if (fields[4] != "-")
            info.Taken = *taken;
        info.Details = std::move(*details);
        for (std::size_t w = 8; w < fields.size(); ++w) {
            auto warning = unescaped(fields[w]);
            if (!warning)
                return empty();
            entry.Metadata.Warnings.push_back(std::move(*warning));
        }
        // When a path occurs twice, the later record wins.
        cache.m_loaded.insert_or_assign(std::move(*path), std::move(entry));
    }
    return cache;
}

// Looks only at what was loaded, not at what keep added in this run. The pointer leads into
// m_loaded, which gains and loses no entries after load.
const CachedMetadata* MetadataCache::find(const std::string& relativePath, const FileStamp& stamp) const
{
    const auto found = m_loaded.find(relativePath);
    return found != m_loaded.end() && found->second.Stamp == stamp ? &found->second.Metadata : nullptr;
}

void MetadataCache::keep(std::string relativePath, const FileStamp& stamp, CachedMetadata metadata)
{
    const auto loaded = m_loaded.find(relativePath);
    if (loaded != m_loaded.end() && loaded->second.Stamp == stamp && loaded->second.Metadata == metadata) {
        // m_keptLoaded must equal the number of entries marked Kept, since save compares it with
        // the size of m_loaded; a photo given twice counts once.
        if (!loaded->second.Kept) {
            loaded->second.Kept = true;
            ++m_keptLoaded;
        }
        return;
    }
    m_changed = true;
    m_kept.insert_or_assign(std::move(relativePath), Entry { stamp, std::move(metadata) });
}

// No stamp is compared here, so this is right only after find returned a hit for the same path. An
// unknown path changes nothing.
void MetadataCache::keepFound(const std::string& relativePath)
{
    const auto loaded = m_loaded.find(relativePath);
    if (loaded != m_loaded.end() && !loaded->second.Kept) {
        loaded->second.Kept = true;
        ++m_keptLoaded;
    }
}

std::string MetadataCache::save() const
{
    // A photo that is gone, or no longer searched for, is dropped too.
    if (!m_changed && m_keptLoaded == m_loaded.size())
        return {};
    const std::string dir = folder();
    if (dir.empty() || m_imageDir.empty())
        return {};
    std::string text(Header);
    text += '\t';
    appendEscaped(text, m_imageDir);
    text += '\n';
    // The order of fields here must match the indexes load reads. Warnings come last because their
    // number varies.
    const auto append = [&text](const std::string& path, const Entry& entry) {
        const PhotoInfo& info = entry.Metadata.Info;
        appendEscaped(text, path);
        text += '\t' + std::to_string(entry.Stamp.Size) + '\t' + std::to_string(entry.Stamp.ModifiedNs) + '\t'
            + std::to_string(entry.Stamp.Inode) + '\t' + (info.Taken ? std::to_string(*info.Taken) : "-") + '\t';
        appendEscaped(text, info.Caption.Title);
        text += '\t';
        appendEscaped(text, info.Caption.Description);
        text += '\t';
        appendEscaped(text, info.Details);
        for (const std::string& warning : entry.Metadata.Warnings) {
            text += '\t';
            appendEscaped(text, warning);
        }
        text += '\n';
    };
    for (const auto& [path, entry] : m_loaded)
        if (entry.Kept)
            append(path, entry);
    // Written after the loaded entries, so that load takes the newer record if a path is in both.
    for (const auto& [path, entry] : m_kept)
        append(path, entry);
    try {
        const std::string lumigal(paths::parentDir(dir));
        // From the top down, as each folder needs its parent: for
        // /home/user/.cache/lumigal/metadata first .cache, then lumigal, then metadata.
        makePrivateFolder(std::string(paths::parentDir(lumigal)));
        makePrivateFolder(lumigal);
        makePrivateFolder(dir);
        const FolderHandle caches = FolderHandle::open(dir, false);
        AtomicFileWriter::writeFile(caches, cacheFileName(m_imageDir), text, AtomicFileRules {}, "write the cache");
    } catch (const Error& error) {
        // The Error becomes a returned text, so a cache that can't be written doesn't stop the
        // run.
        return std::string("The metadata cache was not kept: ") + error.what();
    }
    return {};
}

} // namespace lumigal
