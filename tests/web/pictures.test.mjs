// The downloaded pictures show in the browser as they do natively: the event's banner and the
// route screen's picture of the centre are decoded (at most the size they show at), and the
// centre's picture is kept, so that a start without network shows it from the copy.
import { test, expect } from '@playwright/test';
import {
  WEST_OF_PAULISTA, openGame, waitFor, inState, tap, tapOnMenu, registerToMenu, closeBanner,
  uniqueEmail,
} from './phone.mjs';

test.use({ geolocation: WEST_OF_PAULISTA, permissions: ['geolocation'] });

// The demo data's banner and thumbnails are 400 x 300, smaller than their places.
const DEMO_PICTURE = [400, 300];

async function routeScreen(page) {
  await page.waitForTimeout(1000);
  await tapOnMenu(page, 'HuntButton');
  return waitFor(page, 'the route screen with its picture',
    (s) => s.state === 'TAKE_A_ROUTE' && s.pictures.ThumbImage, 20_000);
}

test('the banner and the route screen show their pictures, and off-line the kept copy', async ({ page, context }) => {
  await openGame(page);
  await registerToMenu(page, 'Bia Figuras', uniqueEmail('bia'));
  const banner = await waitFor(page, 'the banner', inState('BANNER'), 20_000);
  expect(banner.pictures.BannerImage).toEqual(DEMO_PICTURE);
  expect(banner.requests.filter((r) => r.url.endsWith('.jpg')).every((r) => r.picture)).toBe(true);
  await page.waitForTimeout(500);
  await tap(page, 'BannerBackButton');
  await waitFor(page, 'the menu', inState('MENU'));
  expect((await routeScreen(page)).pictures.ThumbImage).toEqual(DEMO_PICTURE);

  // Started again where the event server cannot be reached: the centres come from the answer
  // kept on the phone, their pictures from the copies.
  await context.route('**/wp-json/**', (route) => route.abort('internetdisconnected'));
  await context.route('**/wp-content/**', (route) => route.abort('internetdisconnected'));
  await openGame(page);
  await waitFor(page, 'the menu', inState('MENU'), 30_000);
  await closeBanner(page, 10_000);
  const offline = await routeScreen(page);
  expect(offline.pictures.ThumbImage).toEqual(DEMO_PICTURE);
  expect(offline.requests.some((r) => r.url.startsWith('file://') && r.picture)).toBe(true);
});
