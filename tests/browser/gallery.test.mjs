// SPDX-License-Identifier: MIT
// Generates galleries with lumigal-cli and opens them in headless Chromium: every picture must
// load, every link must lead where it says, and every name must read as the user typed it or as
// the file system holds it. Pages are opened through file:// URLs, as a user opens them from
// disk: galleries named by an absolute path refer to their images by file:// URLs, which a page
// served over http could not load.
//
// Environment: LUMIGAL_CLI (required), LUMIGAL_CHROMIUM (default /usr/bin/chromium),
// LUMIGAL_BROWSER_KEEP=1 keeps the scratch folder and names it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';
import {
  CAPTION, CHROMIUM, CHROMIUM_ARGS, IMAGE_FILES, NEXT_TEXT, PREVIOUS_TEXT, checkPrerequisites,
  createImageTree, generate, makeScratch, removeScratch, sizeText,
} from './fixtures.mjs';
import { imageSizeFor } from './images.mjs';
import { describePage } from './inspect.mjs';

const EXTENSION_ORDER = ['.jpg', '.jpeg', '.gif', '.png'];

// Output named bare (pages in the image directory, relative links and pictures), by an absolute
// path outside the image directory (absolute links, file:// pictures) and by an absolute path
// inside it (file:// pictures, links shortened to bare names); each with and without links to
// the pictures, in one and in four columns; always over several pages.
const GALLERIES = [];
for (const output of ['bare', 'outside', 'inside']) {
  for (const preview of [false, true]) {
    for (const columns of [1, 4]) {
      GALLERIES.push({ output, preview, columns, amount: columns === 1 ? 3 : 5 });
    }
  }
}

let root;
let imageDir;
let outsideDir;
let context;

before(async () => {
  checkPrerequisites();
  root = makeScratch('lumigal-browser-');
  imageDir = createImageTree(root);
  outsideDir = path.join(root, 'Ausgabe ü & #2');
  fs.mkdirSync(outsideDir);
  fs.mkdirSync(path.join(root, 'config'));
  context = await chromium.launchPersistentContext(path.join(root, 'profile'), {
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_ARGS,
  });
});

after(async () => {
  await context?.close();
  removeScratch(root);
});

/// Runs the CLI on the image directory; returns the absolute paths of the pages it wrote.
function generateGallery(gallery) {
  const id = `${gallery.output}-${gallery.preview ? 'p' : 'n'}${gallery.columns}`;
  const pages = generate({ root, imageDir, outsideDir }, gallery, id);
  for (const p of pages) assert.ok(fs.existsSync(p), `page not on disk: ${p}`);
  return pages;
}

const pathOf = (url) => {
  assert.match(url, /^file:\/\//, `not a file URL: ${url}`);
  return fileURLToPath(url);
};

/// Checks one open page; returns the image paths (relative, "/" form) it shows.
async function checkPage(page, gallery, pages, index) {
  const where = `page ${index} (${pages[index]})`;
  const seen = await page.evaluate(describePage);
  assert.equal(seen.charset, 'windows-1252', `${where}: decoded as ${seen.charset}`);
  assert.equal(seen.title, `${CAPTION} ${imageDir}`, `${where}: title`);
  assert.equal(seen.caption, CAPTION, `${where}: caption`);
  assert.equal(seen.heading, imageDir, `${where}: directory heading`);

  const last = index === pages.length - 1;
  const expectedCount = last ? IMAGE_FILES.length - gallery.amount * index : gallery.amount;
  assert.equal(seen.images.length, expectedCount, `${where}: number of pictures`);
  const shown = [];
  for (const img of seen.images) {
    assert.ok(img.complete && img.naturalWidth > 0, `${where}: picture ${img.src} did not load`);
    const file = pathOf(img.src);
    const rel = path.relative(imageDir, file);
    assert.ok(IMAGE_FILES.includes(rel), `${where}: picture ${img.src} is no fixture image`);
    const { width, height } = imageSizeFor(rel);
    assert.deepEqual([img.naturalWidth, img.naturalHeight], [width, height], `${where}: ${rel}`);
    const size = sizeText(fs.statSync(file).size);
    assert.equal(img.description, `${rel}\u00a0\u00a0${size}\u00a0byte`, `${where}: name of ${rel}`);
    if (gallery.preview) {
      assert.ok(img.linkHref, `${where}: ${rel} has no link to the picture`);
      assert.equal(pathOf(img.linkHref), file, `${where}: link of ${rel}`);
    } else {
      assert.equal(img.anyLink, false, `${where}: ${rel} is a link`);
    }
    assert.equal(img.inCell, gallery.columns > 1, `${where}: table layout of ${rel}`);
    shown.push(rel);
  }
  for (const width of seen.rowWidths) {
    assert.ok(width >= 1 && width <= gallery.columns, `${where}: row of ${width} cells`);
  }

  assert.ok(seen.navigation, `${where}: no navigation`);
  const { previous, next } = seen.navigation;
  const texts = gallery.preview ? [PREVIOUS_TEXT, NEXT_TEXT] : ['<<--', '-->>'];
  assert.equal(previous === null, index === 0, `${where}: previous link present`);
  assert.equal(next === null, last, `${where}: next link present`);
  if (previous) {
    assert.equal(previous.text, texts[0], `${where}: previous link text`);
    assert.equal(pathOf(previous.href), pages[Math.max(index - 1, 0)], `${where}: previous`);
  }
  if (next) {
    assert.equal(next.text, texts[1], `${where}: next link text`);
    assert.equal(pathOf(next.href), pages[index + 1], `${where}: next`);
  }
  return shown;
}

/// Follows the link in the previous (0) or next (1) navigation cell by clicking it.
async function follow(page, cell) {
  const link = page.locator('td[width="50%"]').nth(cell).locator('a');
  await Promise.all([page.waitForEvent('load'), link.click()]);
}

for (const gallery of GALLERIES) {
  const label =
    `output ${gallery.output}, ${gallery.preview ? 'with' : 'without'} picture links, ` +
    `${gallery.columns} column(s), ${gallery.amount} per page`;
  test(label, async () => {
    const pages = generateGallery(gallery);
    const page = await context.newPage();
    const failed = [];
    page.on('requestfailed', (r) => failed.push(`${r.url()}: ${r.failure()?.errorText}`));
    try {
      await page.goto(pathToFileURL(pages[0]).href);
      const shown = [];
      // Forward through "next" from the first page to the last, checking every page on the way.
      for (let i = 0; ; i++) {
        assert.equal(pathOf(page.url()), pages[i], `"next" leads to page ${i}`);
        shown.push(...(await checkPage(page, gallery, pages, i)));
        if (i === pages.length - 1) break;
        await follow(page, 1);
      }
      assert.deepEqual([...shown].sort(), [...IMAGE_FILES].sort(), 'each image exactly once');
      const groups = shown.map((rel) => EXTENSION_ORDER.indexOf(path.extname(rel).toLowerCase()));
      assert.deepEqual(groups, [...groups].sort(), `grouped by extension: ${shown.join(' | ')}`);
      // And back through "previous" to the first page.
      for (let i = pages.length - 1; i > 0; i--) {
        await follow(page, 0);
        assert.equal(pathOf(page.url()), pages[i - 1], `"previous" leads to page ${i - 1}`);
      }
      assert.deepEqual(failed, [], 'failed requests');
    } finally {
      await page.close();
    }
  });
}
