// SPDX-License-Identifier: MIT
#include "thumbnails/ThumbnailIndex.h"

#include "common/AsciiCase.h"
#include "common/AtomicFileWriter.h"
#include "common/Error.h"
#include "common/FolderHandle.h"
#include "common/PathRules.h"
#include "common/RegularFile.h"
#include "common/TemporaryNames.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lumigal {

namespace {

// One record per thumbnail: settings key, width, height and relative path, separated by tabs. The
// path comes last so that it may hold tabs itself. The current format begins with a line of
// its own and ends each record with a NUL, which no name holds; the earlier one ended each with
// a line break, so a name holding one could not be listed. A thumbnail made here whose
// details are lost is written with an unsound key and size, so that it stays known as made
// here and is made again when needed.
constexpr std::string_view Header = "lumigal thumbnails 2\n";
constexpr char Tab = '\t';
constexpr char CurrentEnd = '\0';
constexpr char EarlierEnd = '\n';
// A question mark is no sound key and 0 lies below the lowest size, so load() reads such a line as
// a listed path without an entry. The three tabs keep the path in the fourth field, where every
// line has it.
constexpr std::string_view UnknownFields = "?\t0\t0\t";

bool readNumber(std::string_view text, std::int32_t low, std::int32_t high, std::int32_t& value)
{
    // from_chars stops at the first character that is not part of the number, so the end must be
    // checked too: "12px" stops at "p" and is refused. A number below low is still stored in
    // value, which callers may use only after true.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// A number as ThumbnailSpec::key() writes it: digits without a leading zero.
bool isPlainNumber(std::string_view text, std::int32_t low, std::int32_t high)
{
    std::int32_t value = 0;
    return !text.empty() && text.size() <= 9 && text[0] != '0' && std::all_of(text.begin(), text.end(), ascii::isDigit)
        && readNumber(text, low, high, value);
}

IoError indexError(const FolderHandle& folder, const std::string& reason)
{
    return IoError("Cannot read the thumbnail index \"" + folder.pathOf(ThumbnailIndex::FileName) + "\": " + reason
        + ". Nothing was written; remove it together with the thumbnails it lists.");
}

// The index file's bytes: a regular file only, opened without following a link and without
// waiting for a FIFO's writer, and never more than MaxFileSize bytes of it.
std::string readIndexFile(const FolderHandle& folder)
{
    const std::string name(ThumbnailIndex::FileName);
    const RegularFile file(folder, name, LinkRule::Never);
    if (!file.isOpen()) {
        if (file.linked())
            throw indexError(folder, "it is a symbolic link, which is never followed here");
        if (file.error() == ENOENT)
            return {};
        if (file.error() != 0)
            throw IoError::fromErrno("read the thumbnail index", folder.pathOf(name), file.error());
        throw indexError(folder, file.problem());
    }
    FileContents contents = file.readAll(ThumbnailIndex::MaxFileSize);
    if (contents.TooLarge)
        throw indexError(folder,
            "it is larger than " + std::to_string(ThumbnailIndex::MaxFileSize / (1024 * 1024))
                + " MiB, more than any thumbnail folder needs");
    if (contents.Error != 0)
        throw IoError::fromErrno("read the thumbnail index", folder.pathOf(name), contents.Error);
    return std::move(contents.Bytes);
}

} // namespace

bool ThumbnailIndex::isSoundPath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos)
        return false;
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool ThumbnailIndex::isSoundSpecKey(std::string_view key)
{
    // "<edge>x<edge>q<quality>", an edge being a size or "-" (free).
    const std::size_t x = key.find('x');
    const std::size_t q = key.find('q');
    // With q after x, the length q - x - 1 below cannot wrap. "320x-q80" has x at 3 and q at 5,
    // which leaves "320", "-" and "80". A second x stays in the middle part and fails there as a
    // non-digit.
    if (x == std::string_view::npos || q == std::string_view::npos || q < x)
        return false;
    const auto isEdge = [](std::string_view edge) { return edge == "-" || isPlainNumber(edge, 1, MaxEdge); };
    return isEdge(key.substr(0, x)) && isEdge(key.substr(x + 1, q - x - 1)) && isPlainNumber(key.substr(q + 1), 1, 100);
}

