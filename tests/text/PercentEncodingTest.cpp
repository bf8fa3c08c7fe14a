// SPDX-License-Identifier: MIT
// The mechanism of percent-encoding; which bytes a link encodes is its caller's rule.
#include "text/PercentEncoding.h"

#include <gtest/gtest.h>

#include <string>

using namespace lumigal;

namespace {

// Checks that encoding appends to the string it is given, writes a chosen byte as "%" and two
// capital hex digits, and copies the others as they are.
TEST(PercentEncoding, EncodesEveryByteAsTwoCapitalHexDigits)
{
    std::string out = "x";
    // The length is needed because the first byte is NUL, which would end the literal.
    appendPercentEncoded(out, std::string("\x00\x0F\x20%\x7F\x80\xFF", 7));
    EXPECT_EQ(out, "x%00%0F%20%25%7F%80%FF");
}

TEST(PercentEncoding, EncodesOnlyTheBytesTheCallerChooses)
{
    std::string out;
    appendPercentEncoded(out, "a b/\xC3\xBC#", [](unsigned char byte) { return byte == ' ' || byte >= 0x80; });
    EXPECT_EQ(out, "a%20b/%C3%BC#");
    out.clear();
    appendPercentEncoded(out, "a b", [](unsigned char) { return false; });
    EXPECT_EQ(out, "a b");
}

TEST(PercentEncoding, EveryByteReadsBackAsItself)
{
    for (int byte = 0; byte < 256; ++byte) {
        std::string out;
        appendPercentByte(out, static_cast<unsigned char>(byte));
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[0], '%');
        EXPECT_EQ(std::stoi(out.substr(1), nullptr, 16), byte) << out;
        // std::stoi reads small hex digits too, so capitals need a check of their own.
        EXPECT_EQ(out.find_first_of("abcdef"), std::string::npos) << out;
    }
}

} // namespace
