// The game as a phone's browser shows it: the back key stays in the game, the registration
// form asks for each field's keyboard and shows where typing goes, the photo mode offers the
// ground, the screens, curtains and dims cover the whole of a tall phone, and a phone held the
// wrong way is asked to turn. The screens a player sees are kept as screenshots beside the
// results.
import { test, expect } from '@playwright/test';
import { writeFileSync } from 'node:fs';
import {
  WEST_OF_PAULISTA, openGame, gameState, waitFor, inState, settled, tap, typeInto, tapOnMenu,
  registerToMenu, closeBanner, uniqueEmail, turnPhone, seenPixels,
} from './phone.mjs';

test.use({ geolocation: WEST_OF_PAULISTA, permissions: ['geolocation'] });

const back = (page) => page.evaluate(() => history.back());
const shot = (page, name) => page.screenshot({ path: test.info().outputPath(`${name}.png`) });
// The brightest channel of a colour.
const bright = (rgb) => Math.max(...rgb);

test('the phone\'s back key is the game\'s back key and never leaves the page', async ({ page }) => {
  await openGame(page);
  await waitFor(page, 'the registration form', inState('REGISTER'), 30_000);
  const started = await page.evaluate(() => window.ravokFirstFrameAt);
  const address = page.url();
  // No hero yet: back from the form is the hero choice, where back does nothing.
  await back(page);
  await waitFor(page, 'the hero choice', inState('CHARACTER'));
  await page.waitForTimeout(1000);
  await back(page);
  await page.waitForTimeout(1500);
  expect((await gameState(page)).state).toBe('CHARACTER');
  await tap(page, 'SelectCharacterButton');
  await waitFor(page, 'the menu', inState('MENU'));
  await closeBanner(page, 8_000);
  await page.waitForTimeout(600);
  await tapOnMenu(page, 'InventoryButton');
  await waitFor(page, 'the asylum', inState('INVENTORY'));
  await back(page);
  await waitFor(page, 'the menu again', inState('MENU'));
  expect(page.url()).toBe(address);
  expect(await page.evaluate(() => window.ravokFirstFrameAt), 'the game was not loaded again').toBe(started);
});

test('the registration form asks for each field\'s keyboard and shows where typing goes', async ({ page }) => {
  await openGame(page);
  await waitFor(page, 'the registration form', inState('REGISTER'), 30_000);
  await page.waitForTimeout(500);
  const layout = () => page.evaluate(() => document.getElementById('ravok-keyboard').inputMode);
  const cases = [
    { field: 'EmailInputField', layout: 'email' },
    { field: 'PhoneInputField', layout: 'tel' },
    { field: 'NameInputField', layout: 'text' },
  ];
  for (const c of cases) {
    await tap(page, c.field);
    await waitFor(page, `the keyboard for ${c.field}`, (s) => s.keyboard);
    expect(await layout(), c.field).toBe(c.layout);
    await page.keyboard.press('Enter');
    await waitFor(page, 'the keyboard to go', (s) => !s.keyboard);
  }
  // A long address typed: it stays on its line, the caret after it, the field marked.
  await tap(page, 'EmailInputField');
  await waitFor(page, 'the keyboard', (s) => s.keyboard);
  await page.keyboard.type('maria.aparecida.dos.santos.oliveira@exemplo.com.br', { delay: 10 });
  await page.waitForTimeout(300);
  await shot(page, 'registration-form');
  await page.keyboard.press('Enter');
  await waitFor(page, 'the keyboard to go', (s) => !s.keyboard);
  // The refusal names the missing name; its pop-up leaves the fields in view.
  await tap(page, 'RegisterButton');
  await waitFor(page, 'the refusal', (s) => s.popups.some((p) => p.title === 'Erro ao efetuar cadastro!'));
  await page.waitForTimeout(700);
  await shot(page, 'registration-refusal');
  expect((await gameState(page)).controls.NameInputField?.reaches, 'the name field stays in view').toBe(true);
});

