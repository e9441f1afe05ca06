// Debian's chromium, headless, with WebGL 2 on SwiftShader, opened as a
// phone held sideways (915 x 412 page units at 2.625 device pixels each,
// touch), and the little the tests need to play the page as a player does.
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const repo = join(here, '..', '..');
const require = createRequire(join(repo, 'tools', 'web', 'package.json'));
const { chromium } = require('playwright-core');

export const phone = { width: 915, height: 412, deviceScaleFactor: 2.625 };
// What Chrome on an Android phone says of itself: the page plays as that phone.
export const androidUserAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 ' +
  '(KHTML, like Gecko) Chrome/120.0.0.0 Mobile Safari/537.36';

// The real browser binary: $STEELSTRIDE_CHROMIUM, Debian's, or chromium on PATH.
function browserBinary() {
  if (process.env.STEELSTRIDE_CHROMIUM) return process.env.STEELSTRIDE_CHROMIUM;
  if (existsSync('/usr/lib/chromium/chromium')) return '/usr/lib/chromium/chromium';
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: browserBinary(),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run'],
  });
}

export async function openPhone(browser) {
  const context = await browser.newContext({
    viewport: { width: phone.width, height: phone.height },
    deviceScaleFactor: phone.deviceScaleFactor, hasTouch: true, isMobile: true,
    userAgent: androidUserAgent,
  });
  return context;
}

// A page of `context` that keeps the game's log lines.
export async function openGame(context, url) {
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(url);
  return { page, log };
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits, in game frames' real time, until `check` answers true.
export async function waitFor(page, what, check, arg, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    if (await page.evaluate(check, arg).catch(() => false)) return;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await sleep(100);
  }
}

export async function waitForScene(page, name, seconds = 60) {
  await waitFor(page, `the scene ${name}`, (n) => globalThis.Module?.steelstrideScene === n,
    name, seconds);
}

// Where an interface object lies on the page, or null while it is not shown.
export async function boxOf(page, path) {
  return page.evaluate((p) => {
    if (!globalThis.Module?.steelstrideScene) return null;
    return Module.ccall('steelstride_widget_box', 'number', ['string'], [p])
      ? Module.steelstrideBox : null;
  }, path);
}

// Taps the middle of an interface object once it shows.
export async function tap(page, path, seconds = 30) {
  await waitFor(page, `${path} to show`, async (p) => {
    return !!(globalThis.Module?.steelstrideScene &&
      Module.ccall('steelstride_widget_box', 'number', ['string'], [p]));
  }, path, seconds);
  const box = await boxOf(page, path);
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// Colours of a PNG, counted in the page's own 2D canvas: how many there
// are and the largest share of the picture any one of them covers.
export async function colourStats(page, png) {
  return page.evaluate(async (b64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + b64;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const g = canvas.getContext('2d');
    g.drawImage(image, 0, 0);
    const data = g.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < data.length; i += 4) {
      const key = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    let most = 0;
    for (const n of counts.values()) most = Math.max(most, n);
    return { width: image.width, height: image.height, colours: counts.size,
      largestShare: most / (image.width * image.height) };
  }, png.toString('base64'));
}

export async function positionOf(page, path) {
  return page.evaluate((p) => {
    if (!globalThis.Module?.steelstrideScene) return null;
    return Module.ccall('steelstride_object_position', 'number', ['string'], [p])
      ? Module.steelstridePosition : null;
  }, path);
}

// One finger put down at `from`, moved to `to` in `steps` moves, held there
// for `holdMs`, then lifted: the browser's own touch events, as a phone's.
export async function drag(page, from, to, { steps = 8, holdMs = 0 } = {}) {
  const cdp = await page.context().newCDPSession(page);
  const point = (x, y) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from.x, from.y) });
  for (let i = 1; i <= steps; i++) {
    const x = from.x + (to.x - from.x) * i / steps;
    const y = from.y + (to.y - from.y) * i / steps;
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(x, y) });
    await sleep(16);
  }
  await sleep(holdMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}
