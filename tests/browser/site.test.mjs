// SPDX-License-Identifier: MIT
// A site made with --site, served over HTTP from a copy in another folder, as a host serves an
// uploaded folder: every page passes html-validate, every link and picture stays inside the
// site, album and photo pages break no axe-core rule (in the light and the dark scheme), a
// thumbnail opens its photo's page, an album's card opens its album, whose trail leads back,
// the trail of an album deep in a chain of folders leads to the top and to the nearest albums,
// and the photo pages move on with the arrow keys, Escape, Home and End, with a swipe on a
// touch screen, and through their links with script off. Writes site-desktop.png, site-phone.png, viewer-desktop.png and viewer-phone.png to
// LUMIGAL_SCREENSHOT_DIR (default ./screenshots). The photos are drawn with libvips.
//
// Environment: LUMIGAL_CLI (required), LUMIGAL_CHROMIUM (default /usr/bin/chromium),
// LUMIGAL_BROWSER_KEEP=1 keeps the scratch folder and names it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { HtmlValidate } from 'html-validate';
import { CHROMIUM, CHROMIUM_ARGS, CLI, checkPrerequisites, makeScratch, removeScratch } from './fixtures.mjs';
import { axeViolations } from './accessibility.mjs';
import { overflows } from './inspect.mjs';
import { startServer } from './server.mjs';

const SCREENSHOT_DIR = path.resolve(process.env.LUMIGAL_SCREENSHOT_DIR || 'screenshots');
const PHONE = { width: 390, height: 844 };
const DESKTOP = { width: 1280, height: 800 };
// Landscape and portrait photos in the top folder and in an album below it, with names that
// must be escaped in a link. Each is drawn as a soft landscape: a sky above ground, both
// clouded with Perlin noise, so that the screenshots look like photos.
const PHOTOS = [
  { name: 'Strand & Meer #1.jpg', width: 2400, height: 1600, sky: [120, 180, 240], ground: [200, 180, 120] },
  { name: 'Hochformat ü €.jpg', width: 1200, height: 1800, sky: [250, 170, 110], ground: [60, 60, 90] },
  { name: 'Hafen 50%.jpg', width: 2000, height: 1500, sky: [150, 200, 235], ground: [40, 90, 130] },
  { name: 'Berge/Gipfel.jpg', width: 2400, height: 1350, sky: [110, 150, 230], ground: [70, 100, 50] },
  { name: 'Berge/See am Abend.jpg', width: 1600, height: 1600, sky: [240, 140, 120], ground: [40, 50, 90] },
];
const validator = new HtmlValidate({ extends: ['html-validate:recommended'] });

let root;
let site;
let server;
let browser;
let sorted; // the photos in the album's order, as its thumbnails link their pages

before(async () => {
  checkPrerequisites();
  root = makeScratch('lumigal-site-');
  const imageDir = path.join(root, 'Urlaub 2026');
  PHOTOS.forEach((photo, seed) => {
    const file = path.join(imageDir, photo.name);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    const step = (name) => `${file}.${name}.v`;
    const vips = (...args) => execFileSync('vips', args.map(String));
    // 1 at the top, 0 at the bottom, mixed from the ground's colour to the sky's.
    vips('grey', step('g'), photo.height, photo.width);
    vips('rot', step('g'), step('r'), 'd90');
    vips('flip', step('r'), step('f'), 'vertical');
    vips('linear', step('f'), step('s'), '--', photo.sky.map((c, i) => c - photo.ground[i]).join(' '), photo.ground.join(' '));
    vips('perlin', step('p'), photo.width, photo.height, '--cell-size', 180 + 40 * seed, '--seed', seed + 1);
    vips('linear', step('p'), step('n'), '110 120 90', '0 0 0');
    vips('add', step('s'), step('n'), step('a'));
    vips('cast', step('a'), step('c'), 'uchar');
    vips('copy', step('c'), `${file}[Q=90]`);
    for (const name of ['g', 'r', 'f', 's', 'p', 'n', 'a', 'c']) fs.rmSync(step(name));
  });
  fs.writeFileSync(path.join(imageDir, 'Hafen 50%.txt'), 'Der Hafen <am Morgen>\nFischer & Boote\n');
  const made = path.join(root, 'made');
  execFileSync(CLI, ['--settings', path.join(root, 'none.ini'), '--site', made, '--captions', '--originals',
    '--set', 'Misc.Column=3', '--set', 'Misc.IncludeSubDirs=1', '--set', 'Misc.PageCaption=Urlaub',
    imageDir], { cwd: root });
  // Uploaded: the copy alone is served, the photos are not.
  site = path.join(root, 'www', 'gallery');
  fs.mkdirSync(path.dirname(site), { recursive: true });
  fs.cpSync(made, site, { recursive: true });
  const album = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  sorted = [...album.matchAll(/<a href="view\/([^"]*)\.html">/g)].map((m) => decodeURIComponent(m[1]));
  // The top album shows its own photos; those of Berge are in its album.
  assert.deepEqual([...sorted].sort(), PHOTOS.map((p) => p.name).filter((n) => !n.includes('/')).sort());
  server = await startServer(path.join(root, 'www'), () => 'utf-8');
  browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS });
});

