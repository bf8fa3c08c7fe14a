// SPDX-License-Identifier: MIT
// Galleries with thumbnails, opened in headless Chromium: every thumbnail loads at the size the
// page gives it, its link leads to the original image, and the page's pictures weigh far less
// than the originals. Writes thumbnails-gallery.png (a screenshot of one page) to the current
// folder. The images are drawn with libvips' command-line tool.
//
// Environment: LUMIGAL_CLI (required), LUMIGAL_CHROMIUM (default /usr/bin/chromium),
// LUMIGAL_BROWSER_KEEP=1 keeps the scratch folder and names it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import { CHROMIUM, CHROMIUM_ARGS, CLI, checkPrerequisites, makeScratch, removeScratch } from './fixtures.mjs';

// Names that must be escaped in a src and in a link; sizes and shapes that fit boxes apart.
const IMAGES = [
  { name: 'Strand & Meer #1.jpg', width: 1600, height: 1000 },
  { name: 'Hochformat ü €.jpg', width: 900, height: 1400 },
  { name: 'Unter Ordner/Blume 50%.png', width: 1200, height: 900 },
  { name: 'Unter Ordner/Karte.gif', width: 800, height: 600 },
];
// Neither width nor height (Size), a width alone, both.
const BOXES = [
  { id: 'size', settings: ['Thumbnails.Size=160'] },
  { id: 'width', settings: ['Pictures.UseWidth=1', 'Pictures.PixelWidth=120'] },
  { id: 'both', settings: ['Pictures.UseWidth=1', 'Pictures.PixelWidth=150', 'Pictures.UseHeight=1',
    'Pictures.PixelHeight=90'] },
];

let root;
let imageDir;
let context;

before(async () => {
  checkPrerequisites();
  root = makeScratch('lumigal-thumbs-');
  imageDir = path.join(root, 'Fotos & Bilder #1 ü');
  for (const image of IMAGES) {
    const file = path.join(imageDir, image.name);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    // Noise-free gradients in colour, so that the originals are real, full-size pictures.
    execFileSync('vips', ['xyz', `${file}.a.v`, String(image.width), String(image.height)]);
    execFileSync('vips', ['bandjoin_const', `${file}.a.v`, `${file}.b.v`, '128']);
    execFileSync('vips', ['cast', `${file}.b.v`, `${file}.c.v`, 'uchar']);
    execFileSync('vips', ['copy', `${file}.c.v`, file.endsWith('.jpg') ? `${file}[Q=95]` : file]);
    for (const step of ['a', 'b', 'c']) fs.rmSync(`${file}.${step}.v`);
  }
  context = await chromium.launchPersistentContext(path.join(root, 'profile'), {
    executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS,
  });
});

after(async () => {
  await context?.close();
  removeScratch(root);
});

for (const box of BOXES) {
  test(`thumbnails in a ${box.id} box load at their size and link the originals`, async () => {
    const page = `thumbs ${box.id}.html`;
    const settings = ['Thumbnails.Create=1', 'Misc.IncludeSubDirs=1', 'Pictures.UsePreview=1',
      'Misc.Column=4', `Main.OuputFile=${page}`, ...box.settings];
    execFileSync(CLI, ['--settings', path.join(root, 'none.ini'),
      ...settings.flatMap((s) => ['--set', s]), imageDir]);

    const tab = await context.newPage();
    await tab.goto(pathToFileURL(path.join(imageDir, page)).href);
    await tab.waitForLoadState('load');
    const images = await tab.evaluate(() => [...document.images].map((img) => ({
      src: img.src, complete: img.complete, naturalWidth: img.naturalWidth,
      naturalHeight: img.naturalHeight, width: Number(img.getAttribute('width')),
      height: Number(img.getAttribute('height')), link: img.closest('a')?.href,
    })));
    if (box.id === 'size') await tab.screenshot({ path: 'thumbnails-gallery.png' });
    await tab.close();

    assert.equal(images.length, IMAGES.length);
    let thumbBytes = 0;
    let originalBytes = 0;
    for (const image of images) {
      assert.ok(image.complete && image.naturalWidth > 0, `${image.src} does not load`);
      assert.match(image.src, /\/thumbs\//);
      assert.equal(image.naturalWidth, image.width, image.src);
      assert.equal(image.naturalHeight, image.height, image.src);
      const original = fileURLToPath(image.link);
      assert.ok(IMAGES.some((i) => path.join(imageDir, i.name) === original), `${image.link} is no original`);
      thumbBytes += fs.statSync(fileURLToPath(image.src)).size;
      originalBytes += fs.statSync(original).size;
    }
    assert.ok(thumbBytes * 10 < originalBytes, `thumbnails ${thumbBytes} bytes, originals ${originalBytes}`);
  });
}
