// SPDX-License-Identifier: MIT
// Generates galleries in both page styles with lumigal-cli and opens them in headless Chromium
// through a local HTTP server, as visitors of a web host see them: modern pages are sent as
// UTF-8, classic pages as windows-1252. Every picture must load, every name must read as typed,
// previous and next must lead to the right pages, and modern pages must pass html-validate and
// axe-core and fit a phone and a desktop window without scrolling sideways.
//
// Environment: LUMIGAL_CLI (required), LUMIGAL_CHROMIUM (default /usr/bin/chromium),
// LUMIGAL_SCREENSHOT_DIR (default ./screenshots) receives modern-phone.png and
// modern-desktop.png, LUMIGAL_BROWSER_KEEP=1 keeps the scratch folder and names it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { HtmlValidate } from 'html-validate';
import {
  CAPTION, CHROMIUM, CHROMIUM_ARGS, IMAGE_DIR_NAME, IMAGE_FILES, NEXT_TEXT, PREVIOUS_TEXT,
  checkPrerequisites, createImageTree, generate, makeScratch, removeScratch, sizeText,
} from './fixtures.mjs';
import { imageSizeFor } from './images.mjs';
import { axeViolations } from './accessibility.mjs';
import { describeModernPage, describePage, overflows } from './inspect.mjs';
import { startServer } from './server.mjs';

const SCREENSHOT_DIR = path.resolve(process.env.LUMIGAL_SCREENSHOT_DIR || 'screenshots');
const PHONE = { width: 390, height: 844 };
const DESKTOP = { width: 1280, height: 800 };

// The recommended rules, less one the format breaks on purpose: the title is the caption and
// the folder's name as the user typed them, never shortened.
const validator = new HtmlValidate({
  extends: ['html-validate:recommended'],
  rules: { 'long-title': 'off' },
});

// Modern pages inside the image folder and in a sibling folder (links through ../), in one
// column and in several, one of them with fonts, colour, centring and hidden sizes; classic
// pages named bare, the only classic output whose links work on a web host. Always over
// several pages.
const GALLERIES = [
  {
    style: 'modern', output: 'inside', columns: 1, amount: 3, hideSize: true,
    extra: [
      'Pictures.Center=1', 'Color.Value=12632256', 'Fonts.UseFont=1', 'Fonts.FontBold=1',
      'Fonts.FontUnderline=1', 'Fonts.UseNavFont=1', 'Fonts.NavFontStrikeOut=1',
      'Fonts.UseTitleFont=1', 'Fonts.TitleFontSize=40',
    ],
  },
  { style: 'modern', output: 'outside', columns: 4, amount: 5, preview: true, screenshots: true },
  { style: 'modern', output: 'outside', columns: 3, amount: 4 },
  { style: 'classic', output: 'bare', columns: 4, amount: 5, preview: true },
];

let root;
let imageDir;
let outsideDir;
let browser;
let desktop;
let phone;
let server;
const charsets = new Map();

before(async () => {
  checkPrerequisites();
  root = makeScratch('lumigal-served-');
  imageDir = createImageTree(root);
  outsideDir = path.join(root, 'Ausgabe ü & #2');
  fs.mkdirSync(path.join(root, 'config'));
  server = await startServer(root, (file) => charsets.get(file) || 'utf-8');
  browser = await chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_ARGS,
  });
  desktop = await browser.newContext({ viewport: DESKTOP, colorScheme: 'light' });
  // A phone lays a page without a viewport declaration out far wider than its screen.
  phone = await browser.newContext({
    viewport: PHONE, isMobile: true, hasTouch: true, deviceScaleFactor: 1, colorScheme: 'light',
  });
});

after(async () => {
  await browser?.close();
  await server?.close();
  removeScratch(root);
});

