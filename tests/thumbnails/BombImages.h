// SPDX-License-Identifier: MIT
#pragma once

// Small files that claim huge images. Each is written in well under a second, yet a decoder
// that believes its header needs gigabytes for it.

#include <cstdint>
#include <fstream>
#include <string>
#include <vips/vips.h>
#include <zlib.h>

namespace lumigal::test {

namespace bombs {

inline void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline void putBigEndian(std::string& bytes, std::uint32_t value, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

inline void putLittleEndian16(std::string& bytes, int value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

inline std::string pngChunk(const char* type, const std::string& data)
{
    std::string chunk;
    putBigEndian(chunk, static_cast<std::uint32_t>(data.size()), 4);
    const std::string typed = std::string(type, 4) + data;
    chunk += typed;
    putBigEndian(chunk,
        static_cast<std::uint32_t>(
            ::crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))),
        4);
    return chunk;
}

// Raw deflate blocks of count zero bytes that end on a byte boundary and refer to nothing
// before them, so that copies of them may follow each other in one stream.
inline std::string deflatedZeros(std::size_t count)
{
    z_stream stream {};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    const std::string zeros(count, '\0');
    std::string out(deflateBound(&stream, count) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
    stream.avail_in = static_cast<uInt>(count);
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FULL_FLUSH);
    out.resize(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out;
}

} // namespace bombs

/// A grey progressive JPEG of 16 x 16 pixels whose frame header claims width x height: the
/// decoder of a progressive JPEG keeps every coefficient of the whole image, whether the file
/// holds them or not.
inline void writeJpegBomb(const std::string& path, int width, int height)
{
    VIPS_INIT("lumigal-test");
    VipsImage* black = nullptr;
    vips_black(&black, 16, 16, nullptr);
    void* buffer = nullptr;
    std::size_t length = 0;
    vips_jpegsave_buffer(black, &buffer, &length, "interlace", TRUE, nullptr);
    g_object_unref(black);
    std::string bytes(static_cast<const char*>(buffer), length);
    g_free(buffer);
    // The progressive frame header: marker, length, precision, then height and width.
    const std::size_t frame = bytes.find("\xFF\xC2");
    if (frame == std::string::npos)
        return;
    std::string size;
    bombs::putBigEndian(size, static_cast<std::uint32_t>(height), 2);
    bombs::putBigEndian(size, static_cast<std::uint32_t>(width), 2);
    bytes.replace(frame + 5, 4, size);
    bombs::writeBytes(path, bytes);
}

namespace bombs {

// A zlib stream of length zero bytes.
inline std::string zlibZeros(std::uint64_t length)
{
    constexpr std::size_t Piece = 1 << 24;
    const std::string piece = deflatedZeros(Piece);
    std::string data = "\x78\x01";
    for (std::uint64_t i = 0; i < length / Piece; ++i)
        data += piece;
    data += deflatedZeros(length % Piece);
    data += std::string("\x01\x00\x00\xFF\xFF", 5); // the last block, empty
    // Adler-32 of zeros: the first sum stays 1, the second counts the bytes.
    putBigEndian(data, static_cast<std::uint32_t>(((length % 65521) << 16) | 1), 4);
    return data;
}

} // namespace bombs

/// A complete, valid black 8-bit grey PNG of width x height, not interlaced, so decoded strip
/// by strip as it is read: each of its pixels costs time, none stays in memory.
inline void writeLongPng(const std::string& path, int width, int height)
{
    std::string header;
    bombs::putBigEndian(header, static_cast<std::uint32_t>(width), 4);
    bombs::putBigEndian(header, static_cast<std::uint32_t>(height), 4);
    header += std::string("\x08\x00\x00\x00\x00", 5); // 8 bits, grey, deflate, no filter, not interlaced
    const std::uint64_t rawLength = static_cast<std::uint64_t>(height) * (1 + static_cast<std::uint64_t>(width));
    bombs::writeBytes(path,
        "\x89PNG\r\n\x1A\n" + bombs::pngChunk("IHDR", header) + bombs::pngChunk("IDAT", bombs::zlibZeros(rawLength))
            + bombs::pngChunk("IEND", ""));
}

/// A complete, valid black 16-bit RGB interlaced PNG of width x height: an interlaced image is
/// decoded whole into memory, six bytes a pixel, from a file about a thousandth of that.
inline void writePngBomb(const std::string& path, int width, int height)
{
    constexpr std::uint64_t BytesPerPixel = 6;
    struct Pass {
        int X0, Y0, Dx, Dy;
    };
    constexpr Pass Passes[] = { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 }, { 2, 0, 4, 4 }, { 0, 2, 2, 4 },
        { 1, 0, 2, 2 }, { 0, 1, 1, 2 } };
    std::uint64_t rawLength = 0; // each row of each pass: its filter byte and its pixels, all zero
    for (const Pass& pass : Passes) {
        const std::uint64_t columns = static_cast<std::uint64_t>((width - pass.X0 + pass.Dx - 1) / pass.Dx);
        const std::uint64_t rows = static_cast<std::uint64_t>((height - pass.Y0 + pass.Dy - 1) / pass.Dy);
        if (columns > 0 && rows > 0)
            rawLength += rows * (1 + columns * BytesPerPixel);
    }
    const std::string data = bombs::zlibZeros(rawLength);

    std::string header;
    bombs::putBigEndian(header, static_cast<std::uint32_t>(width), 4);
    bombs::putBigEndian(header, static_cast<std::uint32_t>(height), 4);
    header += std::string("\x10\x02\x00\x00\x01", 5); // 16 bits, RGB, deflate, no filter, interlaced
    bombs::writeBytes(path,
        "\x89PNG\r\n\x1A\n" + bombs::pngChunk("IHDR", header) + bombs::pngChunk("IDAT", data)
            + bombs::pngChunk("IEND", ""));
}

/// A GIF whose single frame claims width x height with one pixel of data: the decoder keeps a
/// canvas of four bytes a pixel for the frame.
inline void writeGifBomb(const std::string& path, int width, int height)
{
    std::string bytes = "GIF89a";
    bombs::putLittleEndian16(bytes, width);
    bombs::putLittleEndian16(bytes, height);
    bytes += std::string("\x80\x00\x00", 3); // a global table of two colours
    bytes += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    bytes += ',';
    bombs::putLittleEndian16(bytes, 0);
    bombs::putLittleEndian16(bytes, 0);
    bombs::putLittleEndian16(bytes, width);
    bombs::putLittleEndian16(bytes, height);
    bytes += '\0';
    // LZW of two-bit codes: clear (4), colour 0, end (5), three bits each.
    const int codes = 4 | (0 << 3) | (5 << 6);
    bytes += std::string { 2, 2, static_cast<char>(codes & 0xFF), static_cast<char>(codes >> 8), 0 };
    bytes += ';';
    bombs::writeBytes(path, bytes);
}

} // namespace lumigal::test
