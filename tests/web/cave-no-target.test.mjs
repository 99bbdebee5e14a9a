// A camera that sees no printed picture finds none: Chromium's fake camera plays rooms without
// the event's prints, and the cave's four scenes stay away and their hints stay. The player's
// page has no buttons that show the targets (only the test page has them).
import { test, expect } from '@playwright/test';
import config from './playwright.config.mjs';
import {
  PAULISTA, gameState, waitFor, startAsNewPlayer, enterCave,
  removeAllowedDevice, launchWithMedia, testVideo,
} from './phone.mjs';

test.use({
  geolocation: PAULISTA,
  permissions: ['geolocation', 'camera'],
  launchOptions: launchWithMedia(config.use.launchOptions, [
    '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream',
    `--use-file-for-fake-video-capture=${testVideo('room.y4m')}`]),
});

test('rooms without a print show no scene', async ({ page, request }) => {
  test.setTimeout(300_000);
  await startAsNewPlayer(page, 'Otto Vazio');
  const record = await enterCave(page, request);
  try {
    await waitFor(page, 'the camera', (s) => s.camera === 'live');
    // Long enough for the cave's pictures to arrive and many frames to be searched.
    await page.waitForFunction(() => (Module.ravokDetections || 0) + (Module.ravokDetectionsInFrame || 0) > 10,
      null, { timeout: 60_000 });
    const end = Date.now() + 5000;
    while (Date.now() < end) {
      for (const t of (await gameState(page)).imageTargets) {
        expect(t.status, t.name).toBe('NO_POSE');
        expect(t.hint, t.name).toBe(true);
      }
      await page.waitForTimeout(250);
    }
  } finally {
    await removeAllowedDevice(request, record);
  }
});

test('the player\'s page has no buttons that show the targets', async ({ page }) => {
  await page.goto('./');
  await page.waitForFunction(() => window.ravokFirstFrameAt !== undefined, null, { timeout: 60_000 });
  await expect(page.locator('#ravok-targets')).toHaveCount(0);
  await expect(page.getByRole('button', { name: /Alvo/ })).toHaveCount(0);
});