/// Runs the CLI on the image directory; returns the absolute paths of the pages it wrote.
function generateGallery(gallery, id) {
  const pages = generate({ root, imageDir, outsideDir }, gallery, id, [
    `Web.Style=${gallery.style === 'modern' ? 1 : 0}`,
    `Misc.HideImageSize=${gallery.hideSize ? 1 : 0}`,
    ...(gallery.extra || []),
  ]);
  const charset = gallery.style === 'modern' ? 'utf-8' : 'windows-1252';
  for (const p of pages) charsets.set(p, charset);
  return pages;
}

/// What a page of this gallery must show, whatever its style.
function expected(gallery, pages, index) {
  const modern = gallery.style === 'modern';
  const custom = gallery.preview;
  return {
    charset: modern ? 'UTF-8' : 'windows-1252',
    title: `${CAPTION} ${modern ? IMAGE_DIR_NAME : imageDir}`,
    heading: modern ? IMAGE_DIR_NAME : imageDir,
    count: Math.min(gallery.amount, IMAGE_FILES.length - gallery.amount * index),
    texts: custom
      ? [PREVIOUS_TEXT, NEXT_TEXT]
      : modern ? ['« Previous', 'Next »'] : ['<<--', '-->>'],
    previous: index > 0 ? pages[index - 1] : null,
    next: index < pages.length - 1 ? pages[index + 1] : null,
  };
}

/// The file a link names; it must be one the server serves.
function fileOf(url, where) {
  const file = server.fileOf(url);
  assert.ok(file, `${where}: ${url} does not lead to the served folder`);
  return file;
}

/// Checks one open page in the desktop window; returns the image paths it shows.
async function checkPage(page, gallery, pages, index) {
  const modern = gallery.style === 'modern';
  const where = `page ${index} (${pages[index]})`;
  const want = expected(gallery, pages, index);
  const seen = await page.evaluate(modern ? describeModernPage : describePage);
  assert.equal(seen.charset, want.charset, `${where}: decoded as`);
  assert.equal(seen.title, want.title, `${where}: title`);
  assert.equal(seen.caption, CAPTION, `${where}: caption`);
  assert.equal(seen.heading, want.heading, `${where}: directory heading`);
  assert.equal(seen.images.length, want.count, `${where}: number of pictures`);

  const shown = [];
  for (const img of seen.images) {
    assert.ok(img.complete && img.naturalWidth > 0, `${where}: picture ${img.src} did not load`);
    const file = fileOf(img.src, where);
    const rel = path.relative(imageDir, file);
    assert.ok(IMAGE_FILES.includes(rel), `${where}: picture ${img.src} is no fixture image`);
    const { width, height } = imageSizeFor(rel);
    assert.deepEqual([img.naturalWidth, img.naturalHeight], [width, height], `${where}: ${rel}`);
    const bytes = fs.statSync(file).size;
    if (modern) {
      assert.equal(img.name, rel, `${where}: name of ${rel}`);
      assert.equal(img.alt, path.basename(rel), `${where}: alt of ${rel}`);
      const size = gallery.hideSize ? null : `${bytes} bytes`;
      assert.equal(img.size, size, `${where}: size of ${rel}`);
    } else {
      const description = `${rel}\u00a0\u00a0${sizeText(bytes)}\u00a0byte`;
      assert.equal(img.description, description, `${where}: name of ${rel}`);
    }
    if (gallery.preview) {
      assert.ok(img.linkHref, `${where}: ${rel} has no link to the picture`);
      assert.equal(fileOf(img.linkHref, where), file, `${where}: link of ${rel}`);
    } else {
      assert.equal(img.anyLink, false, `${where}: ${rel} is a link`);
    }
    shown.push(rel);
  }

  const { previous, next, numbers } = seen.navigation;
  for (const [link, target, text, label] of [
    [previous, want.previous, want.texts[0], 'previous'],
    [next, want.next, want.texts[1], 'next'],
  ]) {
    assert.equal(link === null, target === null, `${where}: ${label} link present`);
    if (link) {
      assert.equal(link.text, text, `${where}: ${label} link text`);
      assert.equal(fileOf(link.href, where), target, `${where}: ${label}`);
    }
  }
  if (modern) {
    assert.deepEqual(numbers.map((n) => n.text), pages.map((_, i) => String(i + 1)), where);
    assert.deepEqual(numbers.map((n) => fileOf(n.href, where)), pages, `${where}: page numbers`);
  }
  return shown;
}

