// SPDX-License-Identifier: MIT
#include "text/PercentEncoding.h"

namespace lumigal {

// Writes bytes as percent escapes, splitting each into its high and low four bits.
void appendPercentByte(std::string& out, unsigned char byte)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    out += '%';
    // For 0x2F the shift gives 2.
    out += Hex[byte >> 4];
    out += Hex[byte & 0xF];
}

void appendPercentEncoded(std::string& out, std::string_view bytes)
{
    for (const char c : bytes)
        appendPercentByte(out, static_cast<unsigned char>(c));
}

} // namespace lumigal
