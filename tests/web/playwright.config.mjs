// The browser build played in Debian's Chromium emulating a phone (393x851 CSS pixels at
// density 2.75, touch, geolocation, a fake back camera), against the tests' event server that
// serves the game at /jogo/. tests/web/run.sh sets RAVOK_WEB_URL and the server's env file.
import { defineConfig } from '@playwright/test';

export default defineConfig({
  testDir: '.',
  testMatch: '*.test.mjs',
  // One browser at a time: the tests share the event server's players and allow-list.
  workers: 1,
  fullyParallel: false,
  retries: 0,
  timeout: 240_000,
  expect: { timeout: 20_000 },
  outputDir: process.env.RAVOK_WEB_OUTPUT || '../../build/web-tests',
  reporter: [['list']],
  use: {
    baseURL: process.env.RAVOK_WEB_URL,
    browserName: 'chromium',
    launchOptions: {
      executablePath: process.env.RAVOK_CHROMIUM || '/usr/bin/chromium-headless-shell',
      args: ['--no-sandbox', '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'],
    },
    viewport: { width: 393, height: 851 },
    deviceScaleFactor: 2.75,
    isMobile: true,
    hasTouch: true,
    locale: 'pt-BR',
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/156.0.0.0 Mobile Safari/537.36',
    acceptDownloads: true,
    screenshot: 'only-on-failure',
    trace: 'retain-on-failure',
  },
});
