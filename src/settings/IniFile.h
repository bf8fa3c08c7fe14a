// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumigal {

/// A settings file in the profile format ("[Section]" lines, "Key=Value" lines), held as its
/// lines so that writing changes only the keys written: every other line (unknown sections and
/// keys, comments, blank lines, the order, the line ends) stays as it was.
///
/// Section and key names are matched without regard to ASCII letter case. When a section or a
/// key occurs more than once, the first occurrence counts, for reading and for writing. A line
/// is read up to its first NUL byte; lines that are neither a section nor a key are kept and
/// otherwise ignored.
class IniFile {
public:
    IniFile() = default;

    /// The document of a file's bytes; any bytes are accepted.
    static IniFile parse(std::string_view bytes);

    /// The largest settings file load reads.
    static constexpr std::uint64_t MaxFileSize = 16 * 1024 * 1024;

    /// The file at path; a file that does not exist gives an empty document, and so does a
    /// character device that reads as empty at once (/dev/null, or a link to it). Only a regular
    /// file (or a link to one) of at most MaxFileSize bytes is read, without ever waiting on a
    /// FIFO or device; a UTF-16 file is refused. Throws SettingsError naming the file when it
    /// exists but cannot be read.
    static IniFile load(const std::string& path);

    /// The raw text after the "=" of the first occurrence of the key, or nothing.
    std::optional<std::string_view> rawValue(std::string_view section, std::string_view key) const;

    /// The value of a key read as text (IniValues.h), or nothing when the key is missing. A key
    /// present with an empty value reads as an empty text.
    std::optional<std::string> readText(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key, std::string_view fallback) const;
    /// The value read as a number; fallback when the key is missing or the value is no number.
    std::int32_t readInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;
    /// A number read as a flag: non-zero is true.
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;

    /// Sets a key: an existing key gets the value in place, a new key is added after the last
    /// key of its section, a new section at the end. Line breaks in value become blanks.
    void write(std::string_view section, std::string_view key, std::string_view value);

    /// The bytes of the document.
    std::string toString() const;

    /// Replaces the file at path with the document atomically (temporary file, flush to disk,
    /// rename); a symbolic link is followed so that its target is replaced, missing parent
    /// directories are created. Throws SettingsError naming the file; the old file stays whole.
    void save(const std::string& path) const;

private:
    struct Line {
        std::string Text; ///< without its line end
        std::string End; ///< "\n", "\r\n", "\r", or empty for a last line without one
    };
    struct Section {
        Line Header;
        std::vector<Line> Body;
        std::unordered_map<std::string, std::size_t> Keys; ///< folded key name to its first line
        std::size_t KeysEnd = 0; ///< one past the last key line of Body
    };

    const Line* findKey(std::string_view section, std::string_view key) const;
    Line* findKey(std::string_view section, std::string_view key);
    void addLine(std::string text);

    std::vector<Line> m_preamble; ///< lines before the first section
    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::vector<std::size_t>> m_sectionsByName;
    std::string m_lineEnd = "\n"; ///< for new lines: that of the file's first line
    std::string m_bom; ///< a UTF-8 byte-order mark the file began with
};

} // namespace lumigal
