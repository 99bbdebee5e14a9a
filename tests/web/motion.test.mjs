// The phone's motion sensors: the way the phone is held turns the game's view, and in the AR
// arena the player aims by turning the phone.
import { test, expect } from '@playwright/test';
import {
  PAULISTA, openGame, gameState, waitFor, settled, tap, registerToMenu, closeBanner, uniqueEmail,
  walkToVillain, holdPhone,
} from './phone.mjs';

// Chromium reports the motion sensors' readings only to a page allowed them.
test.use({
  geolocation: PAULISTA,
  permissions: ['geolocation', 'camera', 'accelerometer', 'gyroscope', 'magnetometer'],
});

// Where the back camera looks in the game's world (x east, y up, z north), from the attitude
// the page shows [w, x, y, z].
function looking([w, x, y, z]) {
  return [2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y)];
}

const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) < 0.05);

// Where the back camera of a phone held upright at these degrees looks (alpha counter-clockwise
// from north, beta the tilt of its top up from lying flat).
function heading({ alpha, beta }) {
  const a = (alpha * Math.PI) / 180;
  const b = (beta * Math.PI) / 180;
  return [-Math.sin(a) * Math.sin(b), -Math.cos(b), Math.cos(a) * Math.sin(b)];
}

// The game as it shows a phone held that way: the sensors' reading has come in and the game has
// stepped since, which turns its camera. Under load a reading and the step that follows it lie
// far apart, and a state read in between shows the camera where the last reading had left it.
async function viewHeld(page, held) {
  await holdPhone(page, held);
  await waitFor(page, `the phone held at alpha ${held.alpha}, beta ${held.beta}`,
    (s) => near(looking(s.attitude), heading(held)), 10_000);
  const steps = await page.evaluate(() => Module.ravokSteps || 0);
  await page.waitForFunction((n) => (Module.ravokSteps || 0) > n, steps);
  return gameState(page);
}

test('the way the phone is held is where the game looks', async ({ page }) => {
  await openGame(page);
  const cases = [
    { held: 'upright, facing north', alpha: 0, beta: 90, looks: [0, 0, 1] },
    { held: 'upright, turned to face east', alpha: 270, beta: 90, looks: [1, 0, 0] },
    { held: 'upright, turned to face west', alpha: 90, beta: 90, looks: [-1, 0, 0] },
    { held: 'facing north, its top tilted back 30 degrees', alpha: 0, beta: 120, looks: [0, 0.5, 0.866] },
    { held: 'lying flat, screen up', alpha: 0, beta: 0, looks: [0, -1, 0] },
  ];
  for (const c of cases) {
    await holdPhone(page, c);
    await waitFor(page, `the view of a phone held ${c.held}`, (s) => near(looking(s.attitude), c.looks), 5_000);
  }
});

test('in the AR arena the player aims by turning the phone', async ({ page, context }) => {
  test.setTimeout(300_000);
  await holdPhone(page, { alpha: 0, beta: 90 });
  await openGame(page);
  await registerToMenu(page, 'Rui Giro', uniqueEmail('rui.giro'));
  await closeBanner(page);
  await page.waitForTimeout(1000);
  await tap(page, 'HuntButton');
  await waitFor(page, 'a villain on the map', (s) => s.scene === 'Hunt' && settled(s) && s.villainIcons.length > 0, 60_000);
  await page.waitForTimeout(3000);
  const { point } = await walkToVillain(page, context, PAULISTA);
  await page.touchscreen.tap(point.x, point.y);
  await waitFor(page, 'the 3D arena', (s) => s.scene === 'Capture' && settled(s), 20_000);
  await page.waitForTimeout(1000);
  await tap(page, 'RAButton');
  await tap(page, 'SafetyAgreeButton');
  await waitFor(page, 'the AR arena', (s) => s.scene === 'CaptureAR' && settled(s), 20_000);
  // The targets take turns on the villain: a turn is measured on one target that stays on show.
  const ahead = { alpha: 0, beta: 90 };
  const shift = async (held) => {
    for (;;) {
      const before = await viewHeld(page, ahead);
      if (before.arenaTargets.length !== 1) {
        await page.waitForTimeout(100);
        continue;
      }
      const after = await viewHeld(page, held);
      const [x0, y0, name] = before.arenaTargets[0];
      const seen = after.arenaTargets.find((t) => t[2] === name);
      if (seen) return [seen[0] - x0, seen[1] - y0];
    }
  };
  // The screen is 786 pixels wide: the targets stand a few metres ahead, so ten degrees moves
  // them by far more than a hundred pixels.
  const [rightX, rightY] = await shift({ alpha: 350, beta: 90 });
  expect(rightX, 'the target moves left as the phone turns right').toBeLessThan(-100);
  expect(Math.abs(rightY)).toBeLessThan(20);
  const [upX, upY] = await shift({ alpha: 0, beta: 100 });
  expect(upY, 'the target moves down as the phone tilts up').toBeLessThan(-100);
  expect(Math.abs(upX)).toBeLessThan(20);
});
