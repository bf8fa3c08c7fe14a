// SPDX-License-Identifier: MIT
// The folder of images the galleries are made from. Names carry every character that means
// something in markup or in a URL, characters of Windows-1252 above ASCII, and characters
// outside it, also in the names of the folders above them.
import fs from 'node:fs';
import path from 'node:path';
import { imageBytesFor } from './images.mjs';

/// Name of the image directory itself; the pages show it as their heading.
export const IMAGE_DIR_NAME = `Fotos & Bilder #1 ü€ł 50% 'a' "b" <c>?`;

/// Image paths relative to the image directory, as the pages must name them.
export const IMAGE_FILES = [
  'Strand & Meer.jpg',
  'Nr #7 100%.jpeg',
  'was? wer?.gif',
  `Anna's "Bild" <1>.png`,
  'a.gif',
  'Zürich/Brücke ü.jpg',
  'Zürich/Preis 5€.png',
  'Łódź ł/Wrocław ł.gif',
  'Foto 📷/Kamera 📷.jpg',
  'sub dir/deep & #/x%41.png',
  'sub dir/deep & #/GROSS.JPG',
];

/// Files beside the images that no gallery may show.
const OTHER_FILES = ['notes.txt', 'Zürich/readme.html'];

/// Creates the image directory under root and returns its absolute path.
export function createImageTree(root) {
  const imageDir = path.join(root, IMAGE_DIR_NAME);
  for (const rel of IMAGE_FILES) {
    const file = path.join(imageDir, rel);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, imageBytesFor(rel));
  }
  for (const rel of OTHER_FILES) fs.writeFileSync(path.join(imageDir, rel), 'not an image\n');
  return imageDir;
}

/// The size text under a picture: a "." before the last three digits of longer numbers.
export function sizeText(bytes) {
  const digits = String(bytes);
  return digits.length <= 3 ? digits : `${digits.slice(0, -3)}.${digits.slice(-3)}`;
}
