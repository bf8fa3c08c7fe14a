// SPDX-License-Identifier: MIT
#include "settings/IniFile.h"

#include "common/AsciiCase.h"
#include "common/AtomicFileWriter.h"
#include "common/Error.h"
#include "common/RegularFile.h"
#include "settings/IniValues.h"

#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace lumigal {

namespace {

using ini::isBlank;

// The part of a line that counts: up to its first NUL byte, leading blanks skipped.
std::string_view meaningful(std::string_view text)
{
    // The cut at the NUL comes first, so a line that begins with a NUL counts as empty even when
    // readable text follows it.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// The name inside the brackets, a view into text. Whatever follows the first "]" is ignored, so "[
// Thumb ] x" names the section "Thumb"; a "[" that is never closed is no section, and parseKeyLine
// rejects it too, so parse keeps it as a plain line.
std::optional<std::string_view> sectionName(std::string_view text)
{
    text = meaningful(text);
    if (text.empty() || text.front() != '[')
        return std::nullopt;
    const auto close = text.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return ascii::trimmed(text.substr(1, close - 1), ini::Blanks);
}

struct KeyLine {
    std::string_view Key;
    std::string_view Value;
};

// Splits at the first "=" only: "A=b=c" gives the key "A" and the value "b=c". The key is trimmed,
// while the value keeps its blanks and quotation marks for textValue to handle. Both are views
// into text and must not outlive it.
std::optional<KeyLine> parseKeyLine(std::string_view text)
{
    text = meaningful(text);
    if (text.empty() || text.front() == ';' || text.front() == '[')
        return std::nullopt;
    const auto equals = text.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    const std::string_view key = ascii::trimmed(text.substr(0, equals), ini::Blanks);
    if (key.empty())
        return std::nullopt;
    return KeyLine { key, text.substr(equals + 1) };
}

SettingsError unreadable(const std::string& path, const std::string& reason)
{
    return SettingsError("Cannot read the settings file \"" + path + "\": " + reason);
}

SettingsError readFailure(const std::string& path, int error)
{
    return SettingsError(IoError::fromErrno("read the settings file", path, error).what());
}

// Reads only a regular file (or what a link leads to) of sane size, or a device that reads as
// empty at once, as /dev/null does ("no settings file" in scripts): opening never waits for a
// FIFO's writer, and a device such as /dev/zero is not read until memory runs out.
std::string readWholeFile(const std::string& path, bool& missing)
{
    missing = false;
    const RegularFile file(path, DeviceRule::EmptyOnly);
    if (!file.isOpen()) {
        const int error = file.error();
        // ENOTDIR means that a part of the path before its last name is not a directory, so the
        // file cannot exist either.
        missing = error == ENOENT || error == ENOTDIR;
        if (missing)
            return {};
        // An error of zero means that no system call failed but the kind of file was refused; the
        // two throws below word that case.
        if (error != 0)
            throw readFailure(path, error);
        if (S_ISCHR(file.status().st_mode))
            throw unreadable(path, "it is not a regular file, nor a device that reads as empty such as /dev/null");
        throw unreadable(path, file.problem());
    }
    FileContents contents = file.readAll(IniFile::MaxFileSize);
    if (contents.TooLarge)
        throw unreadable(path,
            "it is larger than " + std::to_string(IniFile::MaxFileSize / (1024 * 1024))
                + " MiB, too large for a settings file");
    if (contents.Error != 0)
        throw readFailure(path, contents.Error);
    // The move is spelled out because a member of a local object is not moved implicitly on
    // return.
    return std::move(contents.Bytes);
}

// UTF-16, with or without its byte-order mark: read as bytes it would lose every key, and a
// save would turn it into a different file.
bool looksLikeUtf16(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return true;
    if (bytes.size() < 4)
        return false;
    const auto zeroAt = [&](std::size_t i) { return bytes[i] == '\0'; };
    // Without a mark, the first two characters decide: "[P" is 5B 00 50 00 in little-endian order
    // and 00 5B 00 50 in big-endian order. Exactly one byte of each pair must be zero, so four NUL
    // bytes do not match.
    return (zeroAt(1) && zeroAt(3) && !zeroAt(0) && !zeroAt(2)) || (zeroAt(0) && zeroAt(2) && !zeroAt(1) && !zeroAt(3));
}

} // namespace

IniFile IniFile::parse(std::string_view bytes)
{
    IniFile ini;
    // A byte-order mark that some editors put first is kept but is not part of the first line.
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (bytes.starts_with(bom)) {
        ini.m_bom = bom;
        bytes.remove_prefix(bom.size());
    }
    bool first = true;
    // Each pass takes one line and at least one byte off bytes, so the loop ends. Text and End
    // together hold everything taken, which lets toString give back the same bytes. A file that
    // ends in a line break gets no extra empty line.
    while (!bytes.empty()) {
        Line line;
        // A line ends in LF, CR LF, or a CR alone (as old Mac editors save).
        const auto lineBreak = bytes.find_first_of("\r\n");
        if (lineBreak == std::string_view::npos) {
            line.Text = bytes;
            bytes = {};
        } else {
            line.Text = bytes.substr(0, lineBreak);
            const bool crLf = bytes[lineBreak] == '\r' && lineBreak + 1 < bytes.size() && bytes[lineBreak + 1] == '\n';
            line.End = crLf ? "\r\n" : bytes[lineBreak] == '\r' ? "\r" : "\n";
            // For "A\r\nB" the break is at 1 and End has two bytes, so three bytes go and "B"
            // remains.
            bytes.remove_prefix(lineBreak + line.End.size());
        }
        if (first && !line.End.empty())
            ini.m_lineEnd = line.End;
        first = false;

        if (const auto name = sectionName(line.Text)) {
            // The name is a view into line.Text, so it has to be folded and stored before the line
            // is moved away below. The index recorded is the one the section gets from the
            // push_back that follows.
            ini.m_sectionsByName[ascii::toLower(*name)].push_back(ini.m_sections.size());
            ini.m_sections.push_back(Section { std::move(line), {}, {}, 0 });
        } else if (ini.m_sections.empty()) {
            ini.m_preamble.push_back(std::move(line));
        } else {
            Section& section = ini.m_sections.back();
            if (const auto key = parseKeyLine(line.Text)) {
                // emplace leaves an existing entry alone, which makes the first of several equal
                // keys count. KeysEnd still moves past a repeated key, so it marks the last key
                // line of any name. As above, the key is used before its line is moved.
                section.Keys.emplace(ascii::toLower(key->Key), section.Body.size());
                section.KeysEnd = section.Body.size() + 1;
            }
            section.Body.push_back(std::move(line));
        }
    }
    return ini;
}

IniFile IniFile::load(const std::string& path)
{
    bool missing = false;
    const std::string bytes = readWholeFile(path, missing);
    if (looksLikeUtf16(bytes))
        throw unreadable(path, "it is in UTF-16; save it as UTF-8 or Windows-1252 text");
    return parse(bytes);
}

// Sections of the same name are searched in file order, so a key missing from the first one is
// still found in a later one.
const IniFile::Line* IniFile::findKey(std::string_view section, std::string_view key) const
{
    const auto sections = m_sectionsByName.find(ascii::toLower(section));
    if (sections == m_sectionsByName.end())
        return nullptr;
    const std::string foldedKey = ascii::toLower(key);
    for (const std::size_t index : sections->second) {
        const Section& s = m_sections[index];
        if (const auto found = s.Keys.find(foldedKey); found != s.Keys.end())
            return &s.Body[found->second];
    }
    return nullptr;
}

IniFile::Line* IniFile::findKey(std::string_view section, std::string_view key)
{
    // Casting const away is sound here because this overload runs only on a non-const document.
    return const_cast<Line*>(std::as_const(*this).findKey(section, key));
}

// The view points into the stored line, so a later write can invalidate it.
std::optional<std::string_view> IniFile::rawValue(std::string_view section, std::string_view key) const
{
    const Line* line = findKey(section, key);
    if (!line)
        return std::nullopt;
    // The index leads only to lines recorded as keys, so the line is parsed again just to find
    // where its value starts.
    return parseKeyLine(line->Text)->Value;
}

std::optional<std::string> IniFile::readText(std::string_view section, std::string_view key) const
{
    const auto raw = rawValue(section, key);
    if (!raw)
        return std::nullopt;
    return ini::textValue(*raw);
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    auto text = readText(section, key);
    return text ? std::move(*text) : std::string(fallback);
}

// Quotation marks are removed before the number is read, so both 12 and "12" give 12. Blanks
// inside the quotation marks stay, and one after the digits makes the value no number.
std::int32_t IniFile::readInteger(std::string_view section, std::string_view key, std::int32_t fallback) const
{
    const auto text = readText(section, key);
    if (!text)
        return fallback;
    return ini::numberValue(*text).value_or(fallback);
}

// The fallback travels as 1 or 0, so a word such as "true", which is no number, gives the fallback
// rather than false.
bool IniFile::readBool(std::string_view section, std::string_view key, bool fallback) const
{
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::write(std::string_view section, std::string_view key, std::string_view value)
{
    std::string text = std::string(key) + "=" + ini::oneLineValue(value);
    if (Line* line = findKey(section, key)) {
        // Only Text is replaced: the line keeps its own line end and its place, so the indexes in
        // Keys stay right. The key takes the spelling passed in.
        line->Text = std::move(text);
        return;
    }
    const auto sections = m_sectionsByName.find(ascii::toLower(section));
    if (sections != m_sectionsByName.end()) {
        // A name is entered in the map together with its first index, so the list is never empty.
        // Of several sections with this name, the first takes the new key.
        Section& s = m_sections[sections->second.front()];
        // Every index in Keys is below KeysEnd, so inserting there shifts none of them. With the
        // lines "A=1", "; note", "B=2" and a blank one, KeysEnd is 3: the new key lands at 3,
        // above the blank line, and KeysEnd becomes 4. In a section without keys it goes directly
        // below the header.
        s.Body.insert(s.Body.begin() + static_cast<std::ptrdiff_t>(s.KeysEnd), Line { std::move(text), m_lineEnd });
        s.Keys.emplace(ascii::toLower(key), s.KeysEnd);
        ++s.KeysEnd;
        return;
    }
    // A new section goes to the end, set off by a blank line from what stands before it.
    std::vector<Line>& last = m_sections.empty() ? m_preamble : m_sections.back().Body;
    // When the last section has no body its header is the line before; an empty document has none,
    // so it gets no blank line at its start.
    const Line* lastLine = !last.empty() ? &last.back() : (m_sections.empty() ? nullptr : &m_sections.back().Header);
    if (lastLine && !ascii::trimmed(lastLine->Text, ini::Blanks).empty())
        last.push_back(Line { "", m_lineEnd });
    // Recorded before the push_back, while the size still equals the index the new section will
    // have.
    m_sectionsByName[ascii::toLower(section)].push_back(m_sections.size());
    Section added { Line { std::string("[").append(section).append("]"), m_lineEnd },
        { Line { std::move(text), m_lineEnd } }, {}, 1 };
    added.Keys.emplace(ascii::toLower(key), 0);
    m_sections.push_back(std::move(added));
}

std::string IniFile::toString() const
{
    // The lines are gathered first so that the loop below can tell whether anything follows a
    // line, across section borders too.
    std::vector<const Line*> lines;
    for (const Line& line : m_preamble)
        lines.push_back(&line);
    for (const Section& section : m_sections) {
        lines.push_back(&section.Header);
        for (const Line& line : section.Body)
            lines.push_back(&line);
    }
    std::string bytes = m_bom;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bytes += lines[i]->Text;
        // A last line without a line end gets one when something now follows it.
        bytes += lines[i]->End.empty() && i + 1 < lines.size() ? m_lineEnd : lines[i]->End;
    }
    return bytes;
}

void IniFile::save(const std::string& path) const
{
    try {
        // The whole text is built before the writer is called. An IoError leaves as a
        // SettingsError with the same message, so callers handle one type for loading and saving.
        AtomicFileWriter::writeFile(path, toString(), SettingsFileRules, "save the settings file");
    } catch (const IoError& error) {
        throw SettingsError(error.what());
    }
}

} // namespace lumigal
