// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace lumigal {

/// Appends byte as "%" and two upper-case hexadecimal digits ("%2F").
void appendPercentByte(std::string& out, unsigned char byte);

/// Appends bytes to out, each byte for which encode(byte) is true percent-encoded and every other
/// byte as it is. Which bytes a link must encode is the caller's choice: pages of different kinds
/// differ.
template <typename Predicate> void appendPercentEncoded(std::string& out, std::string_view bytes, Predicate&& encode)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (encode(byte))
            appendPercentByte(out, byte);
        else
            out += c;
    }
}

/// Appends every byte of bytes percent-encoded.
void appendPercentEncoded(std::string& out, std::string_view bytes);

} // namespace lumigal
