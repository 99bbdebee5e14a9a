// The browser build's figures on this machine (a benchmark, not a test), as one table: each
// figure of the game on the emulated phone beside a blank page's in the same run, with its
// budget. A mid phone's network (9 Mbps down, 1.5 up, 150 ms round trip, Chromium's network
// emulation) for the loading figures, loopback for the rest. Run by tests/web/run.sh --perf
// against the tests' event server.
import { chromium } from 'playwright-core';
import { readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import config from './playwright.config.mjs';
import {
  PAULISTA, openGame, waitFor, inState, tap, drag, pagePoint, gameState, registerToMenu, closeBanner,
  uniqueEmail,
} from './phone.mjs';

const url = process.env.RAVOK_WEB_URL;
const site = process.env.RAVOK_WEB_SITE;
const use = config.use;
const browser = await chromium.launch(use.launchOptions);
const phone = {
  viewport: use.viewport, deviceScaleFactor: use.deviceScaleFactor, isMobile: true, hasTouch: true,
  locale: use.locale, userAgent: use.userAgent, baseURL: url,
  geolocation: PAULISTA, permissions: ['geolocation', 'camera'],
};
const MID_NETWORK = { offline: false, latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 1.5e6 / 8 };
const rows = [];
const row = (figure, game, blank, budget, within) =>
  rows.push([figure, game, blank, budget, within === undefined ? '' : within ? 'ok' : 'OVER']);
const ms = (value) => `${Math.round(value)} ms`;
const mb = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;

// The page on the mid network: when its loading screen paints, when the game draws, when the
// registration form takes a tap, and the bytes it took.
async function load(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', MID_NETWORK);
  const bytes = new Map();
  const names = new Map();
  cdp.on('Network.requestWillBeSent', (e) => names.set(e.requestId, e.request.url));
  cdp.on('Network.loadingFinished', (e) => bytes.set(e.requestId, e.encodedDataLength));
  const start = Date.now();
  await page.goto('./?teste');
  await page.waitForFunction(() => window.Module && Module.ravokTestState && !document.getElementById('status'),
    null, { timeout: 120_000 });
  const paint = await page.evaluate(() =>
    performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN);
  const first = await page.evaluate(() => window.ravokFirstFrameAt);
  await waitFor(page, 'the registration form', inState('REGISTER'), 60_000);
  const form = await page.evaluate(() => performance.now());
  const fetched = [...bytes].map(([id, size]) => [names.get(id), size]);
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  return { paint, first, form, fetched, wall: Date.now() - start };
}

// The same files' brotli twins in the site: what a server that sends brotli would send.
function brotliBytes(fetched) {
  if (!site) return NaN;
  const twins = new Map(readdirSync(site).filter((n) => n.endsWith('.br')).map((n) => [n.slice(0, -3), n]));
  let total = 0;
  for (const [address, wire] of fetched) {
    const name = path.basename(new URL(address).pathname) || 'index.html';
    total += twins.has(name) ? statSync(path.join(site, twins.get(name))).size : wire;
  }
  return total;
}

// A blank page on the same network: the floor of a first paint.
async function blankPaint() {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', MID_NETWORK);
  await page.route('**/blank.html', (route) => route.fulfill({ contentType: 'text/html', body: '<!doctype html><p>.</p>' }));
  await page.goto(new URL('blank.html', url).href);
  const paint = await page.evaluate(() => new Promise((done) => requestAnimationFrame(() =>
    setTimeout(() => done(performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN), 50))));
  await context.close();
  return paint;
}

// Cold (nothing cached) and warm (the service worker's copy) starts of a phone that has not
// registered yet.
{
  const floor = await blankPaint();
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cold = await load(context, page);
  const wire = cold.fetched.reduce((sum, [, size]) => sum + size, 0);
  const heapAtStart = await page.evaluate(() => Module.ravokHeapBytes());
  await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 60_000 });
  await page.waitForTimeout(3000);  // the worker keeps the build
  const warm = await load(context, page);
  await context.close();
  row('loading screen painted, mid network', ms(cold.paint), ms(floor), '1000 ms', cold.paint <= 1000);
  row('first frame of the game, cold', ms(cold.first), '', '', undefined);
  row('registration form usable, cold', ms(cold.form), '', '5000 ms', cold.form <= 5000);
  row('first frame of the game, warm (service worker)', ms(warm.first), '', '', undefined);
  row('registration form usable, warm (service worker)', ms(warm.form), '', '1000 ms', warm.form <= 1000);
  row('  of which the introduction\'s splash', '3000 ms', '', '', undefined);
  row('downloaded for this phone, as sent', mb(wire), '', '', undefined);
  row('downloaded for this phone, brotli', mb(brotliBytes(cold.fetched)), '', '4.5 MB', brotliBytes(cold.fetched) <= 4.5e6);
  row('wasm heap at the registration form', mb(heapAtStart), '', '', undefined);
}