ThumbnailIndex ThumbnailIndex::load(const FolderHandle& folder)
{
    ThumbnailIndex index;
    const std::string bytes = readIndexFile(folder);
    std::string_view text(bytes);
    index.m_fileIsCurrent = text.starts_with(Header);
    const char end = index.m_fileIsCurrent ? CurrentEnd : EarlierEnd;
    if (index.m_fileIsCurrent)
        text.remove_prefix(Header.size());
    // A file as save writes it has its records in order, each path once; any other (records
    // added by a journal, a record cut short) is written again.
    std::string_view previous;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t stop = text.find(end, start);
        if (stop == std::string_view::npos && index.m_fileIsCurrent) {
            index.m_changed = true; // the end of a record that was never written whole
            break;
        }
        const std::string_view line = text.substr(start, std::min(stop, text.size()) - start);
        start = stop == std::string_view::npos ? text.size() : stop + 1;
        const std::size_t a = line.find(Tab);
        const std::size_t b = a == std::string_view::npos ? a : line.find(Tab, a + 1);
        const std::size_t c = b == std::string_view::npos ? b : line.find(Tab, b + 1);
        const std::string_view path = c == std::string_view::npos ? std::string_view() : line.substr(c + 1);
        if (!isSoundPath(path)) {
            index.m_changed = true;
            continue;
        }
        index.m_changed = index.m_changed || path <= previous;
        previous = path;
        Entry entry { std::string(line.substr(0, a)), {} };
        const bool sound = isSoundSpecKey(entry.SpecKey)
            && readNumber(line.substr(a + 1, b - a - 1), 1, MaxEdge, entry.Size.Width)
            && readNumber(line.substr(b + 1, c - b - 1), 1, MaxEdge, entry.Size.Height);
        auto& slot = index.m_entries[std::string(path)];
        if (sound)
            slot = std::move(entry);
        else
            slot.reset();
        index.m_changed = index.m_changed || !sound;
    }
    return index;
}

// True also for a path whose details are lost: a batch may replace that file, but find() gives it
// no entry, so the picture is made again.
bool ThumbnailIndex::lists(const std::string& relativePath) const
{
    return m_entries.contains(relativePath);
}

// The pointer leads into m_entries and must not be used once keepOnly() has dropped the path.
const ThumbnailIndex::Entry* ThumbnailIndex::find(const std::string& relativePath) const
{
    const auto found = m_entries.find(relativePath);
    return found == m_entries.end() || !found->second ? nullptr : &*found->second;
}

void ThumbnailIndex::set(const std::string& relativePath, Entry entry)
{
    // Anything load() could not read back is left out silently. The size is not checked here; one
    // outside 1 to MaxEdge would come back as lost details.
    if (isSoundPath(relativePath) && isSoundSpecKey(entry.SpecKey)) {
        m_entries[relativePath] = std::move(entry);
        m_changed = true;
    }
}

std::size_t ThumbnailIndex::keepOnly(const std::function<bool(const std::string& relativePath)>& keep)
{
    // Paths with lost details are asked about as well. The callback runs while entries are being
    // erased, so it must not change this index.
    const std::size_t dropped = std::erase_if(m_entries, [&](const auto& item) { return !keep(item.first); });
    m_changed = m_changed || dropped > 0;
    return dropped;
}

std::string ThumbnailIndex::record(const std::string& relativePath, const Entry* entry)
{
    std::string text;
    if (entry)
        text.append(entry->SpecKey)
            .append(1, Tab)
            .append(std::to_string(entry->Size.Width))
            .append(1, Tab)
            .append(std::to_string(entry->Size.Height))
            .append(1, Tab);
    else
        text.append(UnknownFields);
    return text.append(relativePath).append(1, CurrentEnd);
}