after(async () => {
  await browser?.close();
  await server?.close();
  removeScratch(root);
});

function pagesOf(folder) {
  return fs.readdirSync(folder, { recursive: true }).filter((f) => f.endsWith('.html'))
    .map((f) => path.join(folder, f));
}
const viewerPage = (name) => path.join(site, 'view', `${name}.html`);

test('every page of the site is valid and every link stays inside it', async () => {
  const pages = pagesOf(site);
  assert.equal(pages.length, 2 + PHOTOS.length, pages.join('\n'));
  for (const file of pages) {
    const report = await validator.validateFile(file);
    const errors = report.results.flatMap((r) => r.messages.map((m) => `${m.line}:${m.column} ${m.ruleId} ${m.message}`));
    assert.deepEqual(errors, [], `html-validate: ${file}`);
    const html = fs.readFileSync(file, 'utf8');
    const candidates = [...html.matchAll(/srcset="([^"]*)"/g)].flatMap(([, set]) => set.split(', ').map((c) => c.split(' ')[0]));
    const links = [...html.matchAll(/(?:src|href|data-first|data-last)="([^"]*)"/g)].map(([, link]) => link);
    for (const link of [...links, ...candidates]) {
      const target = path.resolve(path.dirname(file), decodeURIComponent(link.split('#')[0]));
      assert.ok(target.startsWith(site + path.sep), `${link} in ${file} leaves the site`);
      assert.ok(fs.statSync(target).isFile(), `${link} in ${file} leads nowhere`);
    }
  }
});

test('a thumbnail opens its photo, which fits the window on a desktop and on a phone', async () => {
  for (const [name, options] of [
    ['desktop', { viewport: DESKTOP }],
    ['phone', { viewport: PHONE, isMobile: true, hasTouch: true, deviceScaleFactor: 3 }],
    ['dark desktop', { viewport: DESKTOP, colorScheme: 'dark' }],
  ]) {
    const shots = !name.startsWith('dark');
    const context = await browser.newContext(options);
    const page = await context.newPage();
    await page.goto(server.fileUrl(path.join(site, 'index.html')));
    assert.equal(await page.evaluate(overflows), false, `index wider than a ${name}`);
    assert.deepEqual(await axeViolations(page), [], `axe-core on the album, ${name}`);
    fs.mkdirSync(SCREENSHOT_DIR, { recursive: true });
    if (shots) await page.screenshot({ path: path.join(SCREENSHOT_DIR, `site-${name}.png`), fullPage: true });
    await Promise.all([page.waitForEvent('load'), page.locator('main a', { has: page.locator('img[alt="Der Hafen <am Morgen>"]') }).click()]);
    assert.equal(server.fileOf(page.url()), viewerPage('Hafen 50%.jpg'));
    const shown = await page.evaluate(() => {
      const img = document.querySelector('main img');
      const box = img.getBoundingClientRect();
      return { loaded: img.complete && img.naturalWidth > 0, alt: img.alt, bottom: box.bottom, right: box.right,
        caption: document.querySelector('figcaption').textContent,
        position: document.querySelector('.position').textContent };
    });
    assert.ok(shown.loaded, `${name}: the photo does not load`);
    assert.equal(shown.alt, 'Der Hafen <am Morgen>');
    assert.match(shown.caption, /^Der Hafen <am Morgen> Fischer & Boote/);
    assert.equal(shown.position, `${sorted.indexOf('Hafen 50%.jpg') + 1} / ${sorted.length}`);
    const size = options.viewport;
    assert.ok(shown.bottom <= size.height && shown.right <= size.width, `${name}: the photo does not fit`);
    assert.equal(await page.evaluate(overflows), false, `viewer wider than a ${name}`);
    assert.deepEqual(await axeViolations(page), [], `axe-core on a photo page, ${name}`);
    if (shots) await page.screenshot({ path: path.join(SCREENSHOT_DIR, `viewer-${name}.png`) });
    await context.close();
  }
});

