// SPDX-License-Identifier: MIT
// Tiny but real JPEG, GIF and PNG files, built byte by byte so the test needs no image tool.
// Each format gets its own pixel size, so the browser's naturalWidth/naturalHeight show which
// file it actually decoded.
import zlib from 'node:zlib';

export const IMAGE_SIZES = {
  jpg: { width: 16, height: 8 },
  gif: { width: 5, height: 3 },
  png: { width: 7, height: 4 },
};

const u16be = (n) => [(n >> 8) & 0xff, n & 0xff];
const u16le = (n) => [n & 0xff, (n >> 8) & 0xff];
const u32be = (n) => [(n >>> 24) & 0xff, (n >>> 16) & 0xff, (n >>> 8) & 0xff, n & 0xff];

// A baseline greyscale JPEG of 16 x 8 pixels: two 8 x 8 blocks, each only a DC value of 0
// (mid grey). Both Huffman tables hold a single one-bit code: DC category 0 and AC end-of-block.
export function makeJpeg() {
  const { width, height } = IMAGE_SIZES.jpg;
  const segment = (marker, body) => [0xff, marker, ...u16be(body.length + 2), ...body];
  const oneCodeTable = (tableClass) => [tableClass, 1, ...new Array(15).fill(0), 0x00];
  const blocks = (width / 8) * (height / 8);
  // Two bits per block ("0" for DC, "0" for end-of-block), padded with one-bits.
  const bits = '00'.repeat(blocks).padEnd(Math.ceil((2 * blocks) / 8) * 8, '1');
  const entropy = bits.match(/.{8}/g).map((b) => parseInt(b, 2));
  return Buffer.from([
    0xff, 0xd8,
    ...segment(0xe0, [0x4a, 0x46, 0x49, 0x46, 0x00, 1, 1, 0, 0, 1, 0, 1, 0, 0]),
    ...segment(0xdb, [0x00, ...new Array(64).fill(1)]),
    ...segment(0xc0, [8, ...u16be(height), ...u16be(width), 1, 1, 0x11, 0]),
    ...segment(0xc4, oneCodeTable(0x00)),
    ...segment(0xc4, oneCodeTable(0x10)),
    ...segment(0xda, [1, 1, 0x00, 0, 63, 0]),
    ...entropy,
    0xff, 0xd9,
  ]);
}

// Variable-length LZW as GIF uses it (no early change); enough for a few dozen pixels.
function gifLzw(indices, minCodeSize) {
  const clear = 1 << minCodeSize;
  const end = clear + 1;
  let codeSize = minCodeSize + 1;
  let next = end + 1;
  const table = new Map();
  const out = [];
  let buffer = 0;
  let count = 0;
  const emit = (code) => {
    buffer |= code << count;
    count += codeSize;
    while (count >= 8) {
      out.push(buffer & 0xff);
      buffer >>>= 8;
      count -= 8;
    }
  };
  emit(clear);
  let prefix = indices[0];
  for (const k of indices.slice(1)) {
    const key = prefix * 256 + k;
    if (table.has(key)) {
      prefix = table.get(key);
      continue;
    }
    emit(prefix);
    table.set(key, next++);
    if (next > 1 << codeSize) codeSize++;
    if (codeSize > 12) throw new Error('fixture GIF too large for this encoder');
    prefix = k;
  }
  emit(prefix);
  emit(end);
  if (count > 0) out.push(buffer & 0xff);
  return out;
}

// A GIF89a with a two-colour palette and a checker pattern.
export function makeGif() {
  const { width, height } = IMAGE_SIZES.gif;
  const pixels = [];
  for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) pixels.push((x + y) % 2);
  const data = gifLzw(pixels, 2);
  const subBlocks = [];
  for (let i = 0; i < data.length; i += 255) {
    const chunk = data.slice(i, i + 255);
    subBlocks.push(chunk.length, ...chunk);
  }
  return Buffer.from([
    ...Buffer.from('GIF89a', 'ascii'),
    ...u16le(width), ...u16le(height), 0x80, 0, 0,
    0xff, 0x80, 0x00, 0x00, 0x40, 0xc0,
    0x2c, ...u16le(0), ...u16le(0), ...u16le(width), ...u16le(height), 0x00,
    2, ...subBlocks, 0x00,
    0x3b,
  ]);
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// An 8-bit RGB PNG with a colour gradient.
export function makePng() {
  const { width, height } = IMAGE_SIZES.png;
  const chunk = (type, body) => {
    const typed = [...Buffer.from(type, 'ascii'), ...body];
    return [...u32be(body.length), ...typed, ...u32be(crc32(typed))];
  };
  const raw = [];
  for (let y = 0; y < height; y++) {
    raw.push(0);
    for (let x = 0; x < width; x++) raw.push(x * 36, y * 60, 200);
  }
  return Buffer.from([
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a,
    ...chunk('IHDR', [...u32be(width), ...u32be(height), 8, 2, 0, 0, 0]),
    ...chunk('IDAT', [...zlib.deflateSync(Buffer.from(raw))]),
    ...chunk('IEND', []),
  ]);
}

/// The bytes of a fixture image for a file name, chosen by its extension.
export function imageBytesFor(name) {
  const ext = name.slice(name.lastIndexOf('.') + 1).toLowerCase();
  if (ext === 'jpg' || ext === 'jpeg') return makeJpeg();
  if (ext === 'gif') return makeGif();
  if (ext === 'png') return makePng();
  throw new Error(`no fixture image for ${name}`);
}

/// The pixel size a browser must report for a fixture image.
export function imageSizeFor(name) {
  const ext = name.slice(name.lastIndexOf('.') + 1).toLowerCase();
  return IMAGE_SIZES[ext === 'jpeg' ? 'jpg' : ext];
}
