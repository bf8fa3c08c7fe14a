// SPDX-License-Identifier: MIT
// What the browser tests share: the programs they drive, their scratch folder, and the folder
// of images the galleries are made from. Names carry every character that means something in
// markup or in a URL, characters of Windows-1252 above ASCII, and characters outside it, also
// in the names of the folders above them.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { imageBytesFor } from './images.mjs';

/// The program under test and the browser that opens its pages.
export const CLI = process.env.LUMIGAL_CLI;
export const CHROMIUM = process.env.LUMIGAL_CHROMIUM || '/usr/bin/chromium';
/// Quiet, offline Chromium; Playwright adds --headless itself.
export const CHROMIUM_ARGS = [
  '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--disable-quic',
];

/// Fails with a clear message when lumigal-cli or Chromium is missing.
export function checkPrerequisites() {
  assert.ok(CLI && fs.existsSync(CLI), `lumigal-cli not found (LUMIGAL_CLI=${CLI})`);
  assert.ok(
    fs.existsSync(CHROMIUM),
    `${CHROMIUM} not found: install Debian's chromium package (tools/dev.sh does)`,
  );
}

/// A fresh scratch folder below the system's temporary folder, its name starting with prefix.
export function makeScratch(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

/// Removes the scratch folder, or keeps it and names it when LUMIGAL_BROWSER_KEEP=1.
export function removeScratch(root) {
  if (!root) return;
  if (process.env.LUMIGAL_BROWSER_KEEP === '1') console.log(`scratch kept in ${root}`);
  else fs.rmSync(root, { recursive: true, force: true });
}

/// Texts the galleries show, with characters that must be escaped and characters outside ASCII.
export const CAPTION = 'Zürich & Co <2024> 5 € Łódź';
export const PREVIOUS_TEXT = '« Zurück & zu <';
export const NEXT_TEXT = 'Weiter ü & € ł »';
/// Page names with characters that must be escaped in a link.
export const pageName = (id) => `Seite ü & € #${id} 100%.html`;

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

/// Runs the CLI on the image directory below root with the gallery's output (bare, outside in
/// outsideDir, inside the image directory), columns, amount and preview, plus the extra
/// settings; returns the absolute paths of the pages it wrote.
export function generate({ root, imageDir, outsideDir }, gallery, id, extra = []) {
  const name = {
    bare: pageName(id),
    outside: path.join(outsideDir, pageName(id)),
    inside: path.join(imageDir, pageName(id)),
  }[gallery.output];
  const settings = [
    `Main.OuputFile=${name}`,
    `Pictures.UsePreview=${gallery.preview ? 1 : 0}`,
    `Misc.Column=${gallery.columns}`,
    'Pictures.UseAmount=1',
    `Pictures.Amount=${gallery.amount}`,
    'Misc.IncludeSubDirs=1',
    `Misc.PageCaption=${CAPTION}`,
    ...extra,
  ];
  if (gallery.preview) {
    // Custom link texts on galleries with links to the pictures, the default arrows on the others.
    settings.push('Pages.UsePreviousText=1', `Pages.TextPreviousImageFile=${PREVIOUS_TEXT}`);
    settings.push('Pages.UseNextText=1', `Pages.TextNextImageFile=${NEXT_TEXT}`);
  }
  const args = ['--settings', path.join(root, 'config', 'none.ini')];
  for (const s of settings) args.push('--set', s);
  args.push(imageDir);
  const stdout = execFileSync(CLI, args, {
    cwd: root,
    env: { ...process.env, XDG_CONFIG_HOME: path.join(root, 'config') },
    encoding: 'utf8',
  });
  const lines = stdout.split('\n').filter((l) => l !== '');
  assert.equal(lines[0], `Count: ${IMAGE_FILES.length}`);
  const pages = lines.slice(1).map((p) => path.resolve(imageDir, p));
  assert.equal(pages.length, Math.ceil(IMAGE_FILES.length / gallery.amount), stdout);
  assert.equal(pages[0], path.resolve(imageDir, name));
  return pages;
}