// The idle menu, the hunt and the heap's peak, for a player who registers first (loopback).
{
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await openGame(page);
  await registerToMenu(page, 'Bia Perf', uniqueEmail('bia.perf'));
  await closeBanner(page);
  await page.waitForTimeout(3000);

  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const seconds = 10;
  const before = await busy();
  await page.waitForTimeout(seconds * 1000);
  const share = ((await busy()) - before) / seconds * 100;

  await tap(page, 'HuntButton');
  await waitFor(page, 'the hunt', (s) => s.scene === 'Hunt' && inState('HUNT')(s), 30_000);
  await page.waitForTimeout(3000);
  const s = await gameState(page);
  const [w, h] = s.screenSize;
  // The page's animation frames, the pictures the game showed, and the time its steps took.
  await page.evaluate(() => {
    window.ravokAnimationFrames = 0;
    const count = () => { window.ravokAnimationFrames++; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  const counts = () => page.evaluate(() =>
    [window.ravokAnimationFrames, Module.ravokShown || 0, Module.ravokStepMs || 0, Module.ravokSteps || 0,
      performance.now(), Module.ravokStorageSyncs || 0]);
  const [frames0, shown0, ms0, steps0, t0, kept0] = await counts();
  for (let i = 0; i < 6; i++) {
    const from = pagePoint(s, [w / 2, h * 0.55]);
    await drag(page, from, { x: from.x + (i % 2 ? -80 : 80), y: from.y + 40 }, 30);
  }
  const [frames1, shown1, ms1, steps1, t1, kept1] = await counts();
  const heapPeak = await page.evaluate(() => Module.ravokHeapBytes());
  const dragged = (t1 - t0) / 1000;
  const fps = (frames1 - frames0) / dragged;
  await context.close();
  // What this browser gives a page that draws nothing, on the same emulated phone.
  const blankContext = await browser.newContext(phone);
  const blank = await blankContext.newPage();
  await blank.goto('about:blank');
  const ceiling = await blank.evaluate(() => new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    const count = () => (performance.now() - start < 5000 ? (frames++, requestAnimationFrame(count)) : done(frames / 5));
    requestAnimationFrame(count);
  }));
  await blankContext.close();
  row('wasm heap after the hunt (its peak: it never shrinks)', mb(heapPeak), '', '96 MB', heapPeak <= 96 * 1024 * 1024);
  row('idle menu, share of the main thread', `${share.toFixed(1)} %`, '', '2 %', share <= 2);
  row('hunt, map dragged, frames a second', `${fps.toFixed(1)} fps`, `${ceiling.toFixed(1)} fps`, '60 fps', fps >= 58);
  row('  pictures shown a second (one per finger movement)', ((shown1 - shown0) / dragged).toFixed(1), '', '', undefined);
  row('  game step with drawing, average', `${((ms1 - ms0) / Math.max(1, steps1 - steps0)).toFixed(2)} ms`, '', '', undefined);
  row('  copies of the store to IndexedDB a second', ((kept1 - kept0) / dragged).toFixed(1), '', '', undefined);
}

// The camera views at 4x CPU throttling and the tracker's time are measured by their own
// benchmark (the camera picture's way to the screen); their rows stay here so one table shows it all.
for (const figure of ['AR arena at 4x CPU throttling, fps', 'photo at 4x CPU throttling, fps',
  'cave at 4x CPU throttling, fps', 'image tracker, ms a camera frame'])
  row(figure, '(not measured here yet)', '', '', undefined);

await browser.close();
const header = ['figure', 'game', 'blank page', 'budget', ''];
const widths = header.map((_, i) => Math.max(...[header, ...rows].map((r) => String(r[i]).length)));
const line = (cells) => '| ' + cells.map((c, i) => String(c).padEnd(widths[i])).join(' | ') + ' |';
console.log([line(header), line(widths.map((n) => '-'.repeat(n))), ...rows.map(line)].join('\n'));
