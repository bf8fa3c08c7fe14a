// SPDX-License-Identifier: MIT
#include "XmpSalvage.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace lumigal::metadata {

namespace {

// The most packets parsed again for one photo.
constexpr std::size_t MaxParses = 32;

// One element of the packet, by offsets into it.
struct Element {
    std::size_t TagBegin = 0; ///< its "<"
    std::size_t TagEnd = 0; ///< just past its start tag
    std::size_t ContentEnd = 0; ///< the "<" of its end tag; TagEnd when it has none
    std::size_t End = 0; ///< just past it
    std::string_view Name;
};

std::string_view localName(std::string_view name)
{
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Just past the ">" that ends the tag beginning at at, quoted values skipped; npos when none.
std::size_t tagEnd(std::string_view text, std::size_t at)
{
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '"' || text[i] == '\'') {
            i = text.find(text[i], i + 1);
            if (i == std::string_view::npos)
                return i;
        } else if (text[i] == '>') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

// The elements directly within text[from, to), comments, processing instructions, character
// data and declarations passed over. Markup that breaks off ends the list.
std::vector<Element> childElements(std::string_view text, std::size_t from, std::size_t to)
{
    std::vector<Element> children;
    Element current;
    std::size_t depth = 0;
    for (std::size_t at = text.find('<', from); at < to; at = text.find('<', at)) {
        const std::string_view rest = text.substr(at);
        std::size_t next = std::string_view::npos;
        if (rest.starts_with("<!--"))
            next = text.find("-->", at + 4) + 3;
        else if (rest.starts_with("<![CDATA["))
            next = text.find("]]>", at + 9) + 3;
        else if (rest.starts_with("<?"))
            next = text.find("?>", at + 2) + 2;
        else
            next = tagEnd(text, at);
        if (next == std::string_view::npos || next < at || next > to)
            break;
        if (rest.starts_with("</")) {
            if (depth == 0)
                break;
            if (--depth == 0) {
                current.ContentEnd = at;
                current.End = next;
                children.push_back(current);
            }
        } else if (!rest.starts_with("<!") && !rest.starts_with("<?")) {
            const bool empty = text[next - 2] == '/';
            if (depth == 0) {
                const std::size_t nameEnd = text.find_first_of(" \t\r\n/>", at + 1);
                current = Element { at, next, next, next, text.substr(at + 1, nameEnd - at - 1) };
                if (empty)
                    children.push_back(current);
            }
            depth += empty ? 0 : 1;
        }
        at = next;
    }
    return children;
}

// The first element named "RDF" (in any namespace), a few levels down at most.
std::optional<Element> findRdf(std::string_view text, std::size_t from, std::size_t to, int levels)
{
    for (const Element& element : childElements(text, from, to)) {
        if (localName(element.Name) == "RDF")
            return element;
        if (levels > 0)
            if (std::optional<Element> found = findRdf(text, element.TagEnd, element.ContentEnd, levels - 1))
                return found;
    }
    return std::nullopt;
}

// A description's start tag with only what declares namespaces or names its resource: the
// properties written as attributes are parsed on their own.
std::string bareStartTag(std::string_view text, const Element& description)
{
    std::string tag = std::string("<").append(description.Name);
    std::size_t at = description.TagBegin + 1 + description.Name.size();
    const std::size_t end = description.TagEnd;
    while (at < end) {
        const std::size_t nameBegin = text.find_first_not_of(" \t\r\n", at);
        const std::size_t equals = text.find('=', nameBegin);
        if (nameBegin >= end || equals >= end)
            break;
        const std::size_t quote = text.find_first_of("\"'", equals);
        const std::size_t close = quote < end ? text.find(text[quote], quote + 1) : std::string_view::npos;
        if (close >= end)
            break;
        const std::string_view name = text.substr(nameBegin, text.find_first_of(" \t\r\n=", nameBegin) - nameBegin);
        if (name.starts_with("xmlns") || localName(name) == "about")
            tag.append(" ").append(text.substr(nameBegin, close + 1 - nameBegin));
        at = close + 1;
    }
    return tag + ">";
}

} // namespace

void salvageXmp(const std::string& packet, Exiv2::XmpData& found, const std::vector<std::string_view>& names)
{
    const std::string_view text(packet);
    const std::optional<Element> rdf = findRdf(text, 0, text.size(), 3);
    if (!rdf || rdf->ContentEnd == rdf->TagEnd)
        return;
    // Each part in place of all that the RDF element holds, the rest of the packet around it.
    std::vector<std::string> parts;
    for (const Element& description : childElements(text, rdf->TagEnd, rdf->ContentEnd)) {
        // The start tag without its ">", made an empty element's.
        std::string attributesOnly(text.substr(description.TagBegin, description.TagEnd - 1 - description.TagBegin));
        if (!attributesOnly.ends_with('/'))
            attributesOnly.push_back('/');
        attributesOnly.push_back('>');
        parts.push_back(std::move(attributesOnly));
        const std::string bare = bareStartTag(text, description);
        for (const Element& property : childElements(text, description.TagEnd, description.ContentEnd)) {
            const std::string_view name = localName(property.Name);
            if (std::find(names.begin(), names.end(), name) != names.end())
                parts.push_back(std::string(bare)
                                    .append(text.substr(property.TagBegin, property.End - property.TagBegin))
                                    .append("</")
                                    .append(description.Name)
                                    .append(">"));
        }
    }
    if (parts.size() > MaxParses)
        parts.resize(MaxParses);
    for (const std::string& part : parts) {
        Exiv2::XmpData parsed;
        try {
            const std::string alone
                = std::string(text.substr(0, rdf->TagEnd)) + part + std::string(text.substr(rdf->ContentEnd));
            if (Exiv2::XmpParser::decode(parsed, alone) != 0)
                continue;
        } catch (const Exiv2::AnyError&) {
            continue; // this part cannot be read either
        }
        for (const Exiv2::Xmpdatum& datum : parsed)
            if (found.findKey(Exiv2::XmpKey(datum.key())) == found.end())
                found.add(datum);
    }
}

} // namespace lumigal::metadata
