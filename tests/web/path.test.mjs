// The whole path a player walks at the event, on the emulated phone with real touches, typing
// and emulated GPS: registration by the form, the hero, the menu, the route screen, walking in,
// the hunt, a villain tapped and beaten in the 3D arena, the inventory, a photo downloaded, the
// cave for a device the operator allowed; then a reload keeps the registration and the capture.
import { test, expect } from '@playwright/test';
import {
  PAULISTA, WEST_OF_PAULISTA, openGame, gameState, waitFor, inState, settled, tap, typeInto,
  walkToVillain, takePhoto, enterCave, removeAllowedDevice, popupTitled, tapOnMenu,
  playArenaMatch, turnPhone,
} from './phone.mjs';

test.use({ geolocation: WEST_OF_PAULISTA, permissions: ['geolocation', 'camera'] });

test('a first start plays the whole path, and a reload keeps the player and the capture', async ({ page, context, request }) => {
  // The whole event, played at the game's own pace.
  test.setTimeout(600_000);
  // Where the emulated GPS puts the player.
  let here = { ...WEST_OF_PAULISTA };
  await openGame(page);

  await test.step('registration by the form', async () => {
    await waitFor(page, 'the registration form', inState('REGISTER'), 30_000);
    await page.waitForTimeout(500);
    await typeInto(page, 'NameInputField', 'Ana Lima');
    await typeInto(page, 'EmailInputField', 'ana.lima.web@exemplo.com.br');
    await typeInto(page, 'PhoneInputField', '11 99999-0000');
    await typeInto(page, 'ShoppingInputField', 'Shopping Paulista');
    await tap(page, 'RegisterButton');
    await waitFor(page, 'the hero choice', inState('CHARACTER'));
    const s = await gameState(page);
    expect(s.settings.AlreadyMadeRegister).toBe('Ok');
  });

  await test.step('hero chosen, menu', async () => {
    await page.waitForTimeout(800);
    await tap(page, 'SelectCharacterButton');
    await waitFor(page, 'the menu', inState('MENU'));
  });

  await test.step('route screen, then walking in', async () => {
    // The event's banner comes up over the menu once the destinations are in.
    await waitFor(page, 'the banner', inState('BANNER'), 20_000);
    await page.waitForTimeout(500);
    await tap(page, 'BannerBackButton');
    await waitFor(page, 'the menu again', inState('MENU'));
    await page.waitForTimeout(1000);
    await tap(page, 'HuntButton');
    await waitFor(page, 'the route screen', inState('TAKE_A_ROUTE'));
    // The player walks east to the shopping centre (the phone's GPS follows) and stops once
    // the hunt opens: the first villain comes as the map does, near where the player stands.
    for (let i = 1; i <= 6 && (await gameState(page)).state === 'TAKE_A_ROUTE'; i++) {
      const f = i / 6;
      here = {
        latitude: WEST_OF_PAULISTA.latitude,
        longitude: WEST_OF_PAULISTA.longitude + f * (PAULISTA.longitude - WEST_OF_PAULISTA.longitude),
        accuracy: 5,
      };
      await context.setGeolocation(here);
      await page.waitForTimeout(700);
    }
    await waitFor(page, 'the hunt', (s) => s.state === 'HUNT' && s.scene === 'Hunt' && settled(s), 30_000);
  });

  await test.step('a villain tapped on the hunt map', async () => {
    await waitFor(page, 'a villain on the map', (s) => s.villainIcons.length > 0 &&
      popupTitled('Você encontrou um vilão!')(s), 30_000);
    await page.waitForTimeout(3000);
    const { point } = await walkToVillain(page, context, here);
    await page.touchscreen.tap(point.x, point.y);
    await waitFor(page, 'the 3D arena', (s) => s.scene === 'Capture' && settled(s), 20_000);
  });

  await test.step('the match won in the 3D arena', async () => {
    await waitFor(page, 'the match', (s) => s.controls.ShotButton && s.arenaTargets.length === 1 && s.arenaAim);
    const { shots } = await playArenaMatch(page);
    const s = await waitFor(page, 'the hunt after the match', (s) => s.state === 'HUNT', 20_000);
    expect(s.captured.length, `villains captured (shots and hits: ${shots})`).toBe(1);
  });

  await test.step('the villain in the inventory', async () => {
    await waitFor(page, 'the capture message', (s) => s.popups.some((p) => p.panel === 'hero'));
    await page.waitForTimeout(1000);
    await tap(page, 'HuntBackButton');
    await waitFor(page, 'the menu', (s) => s.scene === 'Main' && inState('MENU')(s), 20_000);
    await page.waitForTimeout(1000);
    await tapOnMenu(page, 'InventoryButton');
    await waitFor(page, 'the inventory', inState('INVENTORY'));
    await page.waitForTimeout(800);
    await page.screenshot({ path: test.info().outputPath('inventory.png') });
    await tap(page, 'InventoryBackButton');
    await waitFor(page, 'the menu', inState('MENU'));
  });

  await test.step('a photo taken and downloaded', async () => {
    await page.waitForTimeout(1000);
    await tapOnMenu(page, 'TakePictureButton');
    await waitFor(page, 'the photo scene', (s) => s.scene.startsWith('TakePicture') && settled(s), 20_000);
    // The fake back camera's picture is behind the photo.
    await waitFor(page, 'the camera', (s) => s.camera === 'live');
    const file = await takePhoto(page);
    expect(file.suggestedFilename()).toMatch(/\.png$/);
    await tap(page, 'PhotoBackButton');
    await page.waitForTimeout(300);
    if ((await gameState(page)).scene !== 'Main') await tap(page, 'PhotoBackButton');
    await waitFor(page, 'the menu', (s) => s.scene === 'Main' && inState('MENU')(s), 20_000);
  });

  await test.step('the cave for a device the operator allowed', async () => {
    expect((await gameState(page)).device).toMatch(/^WEB-[0-9A-F]{16}$/);
    const record = await enterCave(page, request);
    try {
      // The test page's own buttons show a target to the kit.
      await page.getByRole('button', { name: /Alvo 1/ }).tap();
      await expect(page.getByRole('button', { name: /Alvo 1/ })).toHaveAttribute('aria-pressed', 'true');
      await tap(page, 'CaveBackButton');
      await waitFor(page, 'the menu', inState('MENU'), 20_000);
      await turnPhone(page, false);
    } finally {
      await removeAllowedDevice(request, record);
    }
  });

  await test.step('a reload keeps the registration and the capture', async () => {
    const captured = (await gameState(page)).captured;
    await page.reload();
    await openGame(page);
    const s = await waitFor(page, 'the menu after the reload', inState('MENU'), 30_000);
    expect(s.captured).toEqual(captured);
  });
});
