// What the page's address asks for: ?dispositivo shows the device identifier for the
// operator's allow-list; ?centro=ID (the posters' link) counts the scan, then the game starts.
import { test, expect } from '@playwright/test';
import { createRequire } from 'node:module';
import { PAULISTA, waitFor, inState } from './phone.mjs';

// Debian's qrcode-generator, the one the page draws with.
const qrcode = createRequire(import.meta.url)('/usr/share/nodejs/qrcode-generator/qrcode.js');

test.use({ geolocation: PAULISTA, permissions: ['geolocation', 'clipboard-read', 'clipboard-write'] });

const firstFrame = (page) => page.waitForFunction(
  () => window.Module && Module.ravokTestState && !document.getElementById('status'), null, { timeout: 60_000 });

test('?dispositivo shows the identifier large, as a QR code, and copies it', async ({ page }) => {
  await page.goto('./?dispositivo&teste');
  await firstFrame(page);
  const id = await page.evaluate(() => localStorage.getItem('ravok-device-id'));
  expect(id).toMatch(/^WEB-[0-9A-F]{16}$/);
  const box = page.locator('#device-id');
  await expect(box.locator('#device-id-text')).toHaveText(id);
  const fontSize = await box.locator('#device-id-text').evaluate((e) => parseFloat(getComputedStyle(e).fontSize));
  expect(fontSize).toBeGreaterThanOrEqual(20);
  const [width, fits] = await box.locator('#device-id-text').evaluate((e) => [e.scrollWidth, e.clientWidth]);
  expect(width).toBeLessThanOrEqual(fits);
  // The code reads as the identifier: the same code drawn here for it.
  const expected = qrcode(0, 'M');
  expected.addData(id);
  expected.make();
  const modules = (svg) => svg.match(/ d="([^"]+)"/)[1];
  expect(modules(await box.locator('#device-id-code').innerHTML()))
    .toBe(modules(expected.createSvgTag({ cellSize: 4, margin: 0, scalable: true })));

  await box.getByRole('button', { name: 'Copiar' }).tap();
  await expect(box.getByRole('button', { name: 'Copiado!' })).toBeVisible();
  expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(id);
  await box.getByRole('button', { name: 'Fechar' }).tap();
  await expect(box).toHaveCount(0);
});

test('?centro=ID counts the poster scan and starts as usual, whatever the server answers', async ({ page }) => {
  const scans = [];
  await page.route('**/wp-json/ravok/v1/scan', async (route) => {
    const request = route.request();
    scans.push({ method: request.method(), type: request.headers()['content-type'], body: request.postData() });
    await route.fulfill({ status: 503, body: 'indisponível' });
  });
  await page.goto('./?centro=7&teste');
  await firstFrame(page);
  await waitFor(page, 'the registration form', inState('REGISTER'), 30_000);
  expect(scans).toEqual([{ method: 'POST', type: expect.stringMatching(/^application\/x-www-form-urlencoded/), body: 'centro=7' }]);
  // A reload of the page does not count the scan twice.
  expect(new URL(page.url()).search).toBe('?teste');
  await page.reload();
  await firstFrame(page);
  expect(scans).toHaveLength(1);
});
