// What a phone says when it cannot play: the GPS refused, no network.
import { test, expect } from '@playwright/test';
import {
  PAULISTA, openGame, gameState, waitFor, inState, tap, registerToMenu, closeBanner, uniqueEmail,
  popupTitled,
} from './phone.mjs';

test.describe('location refused', () => {
  test.use({ geolocation: PAULISTA, permissions: [] });

  test('the hunt gives the GPS message', async ({ page }) => {
    await openGame(page);
    await registerToMenu(page, 'Caio Sem GPS', uniqueEmail('caio'));
    await closeBanner(page, 12_000);
    await page.waitForTimeout(1000);
    await tap(page, 'HuntButton');
    await waitFor(page, 'the GPS message', popupTitled('Problemas com o GPS'));
    expect((await gameState(page)).state).toBe('MENU');
  });
});

test.describe('off-line', () => {
  test.use({ geolocation: PAULISTA, permissions: ['geolocation'] });

  test('the hunt gives the connection message', async ({ page, context }) => {
    // The event server cannot be reached from the first request of the game on, and the
    // phone reports no network once the page is in.
    await context.route('**/wp-json/**', (route) => route.abort('internetdisconnected'));
    await openGame(page);
    await context.setOffline(true);
    await registerToMenu(page, 'Dora Sem Rede', uniqueEmail('dora'));
    await page.waitForTimeout(1000);
    await tap(page, 'HuntButton');
    await waitFor(page, 'the connection message', popupTitled('Você precisa se conectar à internet'));
    expect((await gameState(page)).state).toBe('MENU');
  });
});
