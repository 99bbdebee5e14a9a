// The player refuses the camera: the photo falls back to the built-in picture. Its own
// browser, with the fake camera, whose question to the player is answered no.
import { test } from '@playwright/test';
import config from './playwright.config.mjs';
import { PAULISTA, photoWithoutCamera, launchWithMedia } from './phone.mjs';

test.use({
  geolocation: PAULISTA,
  permissions: ['geolocation'],
  launchOptions: launchWithMedia(config.use.launchOptions,
    ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream=deny']),
});

test('the photo falls back to the built-in picture', async ({ page }) => {
  await photoWithoutCamera(page, 'Eva Sem Camera', 'refused');
});
