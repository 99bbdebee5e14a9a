// The browser build's figures on this machine (a benchmark, not a test): the first frame after
// navigation, what a phone downloads, the idle menu's share of the page's main thread, the
// hunt's frames a second while a finger drags the map, and, on a mid phone (the CPU throttled
// four times), the frames a second of the hunt, the arenas, the photo and the cave over the
// camera's live picture, with what the cave's image tracker costs. Run by tests/web/run.sh
// --perf against the tests' event server; prints one line per figure with its budget.
import { chromium } from 'playwright-core';
import config from './playwright.config.mjs';
import {
  PAULISTA, openGame, waitFor, inState, settled, tap, tapOnMenu, drag, pagePoint, gameState,
  registerToMenu, closeBanner, uniqueEmail, startAsNewPlayer, walkToVillain, enterCave,
  removeAllowedDevice, launchWithMedia,
  testVideo,
} from './phone.mjs';

const url = process.env.RAVOK_WEB_URL;
const use = config.use;
const browser = await chromium.launch(use.launchOptions);
const phone = {
  viewport: use.viewport, deviceScaleFactor: use.deviceScaleFactor, isMobile: true, hasTouch: true,
  locale: use.locale, userAgent: use.userAgent, baseURL: url,
  geolocation: PAULISTA, permissions: ['geolocation', 'camera'],
};
const figures = [];
const report = (name, value, unit, budget, within) =>
  figures.push(`${name}: ${value} ${unit} (budget ${budget}) ${within ? 'ok' : 'OVER'}`);

// First frame and download, on a fresh phone (nothing cached), files from the event server.
{
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  const bytes = new Map();
  cdp.on('Network.loadingFinished', (e) => bytes.set(e.requestId, e.encodedDataLength));
  await page.goto('./');
  await page.waitForFunction(() => window.ravokFirstFrameAt !== undefined, null, { timeout: 60_000 });
  const first = await page.evaluate(() => window.ravokFirstFrameAt);
  await page.waitForTimeout(3000);
  const total = [...bytes.values()].reduce((a, b) => a + b, 0);
  report('first frame after navigation', Math.round(first), 'ms', '1500 ms', first <= 1500);
  report('downloaded (compressed) for this phone', (total / 1e6).toFixed(2), 'MB', '8 MB', total <= 8e6);
  await context.close();
}

// The idle menu and the hunt, for a player who registers first.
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
  report('idle menu, share of the page\'s main thread', share.toFixed(1), '%', '2 %', share <= 2);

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
    [window.ravokAnimationFrames, Module.ravokShown || 0, Module.ravokStepMs || 0, Module.ravokSteps || 0, performance.now()]);
  const [frames0, shown0, ms0, steps0, t0] = await counts();
  for (let i = 0; i < 6; i++) {
    const from = pagePoint(s, [w / 2, h * 0.55]);
    await drag(page, from, { x: from.x + (i % 2 ? -80 : 80), y: from.y + 40 }, 30);
  }
  const [frames1, shown1, ms1, steps1, t1] = await counts();
  const dragged = (t1 - t0) / 1000;
  const fps = (frames1 - frames0) / dragged;
  await context.close();
  // What this browser gives a page that draws nothing, on the same emulated phone: the
  // ceiling the game's rate is measured against.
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
  report('hunt with the map dragged, animation frames a second', fps.toFixed(1), 'fps', '60 fps', fps >= 58);
  figures.push(`  pictures shown a second: ${((shown1 - shown0) / dragged).toFixed(1)} (one per finger movement); ` +
    `game step with drawing: ${((ms1 - ms0) / Math.max(1, steps1 - steps0)).toFixed(2)} ms on average; ` +
    `a blank page in this browser: ${ceiling.toFixed(1)} frames a second`);
}

