// The player refuses the camera: the photo falls back to the built-in picture, and the cave,
// which cannot find its pictures without the camera, says so and offers to ask again. Its own
// browser, with the fake camera, whose question to the player is answered no.
import { test } from '@playwright/test';
import config from './playwright.config.mjs';
import {
  PAULISTA, photoWithoutCamera, launchWithMedia, startAsNewPlayer, enterCave,
  removeAllowedDevice, waitFor, tap,
} from './phone.mjs';

test.use({
  geolocation: PAULISTA,
  permissions: ['geolocation'],
  launchOptions: launchWithMedia(config.use.launchOptions,
    ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream=deny']),
});

test('the photo falls back to the built-in picture', async ({ page }) => {
  await photoWithoutCamera(page, 'Eva Sem Camera', 'refused');
});

test('the cave says it needs the camera and asks for it again', async ({ page, request }) => {
  test.setTimeout(300_000);
  await startAsNewPlayer(page, 'Ivo Sem Camera');
  const record = await enterCave(page, request);
  try {
    await waitFor(page, 'the word on the camera', (s) => s.camera === 'refused' && s.controls.CameraRetryButton?.reaches);
    await tap(page, 'CameraRetryButton');
    // Asked again, and refused again: the word stays, and the cave goes on.
    await waitFor(page, 'the camera refused again', (s) => s.camera === 'refused' && s.controls.CameraRetryButton);
    await tap(page, 'CaveBackButton');
    await waitFor(page, 'the menu', (s) => s.state === 'MENU' && !s.transition, 20_000);
  } finally {
    await removeAllowedDevice(request, record);
  }
});
