// A refused camera: the photo's AR view goes on over the built-in picture, and the photo is
// still taken. Its own browser, without the flag that grants the fake camera.
import { test, expect } from '@playwright/test';
import config from './playwright.config.mjs';
import {
  PAULISTA, openGame, gameState, waitFor, tap, registerToMenu, closeBanner, uniqueEmail, takePhoto,
} from './phone.mjs';

test.use({
  geolocation: PAULISTA,
  permissions: ['geolocation'],
  launchOptions: {
    ...config.use.launchOptions,
    args: config.use.launchOptions.args.filter((a) => a !== '--use-fake-ui-for-media-stream'),
  },
});

test('the photo falls back to the built-in picture', async ({ page }) => {
  await openGame(page);
  await registerToMenu(page, 'Eva Sem Camera', uniqueEmail('eva'));
  await closeBanner(page);
  await page.waitForTimeout(1000);
  await tap(page, 'TakePictureButton');
  await waitFor(page, 'the photo scene', (s) => s.scene.startsWith('TakePicture') && !s.transition, 20_000);
  // Chromium without a granted camera answers as if there were none.
  await waitFor(page, 'the camera refused', (s) => ['refused', 'missing'].includes(s.camera));
  const download = await takePhoto(page);
  expect(download.suggestedFilename()).toMatch(/\.png$/);
  expect((await gameState(page)).scene).toMatch(/^TakePicture/);
});
