// The cave sees its printed pictures through the camera: Chromium's fake camera plays a video
// of a player walking up to the hero's print (from the tracker's generated test set), and with
// no button pressed the hero's scene comes onto the print, its hint goes, the other targets
// stay out of view, and the scene follows the print across the screen as the walk goes on.
import { test, expect } from '@playwright/test';
import { readFileSync } from 'node:fs';
import config from './playwright.config.mjs';
import {
  PAULISTA, gameState, waitFor, startAsNewPlayer, enterCave,
  removeAllowedDevice, launchWithMedia, testVideo,
} from './phone.mjs';

const VIDEO = 'walkin-RavokTarget';

test.use({
  geolocation: PAULISTA,
  permissions: ['geolocation', 'camera'],
  launchOptions: launchWithMedia(config.use.launchOptions, [
    '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream',
    `--use-file-for-fake-video-capture=${testVideo(`${VIDEO}.y4m`)}`]),
});

// Where the print's centre is in each frame of the video (frame pixels, rows from the top).
function printCentres() {
  return readFileSync(testVideo(`${VIDEO}.truth.jsonl`), 'utf8').trim().split('\n').map((line) => {
    const corners = JSON.parse(line).corners;
    return [corners.reduce((a, c) => a + c[0], 0) / 4, corners.reduce((a, c) => a + c[1], 0) / 4];
  });
}

test('the camera finds the hero\'s print and its scene stands on it as it moves', async ({ page, request }) => {
  test.setTimeout(300_000);
  await startAsNewPlayer(page, 'Nina Caverna');
  const record = await enterCave(page, request);
  try {
    const found = await waitFor(page, 'the hero\'s print in view',
      (s) => s.imageTargets.some((t) => t.name === 'RavokTarget' && t.status !== 'NO_POSE'), 30_000);
    expect(found.camera).toBe('live');
    const target = (s, name) => s.imageTargets.find((t) => t.name === name);
    expect(target(found, 'RavokTarget').hint, 'the hero\'s hint goes').toBe(false);
    for (const other of ['ComputerTarget', 'GarageTarget', 'UniformTarget']) {
      expect(target(found, other).status, other).toBe('NO_POSE');
      expect(target(found, other).hint, `${other}'s hint stays`).toBe(true);
    }

    // The screen shows the middle of the 640x480 frames, as wide as the landscape screen.
    const [w, h] = found.screenSize;
    const scale = Math.max(w / 640, h / 480);
    const cut = (480 - h / scale) / 2;
    const onScreen = ([x, y]) => [x * scale, h - (y - cut) * scale];
    const centres = printCentres().map(onScreen);
    const least = centres.reduce((a, c) => [Math.min(a[0], c[0]), Math.min(a[1], c[1])], [Infinity, Infinity]);
    const most = centres.reduce((a, c) => [Math.max(a[0], c[0]), Math.max(a[1], c[1])], [-Infinity, -Infinity]);
    // The scene is seen where the print is, over a few loops of the video.
    const seen = [];
    const end = Date.now() + 8000;
    while (Date.now() < end) {
      const t = target(await gameState(page), 'RavokTarget');
      if (t.status === 'TRACKED') seen.push(t.at);
      await page.waitForTimeout(100);
    }
    expect(seen.length, 'the print is held most of the time').toBeGreaterThan(30);
    const margin = 0.08 * w;
    for (const [x, y] of seen) {
      expect(x).toBeGreaterThan(least[0] - margin);
      expect(x).toBeLessThan(most[0] + margin);
      expect(y).toBeGreaterThan(least[1] - margin);
      expect(y).toBeLessThan(most[1] + margin);
    }
    const xs = seen.map((p) => p[0]);
    expect(Math.max(...xs) - Math.min(...xs), 'the scene moves with the print')
      .toBeGreaterThan(0.5 * (most[0] - least[0]));
  } finally {
    await removeAllowedDevice(request, record);
  }
});
