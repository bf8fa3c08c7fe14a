// SPDX-License-Identifier: MIT
#include "XmpText.h"

#include <zlib.h>

#include <algorithm>

namespace lumigal::metadata {

namespace {

// These four characters are the white space of XML, so a form feed or a NUL doesn't count as a
// blank.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

// The count errs on the high side, as end tags, comments and "=" in plain text count too: <a
// b="c">d</a> gives 3, for one element and one attribute.
std::size_t xmlItemCount(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return c == '<' || c == '='; }));
}

void addDeclaredNamespaces(std::string_view text, std::vector<XmpNamespace>& found)
{
    // The search resumes just past each "xmlns", so a malformed declaration is skipped without
    // losing those after it.
    for (std::size_t at = text.find("xmlns"); at != std::string_view::npos; at = text.find("xmlns", at + 5)) {
        // An attribute's name starts after a blank; "xmlns" inside another name declares nothing.
        if (at == 0 || !isBlank(text[at - 1]))
            continue;
        std::size_t end = at + 5;
        std::string prefix = "_dflt_";
        if (end < text.size() && text[end] == ':') {
            const std::size_t nameEnd = text.find_first_of(" \t\r\n=", end + 1);
            // Without a blank or "=" in the rest of the text, no later declaration can be complete
            // either.
            if (nameEnd == std::string_view::npos)
                return;
            prefix = std::string(text.substr(end + 1, nameEnd - end - 1));
            end = nameEnd;
        }
        while (end < text.size() && isBlank(text[end]))
            ++end;
        if (end >= text.size() || text[end] != '=')
            continue;
        ++end;
        while (end < text.size() && isBlank(text[end]))
            ++end;
        if (end >= text.size() || (text[end] != '"' && text[end] != '\''))
            continue;
        // The value ends at the same kind of quote that opened it, so the other kind may stand
        // inside.
        const std::size_t close = text.find(text[end], end + 1);
        if (close == std::string_view::npos)
            return;
        found.emplace_back(std::move(prefix), std::string(text.substr(end + 1, close - end - 1)));
    }
}

std::string rawProfileBytes(std::string_view text)
{
    // As the library reads it: past the first byte and the profile's name to its line's end,
    // past blanks and NULs, its length, one byte more, then the hex digits (lower case) of that
    // many bytes, whatever else lies between them.
    std::string bytes;
    std::size_t at = text.find('\n', 1);
    if (text.empty() || at == std::string_view::npos)
        return bytes;
    ++at;
    while (at < text.size() && (text[at] == '\0' || text[at] == ' ' || text[at] == '\n'))
        ++at;
    std::size_t length = 0;
    // Capping at the text's size keeps a long run of digits from overflowing, and cuts nothing
    // short, since each byte takes two digits.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        length = std::min<std::size_t>(length * 10 + static_cast<std::size_t>(text[at] - '0'), text.size());
    // This may step past the end of the text; the loop below then doesn't run.
    ++at;
    // The first digit of a pair waits here, -1 meaning none: "4" then "5" gives 4 * 16 + 5 = 69,
    // even with a line break between them. A last digit without a partner is dropped.
    int high = -1;
    for (; at < text.size() && bytes.size() < length; ++at) {
        const char c = text[at];
        const int value = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (value < 0)
            continue;
        if (high < 0) {
            high = value;
        } else {
            bytes.push_back(static_cast<char>(high * 16 + value));
            high = -1;
        }
    }
    return bytes;
}

std::optional<std::string> inflated(std::string_view compressed, std::size_t limit)
{
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    // The one byte beyond limit tells a stream that fits exactly from one that is too long.
    std::string out(limit + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // The whole input is there and the output can't grow, so one call must reach the stream's end;
    // cut short, damaged or too long, it returns something other than Z_STREAM_END.
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t made = out.size() - stream.avail_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END || made > limit)
        return std::nullopt;
    out.resize(made);
    return out;
}

} // namespace lumigal::metadata