test('an album card opens the album, whose trail and photos lead back', async () => {
  const context = await browser.newContext({ viewport: PHONE, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  const page = await context.newPage();
  await page.goto(server.fileUrl(path.join(site, 'index.html')));
  const card = page.locator('main figure.album a');
  assert.equal(await card.count(), 1);
  assert.equal(await card.locator('img').evaluate((img) => img.complete && img.naturalWidth > 0), true);
  assert.equal(await page.locator('main figure.album figcaption').textContent(), '2 photos');
  await Promise.all([page.waitForEvent('load'), card.click()]);
  const album = path.join(site, 'albums', 'Berge', 'index.html');
  assert.equal(server.fileOf(page.url()), album);
  assert.equal(await page.evaluate(overflows), false, 'album wider than a phone');
  assert.deepEqual(await axeViolations(page), [], 'axe-core on an album below the top');
  assert.equal(await page.locator('header nav [aria-current="page"]').textContent(), 'Berge');
  await Promise.all([page.waitForEvent('load'), page.locator('main a').first().click()]);
  assert.equal(await page.locator('.position').textContent(), '1 / 2');
  await Promise.all([page.waitForEvent('load'), page.locator('#up').click()]);
  assert.equal(server.fileOf(page.url().split('#')[0]), album);
  await Promise.all([page.waitForEvent('load'), page.locator('header nav a').first().click()]);
  assert.equal(server.fileOf(page.url()), path.join(site, 'index.html'));
  await context.close();
});

test('the trail of a deep album leads to the top and to each album it shows', async () => {
  // A chain of albums with one photo at its end, in a site of its own beside the other.
  const chain = ['Reise & Co', 'Europa', 'Alpen #1', 'Schweiz', 'Wallis 50%', 'Zermatt', 'Gipfel ü'];
  const imageDir = path.join(root, 'Tiefe Ordner');
  fs.mkdirSync(path.join(imageDir, ...chain), { recursive: true });
  execFileSync('vips', ['black', path.join(imageDir, ...chain, 'Spitze.jpg'), '40', '30']);
  const deep = path.join(root, 'www', 'deep');
  execFileSync(CLI, ['--settings', path.join(root, 'none.ini'), '-q', '-r', '--site', deep, imageDir], { cwd: root });
  const albumPage = (depth) =>
    path.join(deep, ...(depth === 0 ? [] : ['albums', ...chain.slice(0, depth)]), 'index.html');
  for (const depth of [4, 5, chain.length]) {
    const report = await validator.validateFile(albumPage(depth));
    assert.deepEqual(report.results.flatMap((r) => r.messages.map((m) => m.message)), [], `html-validate: ${depth}`);
  }

  const context = await browser.newContext({ viewport: PHONE, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  // At each depth: what the trail reads, and the depth of the album each of its links opens.
  for (const [depth, reads, leadsTo] of [
    [4, ['Tiefe Ordner', 'Reise & Co', 'Europa', 'Alpen #1'], [0, 1, 2, 3]],
    [5, ['Tiefe Ordner', '…', 'Europa', 'Alpen #1', 'Schweiz'], [0, 2, 3, 4]],
    [7, ['Tiefe Ordner', '…', 'Schweiz', 'Wallis 50%', 'Zermatt'], [0, 4, 5, 6]],
  ]) {
    await page.goto(server.fileUrl(albumPage(depth)));
    const trail = page.locator('header nav[aria-label="Albums"]');
    assert.deepEqual(await trail.locator(':scope > :not([aria-hidden])').allTextContents(),
      [...reads, chain[depth - 1]], `the trail at depth ${depth}`);
    assert.equal(await trail.locator('[aria-current="page"]').textContent(), chain[depth - 1]);
    if (depth === chain.length) assert.deepEqual(await axeViolations(page), [], 'axe-core on a deep album');
    assert.equal(await trail.locator('a').count(), leadsTo.length);
    for (let i = 0; i < leadsTo.length; ++i) {
      await page.goto(server.fileUrl(albumPage(depth)));
      await Promise.all([page.waitForEvent('load'), trail.locator('a').nth(i).click()]);
      assert.equal(server.fileOf(page.url()), albumPage(leadsTo[i]), `link ${i + 1} of the trail at depth ${depth}`);
    }
  }
  await context.close();
});

test('a screen of three pixels to the point loads sharp thumbnails, a phone the lighter photo', async () => {
  // naturalWidth of an image chosen from a srcset is divided by its density, so the file's own
  // width is read from a copy loaded without one.
  const loaded = () => Promise.all([...document.querySelectorAll('main img')]
    .filter((img) => img.complete && img.currentSrc).map(async (img) => {
      const file = new Image();
      file.src = img.currentSrc;
      await file.decode();
      return { src: new URL(img.currentSrc).pathname, pixels: file.naturalWidth, shown: img.clientWidth };
    }));
  for (const [name, options, folder] of [
    ['phone', { viewport: PHONE, isMobile: true, hasTouch: true, deviceScaleFactor: 3 }, '/thumbs2x/'],
    ['desktop', { viewport: DESKTOP }, '/thumbs/'],
  ]) {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    await page.goto(server.fileUrl(path.join(site, 'index.html')));
    const images = await page.evaluate(loaded);
    assert.ok(images.length > 0, name);
    for (const image of images) {
      assert.ok(image.src.includes(folder), `${name} loads ${image.src}`);
      if (name === 'phone') assert.ok(image.pixels >= 2 * image.shown, `${name}: ${JSON.stringify(image)}`);
    }
    await context.close();
  }
  for (const [name, options, folder] of [
    ['phone', { viewport: PHONE, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }, '/medium/'],
    ['desktop', { viewport: DESKTOP }, '/large/'],
  ]) {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    await page.goto(server.fileUrl(viewerPage('Strand & Meer #1.jpg')));
    const [image] = await page.evaluate(loaded);
    assert.ok(image?.src.includes(folder), `the photo page on a ${name} loads ${image?.src}`);
    await context.close();
  }
});

test('keys move between the photos and Escape goes back to the photo in its album', async () => {
  const context = await browser.newContext({ viewport: DESKTOP });
  const page = await context.newPage();
  const press = async (key) => {
    await Promise.all([page.waitForEvent('load'), page.keyboard.press(key)]);
    return server.fileOf(page.url().split('#')[0]);
  };
  await page.goto(server.fileUrl(viewerPage(sorted[0])));
  assert.equal(await press('ArrowRight'), viewerPage(sorted[1]));
  assert.equal(await press('ArrowLeft'), viewerPage(sorted[0]));
  assert.equal(await press('End'), viewerPage(sorted.at(-1)));
  assert.equal(await press('Home'), viewerPage(sorted[0]));
  assert.equal(await press('Escape'), path.join(site, 'index.html'));
  assert.equal(new URL(page.url()).hash, '#p1');
  await context.close();
});

test('a swipe moves on a touch screen, and the links move without script', async () => {
  const touch = await browser.newContext({ viewport: PHONE, isMobile: true, hasTouch: true });
  const page = await touch.newPage();
  const first = server.fileUrl(viewerPage(sorted[1]));
  await page.goto(first);
  const swipe = (dx) => page.evaluate((distance) => {
    const touchAt = (x) => new Touch({ identifier: 1, target: document.body, clientX: x, clientY: 300 });
    document.dispatchEvent(new TouchEvent('touchstart', { touches: [touchAt(200)], changedTouches: [touchAt(200)] }));
    document.dispatchEvent(new TouchEvent('touchend', { touches: [], changedTouches: [touchAt(200 + distance)] }));
  }, dx);
  await Promise.all([page.waitForEvent('load'), swipe(-120)]);
  const next = server.fileOf(page.url());
  assert.equal(next, viewerPage(sorted[2]));
  await Promise.all([page.waitForEvent('load'), swipe(120)]);
  assert.equal(server.fileOf(page.url()), viewerPage(sorted[1]));
  await touch.close();

  const noScript = await browser.newContext({ viewport: DESKTOP, javaScriptEnabled: false });
  const plain = await noScript.newPage();
  await plain.goto(first);
  await Promise.all([plain.waitForEvent('load'), plain.locator('#next').click()]);
  assert.equal(server.fileOf(plain.url()), next);
  await Promise.all([plain.waitForEvent('load'), plain.locator('#prev').click()]);
  await Promise.all([plain.waitForEvent('load'), plain.locator('#up').click()]);
  assert.equal(server.fileOf(plain.url().split('#')[0]), path.join(site, 'index.html'));
  await noScript.close();
});