/// Follows the previous or next link by clicking it.
async function follow(page, gallery, which) {
  const link =
    gallery.style === 'modern'
      ? page.locator(`nav a[rel="${which === 'next' ? 'next' : 'prev'}"]`)
      : page.locator('td[width="50%"]').nth(which === 'next' ? 1 : 0).locator('a');
  await Promise.all([page.waitForEvent('load'), link.click()]);
}

/// Opens a modern page at phone width: it must lay out at the screen's width and fit it.
async function checkPhone(page, url, where, screenshot) {
  await page.goto(url);
  await page.evaluate(describeModernPage);
  assert.equal(await page.evaluate(() => window.innerWidth), PHONE.width, `${where}: phone`);
  assert.equal(await page.evaluate(overflows), false, `${where}: wider than a phone`);
  if (screenshot) await page.screenshot({ path: screenshot, fullPage: true });
}

GALLERIES.forEach((gallery, n) => {
  const id = `${gallery.style}-${gallery.output}-${n}`;
  const label =
    `${gallery.style} pages served, output ${gallery.output}, ` +
    `${gallery.preview ? 'with' : 'without'} picture links, ${gallery.columns} column(s), ` +
    `${gallery.amount} per page${gallery.extra ? ', fonts, colour and centring' : ''}`;
  test(label, async () => {
    const pages = generateGallery(gallery, id);
    const modern = gallery.style === 'modern';
    if (modern) {
      for (const p of pages) {
        const report = await validator.validateFile(p);
        const errors = report.results.flatMap((r) =>
          r.messages.map((m) => `${m.line}:${m.column} ${m.ruleId} ${m.message}`));
        assert.deepEqual(errors, [], `html-validate: ${p}`);
      }
    }
    const page = await desktop.newPage();
    const phonePage = modern ? await phone.newPage() : null;
    const failed = [];
    // Leaving a page cancels its lazy pictures still on the way; each page's own pictures are
    // checked before it is left.
    page.on('requestfailed', (r) => {
      const error = r.failure()?.errorText;
      if (error !== 'net::ERR_ABORTED') failed.push(`${r.url()}: ${error}`);
    });
    try {
      await page.goto(server.fileUrl(pages[0]));
      const shown = [];
      for (let i = 0; ; i++) {
        assert.equal(fileOf(page.url(), 'next'), pages[i], `"next" leads to page ${i}`);
        shown.push(...(await checkPage(page, gallery, pages, i)));
        if (modern) {
          assert.equal(await page.evaluate(overflows), false, `page ${i}: wider than a desktop`);
          assert.deepEqual(await axeViolations(page), [], `page ${i}: axe-core`);
          const shot = gallery.screenshots && i === 0;
          if (shot) {
            fs.mkdirSync(SCREENSHOT_DIR, { recursive: true });
            const file = path.join(SCREENSHOT_DIR, 'modern-desktop.png');
            await page.screenshot({ path: file, fullPage: true });
          }
          const phoneShot = shot && path.join(SCREENSHOT_DIR, 'modern-phone.png');
          await checkPhone(phonePage, page.url(), `page ${i}`, phoneShot);
        }
        if (i === pages.length - 1) break;
        await follow(page, gallery, 'next');
      }
      assert.deepEqual([...shown].sort(), [...IMAGE_FILES].sort(), 'each image exactly once');
      for (let i = pages.length - 1; i > 0; i--) {
        await follow(page, gallery, 'previous');
        const where = `"previous" leads to page ${i - 1}`;
        assert.equal(fileOf(page.url(), 'previous'), pages[i - 1], where);
      }
      assert.deepEqual(failed, [], 'failed requests');
    } finally {
      await page.close();
      await phonePage?.close();
    }
  });
});
