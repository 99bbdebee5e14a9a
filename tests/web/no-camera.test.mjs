// A phone without a camera: the photo falls back to the built-in picture. Its own browser,
// which grants the camera but has no device to give.
import { test } from '@playwright/test';
import config from './playwright.config.mjs';
import { PAULISTA, photoWithoutCamera, launchWithMedia } from './phone.mjs';

test.use({
  geolocation: PAULISTA,
  permissions: ['geolocation'],
  launchOptions: launchWithMedia(config.use.launchOptions, ['--use-fake-ui-for-media-stream']),
});

test('the photo falls back to the built-in picture', async ({ page }) => {
  await photoWithoutCamera(page, 'Ivo Sem Camera', 'missing');
});