// A mid phone: the CPU four times slower. The page's animation frames a second while a view
// runs for a few seconds, the game's step with its drawing, and in the cave what the image
// tracker costs: its milliseconds a camera frame on the main thread, a detection's in the
// worker, and any detection run on the main thread instead.
async function midPhone(page, view, busy = () => page.waitForTimeout(6000)) {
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
  // A view over the camera may drop to 55; the others keep the display's 60 (58 allows for the
  // measuring itself).
  const [goal, least] = view.endsWith('(camera)') ? [55, 55] : [60, 58];
  report(`mid phone (CPU 4x slower): ${view}, animation frames a second`, fps.toFixed(1), 'fps',
    `${goal} fps`, fps >= least);
  figures.push(`  game step with drawing: ${((b.stepMs - a.stepMs) / Math.max(1, b.steps - a.steps)).toFixed(2)} ms on average`);
  if (b.tracked === a.tracked) return;
  const trackMs = (b.trackMs - a.trackMs) / (b.tracked - a.tracked);
  report(`mid phone (CPU 4x slower): ${view}, image tracking on the main thread a camera frame`,
    trackMs.toFixed(2), 'ms', '2 ms', trackMs <= 2);
  const detectMs = (b.detectMs - a.detectMs) / Math.max(1, b.detections - a.detections);
  report(`mid phone (CPU 4x slower): ${view}, a detection in the worker`, detectMs.toFixed(1), 'ms',
    '15 ms', detectMs <= 15);
  report(`mid phone (CPU 4x slower): ${view}, detections run inside a frame on the main thread`,
    b.inFrame - a.inFrame, '', '0', b.inFrame === a.inFrame);
  figures.push(`  camera frames tracked a second: ${((b.tracked - a.tracked) / seconds).toFixed(1)}; ` +
    `detections a second: ${((b.detections - a.detections) / seconds).toFixed(1)}`);
}

// The photo, the hunt and the arenas, over the fake camera's own picture.
{
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await startAsNewPlayer(page, 'Caio Perf');

  await tapOnMenu(page, 'TakePictureButton');
  await waitFor(page, 'the photo over the camera', (s) => s.scene === 'TakePicture' && settled(s) && s.camera === 'live', 30_000);
  await midPhone(page, 'photo (camera)');
  await tap(page, 'PhotoBackButton');
  await waitFor(page, 'the menu', (s) => s.scene === 'Main' && inState('MENU')(s), 30_000);

  await tapOnMenu(page, 'HuntButton');
  const hunt = await waitFor(page, 'a villain on the map', (s) => s.scene === 'Hunt' && settled(s) && s.villainIcons.length > 0, 60_000);
  const [w, h] = hunt.screenSize;
  await midPhone(page, 'hunt with the map dragged', async () => {
    for (let i = 0; i < 6; i++) {
      const from = pagePoint(hunt, [w / 2, h * 0.55]);
      await drag(page, from, { x: from.x + (i % 2 ? -80 : 80), y: from.y + 40 }, 30);
    }
  });
  await page.waitForTimeout(3000);
  const { point } = await walkToVillain(page, context, PAULISTA);
  await page.touchscreen.tap(point.x, point.y);
  await waitFor(page, 'the 3D arena', (s) => s.scene === 'Capture' && settled(s), 30_000);
  await midPhone(page, '3D arena');
  await tap(page, 'RAButton');
  await tap(page, 'SafetyAgreeButton');
  await waitFor(page, 'the AR arena', (s) => s.scene === 'CaptureAR' && settled(s) && s.camera === 'live', 30_000);
  await midPhone(page, 'AR arena (camera)');
  await context.close();
}

// The cave, its camera playing a player walking up to the hero's print (the tracker's test
// video): the print is found and held, the others are looked for meanwhile.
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
    await midPhone(page, 'cave (camera)');
  } finally {
    await removeAllowedDevice(context.request, record);
  }
  await caveBrowser.close();
}

await browser.close();
console.log(figures.join('\n'));