void ThumbnailIndex::save(const FolderHandle& folder) const
{
    // Sorted, so that an unchanged folder keeps an unchanged index.
    std::vector<const std::pair<const std::string, std::optional<Entry>>*> sorted;
    sorted.reserve(m_entries.size());
    for (const auto& item : m_entries)
        sorted.push_back(&item);
    std::ranges::sort(sorted, [](const auto* x, const auto* y) { return x->first < y->first; });

    std::string text(Header);
    for (const auto* item : sorted)
        text += record(item->first, item->second ? &*item->second : nullptr);
    AtomicFileWriter::writeFile(folder, std::string(FileName), text, AtomicFileRules {});
}

std::size_t ThumbnailIndex::removeOthers(
    const FolderHandle& folder, const std::function<bool(const std::string& relativePath)>& keep)
{
    std::vector<std::string> gone;
    for (const auto& item : m_entries)
        if (!keep(item.first))
            gone.push_back(item.first);
    if (gone.empty())
        return 0;
    // In order, so that the files of one folder follow each other and it is opened once.
    std::ranges::sort(gone);
    std::set<std::string> emptied;
    std::string openDir;
    FolderHandle open;
    for (const std::string& path : gone) {
        m_entries.erase(path);
        const std::string dir(paths::parentDir(path));
        if (!open || dir != openDir) {
            openDir = dir;
            try {
                open = folder.findSubfolder(dir);
            } catch (const IoError&) {
                open = {}; // a link or a file on the way: nothing there is ours
            }
        }
        const std::string name(paths::fileName(path));
        struct stat info { };
        if (!open || ::fstatat(open.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)
            || ::unlinkat(open.fd(), name.c_str(), 0) != 0)
            continue;
        for (std::string up = dir; !up.empty(); up = std::string(paths::parentDir(up)))
            emptied.insert(up);
    }
    m_changed = true;
    // A folder sorts before everything below it, so backwards each comes after its content.
    for (auto dir = emptied.rbegin(); dir != emptied.rend(); ++dir) {
        try {
            const FolderHandle above = folder.findSubfolder(paths::parentDir(*dir));
            if (above)
                ::unlinkat(above.fd(), std::string(paths::fileName(*dir)).c_str(), AT_REMOVEDIR); // only when empty
        } catch (const IoError&) {
        }
    }
    return gone.size();
}

void ThumbnailIndex::removeLeftovers(const FolderHandle& folder) const
{
    std::map<std::string_view, std::vector<std::string_view>> byFolder;
    byFolder[{}].push_back(FileName);
    for (const auto& item : m_entries) {
        const std::string_view path(item.first);
        const std::size_t slash = path.rfind('/');
        if (slash == std::string_view::npos)
            byFolder[{}].push_back(path);
        else
            byFolder[path.substr(0, slash)].push_back(path.substr(slash + 1));
    }
    for (auto& [dir, names] : byFolder) {
        try {
            temporaryNames::removeLeftovers(folder.findSubfolder(dir), std::move(names));
        } catch (const IoError&) {
            // A link or a file on the way: nothing there is ours.
        }
    }
}

ThumbnailJournal::ThumbnailJournal(const FolderHandle& folder, const ThumbnailIndex& index)
    : m_folder(folder)
    , m_index(index)
{
}

void ThumbnailJournal::append(const std::string& record)
{
    {
        const std::lock_guard lock(m_opening);
        if (!m_file) {
            // Records follow only a file of the current format.
            if (!m_index.fileIsCurrent())
                m_index.save(m_folder);
            m_file = std::make_unique<AppendJournal>(
                m_folder, std::string(ThumbnailIndex::FileName), "write the thumbnail index");
        }
    }
    m_file->append(record);
}

void ThumbnailJournal::noteMaking(const std::string& relativePath)
{
    append(ThumbnailIndex::record(relativePath, nullptr));
}

void ThumbnailJournal::noteMade(const std::string& relativePath, const ThumbnailIndex::Entry& entry)
{
    append(ThumbnailIndex::record(relativePath, &entry));
}

} // namespace lumigal
