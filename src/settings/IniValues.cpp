#include "settings/IniValues.h"

#include <limits>

namespace lumigal::ini {

namespace {

    bool IsBlank(char c)
    {
        return c == ' ' || c == '\t' || c == '\r';
    }

    std::string_view Trimmed(std::string_view text)
    {
        while (!text.empty() && IsBlank(text.front()))
            text.remove_prefix(1);
        while (!text.empty() && IsBlank(text.back()))
            text.remove_suffix(1);
        return text;
    }

    // Code points of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
    constexpr char16_t HighControls[32] = {
        0x20AC,
        0x0081,
        0x201A,
        0x0192,
        0x201E,
        0x2026,
        0x2020,
        0x2021,
        0x02C6,
        0x2030,
        0x0160,
        0x2039,
        0x0152,
        0x008D,
        0x017D,
        0x008F,
        0x0090,
        0x2018,
        0x2019,
        0x201C,
        0x201D,
        0x2022,
        0x2013,
        0x2014,
        0x02DC,
        0x2122,
        0x0161,
        0x203A,
        0x0153,
        0x009D,
        0x017E,
        0x0178,
    };

    void AppendUtf8(std::string& out, char32_t cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Length of the valid UTF-8 sequence at the front of text, 0 when there is none.
    std::size_t Utf8SequenceLength(std::string_view text)
    {
        const auto b0 = static_cast<unsigned char>(text[0]);
        if (b0 < 0x80)
            return 1;
        std::size_t length;
        char32_t cp;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            cp = b0 & 0x0F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            cp = b0 & 0x07;
        } else {
            return 0;
        }
        if (text.size() < length)
            return 0;
        for (std::size_t i = 1; i < length; ++i) {
            const auto b = static_cast<unsigned char>(text[i]);
            if ((b & 0xC0) != 0x80)
                return 0;
            cp = (cp << 6) | (b & 0x3F);
        }
        const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
        if (overlong || surrogate || cp > 0x10FFFF)
            return 0;
        return length;
    }

    // The first count characters of valid UTF-8 text.
    std::string_view FirstChars(std::string_view text, std::size_t count)
    {
        std::size_t pos = 0;
        for (std::size_t n = 0; n < count && pos < text.size(); ++n)
            pos += Utf8SequenceLength(text.substr(pos));
        return text.substr(0, pos);
    }

    int HexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Digits in base 10 or 16 up to the end of text; nothing when there are none, when another
    // character follows, or when the magnitude exceeds limit.
    std::optional<std::int64_t> Magnitude(std::string_view digits, int base, std::int64_t limit)
    {
        if (digits.empty())
            return std::nullopt;
        std::int64_t value = 0;
        for (char c : digits) {
            const int digit = HexDigit(c);
            if (digit < 0 || digit >= base)
                return std::nullopt;
            value = value * base + digit;
            if (value > limit)
                return std::nullopt;
        }
        return value;
    }

} // namespace

std::string TextValue(std::string_view raw)
{
    std::string_view text = Trimmed(raw);
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
        text.remove_prefix(1);
        text.remove_suffix(1);
    }
    if (IsValidUtf8(text))
        return std::string(FirstChars(text, MaxValueChars));
    // Every byte of Windows-1252 text is one character.
    return Windows1252ToUtf8(text.substr(0, MaxValueChars));
}

std::optional<std::int32_t> NumberValue(std::string_view text)
{
    constexpr std::int64_t maxValue = std::numeric_limits<std::int32_t>::max();
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    std::optional<std::int64_t> value;
    if (!text.empty() && text.front() == '$') {
        value = Magnitude(text.substr(1), 16, maxValue);
    } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        value = Magnitude(text.substr(2), 16, maxValue);
    } else {
        const bool negative = !text.empty() && text.front() == '-';
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            text.remove_prefix(1);
        value = Magnitude(text, 10, negative ? maxValue + 1 : maxValue);
        if (value && negative)
            value = -*value;
    }
    if (!value)
        return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

bool IsValidUtf8(std::string_view text)
{
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        AppendUtf8(out, b >= 0x80 && b <= 0x9F ? HighControls[b - 0x80] : b);
    }
    return out;
}

std::string OneLineValue(std::string_view value)
{
    std::string out(value);
    for (char& c : out)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    return out;
}

} // namespace lumigal::ini
