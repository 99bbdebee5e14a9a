// The browser build's figures on this machine (a benchmark, not a test), as one table: each
// figure of the game on the emulated phone beside a blank page's in the same run, with its
// budget. A mid phone's network (9 Mbps down, 1.5 up, 150 ms round trip, Chromium's network
// emulation) for the loading figures, loopback for the rest; the views over the camera and the
// cave's image tracker on a mid phone's CPU (4x slower). Run by tests/web/run.sh --perf against
// the tests' event server.
import { chromium } from 'playwright-core';
import { readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import config from './playwright.config.mjs';
import {
  PAULISTA, openGame, waitFor, inState, settled, tap, tapOnMenu, drag, pagePoint, gameState,
  registerToMenu, closeBanner, uniqueEmail, startAsNewPlayer, walkToVillain, enterCave,
  removeAllowedDevice, launchWithMedia, testVideo,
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

// A mid phone: the CPU four times slower (loopback). The page's animation frames a second
// while a view runs for a few seconds, the game's step with its drawing, and in the cave what
// the image tracker costs: its milliseconds a camera frame on the main thread, a detection's
// in the worker, and any detection run on the main thread instead. The camera runs at its own
// rate, 30 frames a second.
async function midPhone(page, view, budget, busy = () => page.waitForTimeout(6000)) {
  const cdp = await page.context().newCDPSession(page);
  await page.evaluate(() => {
    if (window.ravokAnimationFrames !== undefined) return;
    window.ravokAnimationFrames = 0;
    const count = () => { window.ravokAnimationFrames++; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  const counts = () => page.evaluate(() => ({
    frames: window.ravokAnimationFrames, stepMs: Module.ravokStepMs || 0, steps: Module.ravokSteps || 0,
    tracked: Module.ravokTracked || 0, trackMs: Module.ravokTrackMs || 0,
    detections: Module.ravokDetections || 0, detectMs: Module.ravokDetectMs || 0,
    inFrame: Module.ravokDetectionsInFrame || 0, at: performance.now(),
  }));
  await page.waitForTimeout(1500);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.waitForTimeout(1000);
  const a = await counts();
  await busy();
  const b = await counts();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await cdp.detach();
  const seconds = (b.at - a.at) / 1000;
  const fps = (b.frames - a.frames) / seconds;
  // 58 for a budget of 60 allows for the measuring itself.
  row(`${view} at 4x CPU throttling, fps`, `${fps.toFixed(1)} fps`, '', `${budget} fps`,
    fps >= (budget === 60 ? 58 : budget));
  row('  game step with drawing, average', `${((b.stepMs - a.stepMs) / Math.max(1, b.steps - a.steps)).toFixed(2)} ms`, '', '', undefined);
  if (b.tracked === a.tracked) return;
  const trackMs = (b.trackMs - a.trackMs) / (b.tracked - a.tracked);
  const detectMs = (b.detectMs - a.detectMs) / Math.max(1, b.detections - a.detections);
  row('  image tracking on the main thread, a camera frame', `${trackMs.toFixed(2)} ms`, '', '2 ms', trackMs <= 2);
  row('  camera frames tracked a second', ((b.tracked - a.tracked) / seconds).toFixed(1), '', '', undefined);
  row('  a detection in the worker', `${detectMs.toFixed(1)} ms`, '', '15 ms', detectMs <= 15);
  row('  detections a second', ((b.detections - a.detections) / seconds).toFixed(1), '', '', undefined);
  row('  detections inside a frame on the main thread', String(b.inFrame - a.inFrame), '', '0', b.inFrame === a.inFrame);
}

// The photo, the hunt and the arenas, over the fake camera's own picture.
{
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await startAsNewPlayer(page, 'Caio Perf');
  await tapOnMenu(page, 'TakePictureButton');
  await waitFor(page, 'the photo over the camera', (s) => s.scene === 'TakePicture' && settled(s) && s.camera === 'live', 30_000);
  await midPhone(page, 'photo', 55);
  await tap(page, 'PhotoBackButton');
  await waitFor(page, 'the menu', (s) => s.scene === 'Main' && inState('MENU')(s), 30_000);

  await tapOnMenu(page, 'HuntButton');
  const hunt = await waitFor(page, 'a villain on the map', (s) => s.scene === 'Hunt' && settled(s) && s.villainIcons.length > 0, 60_000);
  const [w, h] = hunt.screenSize;
  await midPhone(page, 'hunt, map dragged,', 60, async () => {
    for (let i = 0; i < 6; i++) {
      const from = pagePoint(hunt, [w / 2, h * 0.55]);
      await drag(page, from, { x: from.x + (i % 2 ? -80 : 80), y: from.y + 40 }, 30);
    }
  });
  await page.waitForTimeout(3000);
  const { point } = await walkToVillain(page, context, PAULISTA);
  await page.touchscreen.tap(point.x, point.y);
  await waitFor(page, 'the 3D arena', (s) => s.scene === 'Capture' && settled(s), 30_000);
  await midPhone(page, '3D arena', 60);
  await tap(page, 'RAButton');
  await tap(page, 'SafetyAgreeButton');
  await waitFor(page, 'the AR arena', (s) => s.scene === 'CaptureAR' && settled(s) && s.camera === 'live', 30_000);
  await midPhone(page, 'AR arena', 55);
  await context.close();
}

// The cave, its camera playing a player walking up to the hero's print (the tracker's test
// video): the print is found and held, the other targets looked for meanwhile.
{
  const caveBrowser = await chromium.launch(launchWithMedia(use.launchOptions, [
    '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream',
    `--use-file-for-fake-video-capture=${testVideo('walkin-RavokTarget.y4m')}`]));
  const context = await caveBrowser.newContext(phone);
  const page = await context.newPage();
  await startAsNewPlayer(page, 'Lia Perf');
  const record = await enterCave(page, context.request);
  try {
    await waitFor(page, 'the hero\'s print in view over the camera',
      (s) => s.camera === 'live' && s.imageTargets.some((t) => t.name === 'RavokTarget' && t.status !== 'NO_POSE'), 60_000);
    await midPhone(page, 'cave, the hero\'s print in view,', 55);
  } finally {
    await removeAllowedDevice(context.request, record);
  }
  await caveBrowser.close();
}

await browser.close();
const header = ['figure', 'game', 'blank page', 'budget', ''];
const widths = header.map((_, i) => Math.max(...[header, ...rows].map((r) => String(r[i]).length)));
const line = (cells) => '| ' + cells.map((c, i) => String(c).padEnd(widths[i])).join(' | ') + ' |';
console.log([line(header), line(widths.map((n) => '-'.repeat(n))), ...rows.map(line)].join('\n'));