test('the screens, curtains and dims cover the whole of a tall phone', async ({ page }) => {
  await openGame(page);
  await registerToMenu(page, 'Lia Alta', uniqueEmail('lia.alta'));
  // The banner: the event's picture, or the game's own event art.
  await waitFor(page, 'the banner', inState('BANNER'), 20_000);
  await page.waitForTimeout(800);
  await shot(page, 'banner');
  const banner = await seenPixels(page);
  for (const [from, to] of [[0, 0.05], [0.95, 1]])
    expect(bright(banner.band(from, to)), `the background at ${from} of the height`).toBeGreaterThan(12);
  await tap(page, 'BannerBackButton');
  await waitFor(page, 'the menu', inState('MENU'));
  await page.waitForTimeout(800);
  await shot(page, 'menu');

  await tapOnMenu(page, 'HuntButton');
  await waitFor(page, 'the route screen', inState('TAKE_A_ROUTE'));
  await page.waitForTimeout(1500);
  await shot(page, 'route');
  await tap(page, 'RouteCloseButton');
  await waitFor(page, 'the menu', inState('MENU'));
  await page.waitForTimeout(800);
  await tapOnMenu(page, 'InventoryButton');
  await waitFor(page, 'the asylum', inState('INVENTORY'));
  await page.waitForTimeout(800);
  await shot(page, 'asylum');
  await tap(page, 'InventoryBackButton');
  await waitFor(page, 'the menu', inState('MENU'));
  await page.waitForTimeout(800);

  // The photo's 3D view, its safety warning's dim over all of it, then the curtain of its fade.
  await tapOnMenu(page, 'TakePictureButton');
  await waitFor(page, 'the photo scene', (s) => s.scene === 'TakePicture' && settled(s), 20_000);
  await page.waitForTimeout(1500);
  if ((await gameState(page)).controls.ARCoreCloseButton) await tap(page, 'ARCoreCloseButton');
  const open = await seenPixels(page);
  await tap(page, 'PhotoRAButton');
  await waitFor(page, 'the safety warning', (s) => s.controls.SafetyAgreeButton?.reaches);
  await page.waitForTimeout(500);
  await shot(page, 'safety-warning');
  const dimmed = await seenPixels(page);
  for (const [from, to] of [[0, 0.05], [0.95, 1]])
    expect(bright(dimmed.band(from, to)), `dimmed at ${from} of the height`)
      .toBeLessThan(bright(open.band(from, to)) * 0.6 + 4);
  await tap(page, 'SafetyAgreeButton');
  await waitFor(page, 'the ground-plane photo', (s) => s.scene === 'TakePictureARGroundPlane' && settled(s), 20_000);
  await page.waitForTimeout(1000);
  const lit = await seenPixels(page);
  await tap(page, 'PhotoBackButton');
  await page.waitForTimeout(450);
  await shot(page, 'fade');
  // Once the curtain has darkened the middle of the screen by half, it has darkened the top
  // and the bottom as much.
  const share = (seen, from, to) => (bright(seen.band(from, to)) + 1) / (bright(lit.band(from, to)) + 1);
  let fading = await seenPixels(page);
  for (let i = 0; i < 10 && share(fading, 0.45, 0.55) > 0.5; i++) fading = await seenPixels(page);
  expect(share(fading, 0.45, 0.55), 'the curtain in the middle').toBeLessThan(0.5);
  for (const [from, to] of [[0, 0.05], [0.95, 1]])
    expect(share(fading, from, to), `the curtain at ${from} of the height`).toBeLessThan(0.6);
  await waitFor(page, 'the menu', (s) => s.scene === 'Main' && inState('MENU')(s), 20_000);
});

test('photo mode offers the ground where the browser reports the phone\'s orientation', async ({ page }) => {
  await openGame(page);
  await registerToMenu(page, 'Rita Chão', uniqueEmail('rita.chao'));
  await closeBanner(page);
  await page.waitForTimeout(1000);
  await tapOnMenu(page, 'TakePictureButton');
  await waitFor(page, 'the photo scene', (s) => s.scene === 'TakePicture' && settled(s), 20_000);
  await page.waitForTimeout(1500);
  expect((await gameState(page)).controls.ARCoreInstallButton, 'no ARCore offer').toBeUndefined();
  await tap(page, 'PhotoRAButton');
  await tap(page, 'SafetyAgreeButton');
  await waitFor(page, 'the ground-plane photo', (s) => s.scene === 'TakePictureARGroundPlane' && settled(s), 20_000);
  await page.waitForTimeout(1500);
  expect((await gameState(page)).controls.ARCoreInstallButton, 'no ARCore offer').toBeUndefined();
});

test('a phone held on its side outside the cave is asked to turn', async ({ page }) => {
  await openGame(page);
  await waitFor(page, 'the registration form', inState('REGISTER'), 30_000);
  expect((await gameState(page)).turnOverlay).toBe(false);
  await turnPhone(page, true);
  await waitFor(page, 'the turn overlay', (s) => s.turnOverlay);
  await page.waitForTimeout(500);
  // Taken as the phone shows it: Playwright's own screenshot would set the upright viewport.
  const cdp = await page.context().newCDPSession(page);
  const { data } = await cdp.send('Page.captureScreenshot');
  writeFileSync(test.info().outputPath('turn-the-phone.png'), Buffer.from(data, 'base64'));
  await cdp.detach();
  await expect(page.locator('#ravok-turn')).toContainText('Vire o celular');
  await turnPhone(page, false);
  await waitFor(page, 'the overlay to go', (s) => !s.turnOverlay);
});
