// What the browser tests share: the places of the demo event, the game's state as the page
// exposes it behind ?teste, and the player's hands: taps on the game's controls and villains,
// typing into its fields, the emulated GPS, the operator's allow-list.
import { expect } from '@playwright/test';
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

// Shopping Paulista of the demo data (no event code, 500 m), and a street 1.2 km west of it.
export const PAULISTA = { latitude: -23.5614, longitude: -46.6559, accuracy: 5 };
export const WEST_OF_PAULISTA = { latitude: -23.5614, longitude: -46.668, accuracy: 5 };

// The tests' event server's accounts (its env file, as the C++ integration suites read it).
export function serverEnv() {
  const file = process.env.RAVOK_EVENTSERVER_ENV;
  if (!file) throw new Error('RAVOK_EVENTSERVER_ENV is not set: run tests/web/run.sh');
  const env = {};
  for (const line of readFileSync(file, 'utf8').split('\n')) {
    const m = line.match(/^(\w+)="(.*)"$/);
    if (m) env[m[1]] = m[2];
  }
  return env;
}

// Opens the game with its test state and waits for its first frame.
export async function openGame(page) {
  await page.goto('./?teste');
  await page.waitForFunction(() => window.Module && Module.ravokTestState && !document.getElementById('status'),
    null, { timeout: 60_000 });
}

export async function gameState(page) {
  return page.evaluate(() => Module.ravokTestState());
}

// Waits until the state satisfies the check; the failure names what was awaited and shows the
// last state seen.
export async function waitFor(page, what, check, timeout = 20_000) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await gameState(page);
    if (check(last)) return last;
    if (Date.now() > end) {
      const { controls, settings, ...rest } = last;
      throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(rest)}` +
        ` controls ${Object.keys(controls || {}).join(',')}`);
    }
    await page.waitForTimeout(100);
  }
}

// The state is settled: no state change under way.
export const settled = (s) => !s.transition;
export const inState = (name) => (s) => s.state === name && !s.transition;

// A screen point of the game (pixels from the bottom-left) as a point of the page.
export function pagePoint(s, [x, y]) {
  const [left, top, width, height] = s.picture;
  const [w, h] = s.screenSize;
  return { x: left + (x / w) * width, y: top + ((h - y) / h) * height };
}

// A finger on the named control, where it shows, once nothing else lies on top of it.
export async function tap(page, name, timeout = 20_000) {
  const s = await waitFor(page, `control ${name} to be tappable`, (s) => s.controls[name]?.reaches, timeout);
  const at = pagePoint(s, s.controls[name].at);
  await page.touchscreen.tap(at.x, at.y);
}

// Taps a button of the menu as a player does: the event's banner comes over the menu now and
// then (after five seconds, then every minute), and the player closes it first.
export async function tapOnMenu(page, name, timeout = 20_000) {
  const end = Date.now() + timeout;
  for (;;) {
    const s = await gameState(page);
    if (s.state === 'BANNER' && !s.transition) {
      await tap(page, 'BannerBackButton');
      await waitFor(page, 'the menu after the banner', (t) => t.state === 'MENU' && !t.transition);
      await page.waitForTimeout(600);
      continue;
    }
    if (s.state === 'MENU' && !s.transition && s.controls[name]) {
      await tap(page, name, 3000);
      return;
    }
    if (Date.now() > end) throw new Error(`timed out waiting for menu button ${name}; state ${s.state}`);
    await page.waitForTimeout(100);
  }
}

// Types into a field as a player: a tap on it (the phone's keyboard comes up), the text typed,
// Enter to finish.
export async function typeInto(page, field, text) {
  await tap(page, field);
  await waitFor(page, `the keyboard for ${field}`, (s) => s.keyboard);
  await page.keyboard.type(text, { delay: 20 });
  await page.keyboard.press('Enter');
  await waitFor(page, `the keyboard to go after ${field}`, (s) => !s.keyboard);
}

// The operator puts the device on the event's allow-list, as wp-admin does.
export async function allowDevice(request, deviceId) {
  const env = serverEnv();
  const auth = 'Basic ' + Buffer.from(`${env.RAVOK_OPERATOR_USER}:${env.RAVOK_OPERATOR_PASSWORD}`).toString('base64');
  const answer = await request.post(`${env.RAVOK_SERVER_URL}/alloweddevicesravok`, {
    headers: { Authorization: auth },
    form: { title: deviceId, alloweddevices_ravok_id: deviceId, status: 'publish' },
  });
  expect(answer.status()).toBe(201);
  return (await answer.json()).id;
}

export async function removeAllowedDevice(request, id) {
  const env = serverEnv();
  const auth = 'Basic ' + Buffer.from(`${env.RAVOK_OPERATOR_USER}:${env.RAVOK_OPERATOR_PASSWORD}`).toString('base64');
  await request.delete(`${env.RAVOK_SERVER_URL}/alloweddevicesravok/${id}?force=true`, { headers: { Authorization: auth } });
}

// The pop-ups shown so far with that title.
export const popupTitled = (title) => (s) => s.popups.some((p) => p.title === title);

// The player walks up to the first villain on the hunt map (the emulated GPS follows) until it
// is a few metres away and its icon well inside the screen; its point on the page.
export async function walkToVillain(page, context, from) {
  let at = { ...from };
  for (let attempt = 0; attempt < 8; attempt++) {
    const s = await gameState(page);
    const icon = s.villainIcons[0];
    const [w, h] = s.screenSize;
    const [x, y] = icon.at;
    const [east, north] = icon.metres;
    if (Math.hypot(east, north) < 8 && x > w * 0.2 && x < w * 0.8 && y > h * 0.3 && y < h * 0.7)
      return { point: pagePoint(s, icon.at), at };
    const metresPerDegree = 111_320;
    at = {
      latitude: at.latitude + (0.9 * north) / metresPerDegree,
      longitude: at.longitude + (0.9 * east) / (metresPerDegree * Math.cos((at.latitude * Math.PI) / 180)),
      accuracy: 5,
    };
    await context.setGeolocation(at);
    await page.waitForTimeout(1500);
  }
  throw new Error('the villain stays off the middle of the map');
}

// How far the page's clock (performance.now) is ahead of this process's: the round trip
// that took least, halved.
async function pageClockOffset(page) {
  let best = null;
  for (let i = 0; i < 5; i++) {
    const sent = performance.now();
    const there = await page.evaluate(() => performance.now());
    const back = performance.now();
    if (!best || back - sent < best.trip) best = { trip: back - sent, offset: there - (sent + back) / 2 };
  }
  return best.offset;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The player in the 3D arena until the match is over. The target slides across the line of
// fire and a shot takes a while to land, so, as one learns to play it, the player watches the
// target's rhythm and how long a shot takes, and presses "Atacar" for the shot to land as the
// target crosses the line. The first press, before any of that is known, is a sighting shot.
// Returns the last state seen, with the match's shots and hits.
export async function playArenaMatch(page) {
  const offset = await pageClockOffset(page);
  const look = async () => {
    const { s, at } = await page.evaluate(() => ({ s: Module.ravokTestState(), at: performance.now() }));
    return { s, t: at - offset };
  };
  let seen = await look();
  const button = pagePoint(seen.s, seen.s.controls.ShotButton.at);
  const line = seen.s.arenaAim[0];
  const end = performance.now() + 120_000;
  let previous = null;
  let shots = seen.s.shots;
  let crossings = [];  // when the target crossed the line since it last slid off again
  const halfSwings = [];  // between two crossings
  const flights = [];  // from a press to its shot's landing
  let pressedAt = null;  // the press whose shot has not landed yet
  let readyAt = 0;  // the hand holds its next projectile by then
  let struckAt = null;  // where a struck target stands still until it slides again
  while (seen.s.state === 'CAPTURE' && seen.s.arenaTargets.length && performance.now() < end) {
    const x = seen.s.arenaTargets[0][0];
    if (seen.s.shots[0] > shots[0]) {
      if (pressedAt !== null && previous) flights.push((previous.t + seen.t) / 2 - pressedAt);
      pressedAt = null;
      readyAt = seen.t + 600;
      if (seen.s.shots[1] > shots[1]) {
        // A struck target shrinks where it is, then slides again from its end.
        struckAt = x;
        crossings = [];
        readyAt = seen.t + 900;
      }
      shots = seen.s.shots;
    }
    if (struckAt !== null && Math.abs(x - struckAt) < 0.5) {
      previous = null;
    } else {
      struckAt = null;
      if (previous && (previous.x - line) * (x - line) < 0) {
        const crossed = previous.t + ((line - previous.x) / (x - previous.x)) * (seen.t - previous.t);
        if (crossings.length) halfSwings.push(crossed - crossings.at(-1));
        crossings.push(crossed);
      }
      previous = { t: seen.t, x };
    }
    const now = performance.now();
    // A press the hand was not ready for throws nothing.
    if (pressedAt !== null && now - pressedAt > 2500) pressedAt = null;
    if (pressedAt === null && now >= readyAt && seen.s.controls.ShotButton) {
      let pressAt = now;
      if (flights.length && halfSwings.length && crossings.length) {
        const flight = median(flights);
        const half = median(halfSwings);
        pressAt = crossings.at(-1) - flight;
        while (pressAt < now + 20) pressAt += half;
      }
      // Close enough to wait for the moment here rather than look again.
      if (pressAt - now < 120) {
        await page.waitForTimeout(Math.max(0, pressAt - performance.now()));
        pressedAt = performance.now();
        await page.touchscreen.tap(button.x, button.y);
      }
    }
    seen = await look();
  }
  return seen.s;
}

// The phone's own emulation, kept with the page: Chromium ends what a session emulates when
// the session goes.
const sensors = new WeakMap();
async function phoneSession(page) {
  if (!sensors.has(page)) sensors.set(page, await page.context().newCDPSession(page));
  return sensors.get(page);
}

// The phone turned on its side, or back upright: the screen's size and orientation change as
// a phone's do (the page may be in full screen, which a window's resize would refuse).
export async function turnPhone(page, landscape) {
  await (await phoneSession(page)).send('Emulation.setDeviceMetricsOverride', {
    width: landscape ? 851 : 393,
    height: landscape ? 393 : 851,
    deviceScaleFactor: 2.75,
    mobile: true,
    screenOrientation: landscape ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 },
  });
}

// The phone held at an orientation, as its motion sensors report it (degrees: alpha about
// the vertical, counter-clockwise from north; beta the tilt of its top up from lying flat;
// gamma the roll to the right).
export async function holdPhone(page, { alpha, beta, gamma = 0 }) {
  await (await phoneSession(page)).send('DeviceOrientation.setDeviceOrientationOverride', { alpha, beta, gamma });
}

// A finger dragged across the page from one point to another in steps.
export async function drag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const point = (f) => [{ x: from.x + (to.x - from.x) * f, y: from.y + (to.y - from.y) * f, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
  for (let i = 1; i <= steps; i++) {
    await page.waitForTimeout(16);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(i / steps) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// A first start up to the menu: the form filled in, the first hero taken, the event's banner
// closed.
export async function registerToMenu(page, name, email) {
  await waitFor(page, 'the registration form', inState('REGISTER'), 30_000);
  await page.waitForTimeout(500);
  await typeInto(page, 'NameInputField', name);
  await typeInto(page, 'EmailInputField', email);
  await typeInto(page, 'PhoneInputField', '11 98888-0000');
  await typeInto(page, 'ShoppingInputField', 'Shopping Paulista');
  await tap(page, 'RegisterButton');
  await waitFor(page, 'the hero choice', inState('CHARACTER'));
  await page.waitForTimeout(800);
  await tap(page, 'SelectCharacterButton');
  await waitFor(page, 'the menu', inState('MENU'));
}

// Closes the event's banner when it comes up over the menu within a while (it comes once the
// destinations are in).
export async function closeBanner(page, within = 20_000) {
  try {
    await waitFor(page, 'the banner', inState('BANNER'), within);
  } catch {
    return;
  }
  await page.waitForTimeout(500);
  await tap(page, 'BannerBackButton');
  await waitFor(page, 'the menu', inState('MENU'));
}

export const uniqueEmail = (who) => `${who}.${Date.now()}@exemplo.com.br`;

// A new player on a fresh phone, registered and on the menu, the event's banner closed and the
// menu's half-second lock on screen changes passed.
export async function startAsNewPlayer(page, who) {
  await openGame(page);
  await registerToMenu(page, who, uniqueEmail(who.split(' ')[0].toLowerCase()));
  await closeBanner(page);
  await page.waitForTimeout(1000);
}

// In the photo scene: the AR offer closed when it comes, a character of the selector placed,
// the gestures' hint closed; then the shutter, whose picture the browser downloads.
export async function takePhoto(page) {
  await page.waitForTimeout(1500);
  if ((await gameState(page)).controls.ARCoreCloseButton) await tap(page, 'ARCoreCloseButton');
  const s = await waitFor(page, 'a character to place', (s) => Object.keys(s.controls).some((n) => n.startsWith('Character_')));
  await tap(page, Object.keys(s.controls).find((n) => n.startsWith('Character_')));
  await page.waitForTimeout(500);
  if ((await gameState(page)).controls.PinchDragCloseButton) await tap(page, 'PinchDragCloseButton');
  const download = page.waitForEvent('download');
  await tap(page, 'PhotoButton');
  return download;
}

// A player whose phone gives no camera picture (its state as the page shows it: "refused",
// "missing") takes a photo: the AR view goes on over the built-in picture and the photo still
// downloads.
export async function photoWithoutCamera(page, who, camera) {
  await startAsNewPlayer(page, who);
  await tap(page, 'TakePictureButton');
  await waitFor(page, 'the photo scene', (s) => s.scene.startsWith('TakePicture') && !s.transition, 20_000);
  await waitFor(page, `the camera ${camera}`, (s) => s.camera === camera);
  const download = await takePhoto(page);
  expect(download.suggestedFilename()).toMatch(/\.png$/);
  expect((await gameState(page)).scene).toMatch(/^TakePicture/);
}

// From the menu into the cave of a device the operator allowed, the phone turned on its side
// as the cave asks: the operator puts the device on the allow-list, which the menu checks each
// time it is entered. Returns the allow-list record, for removeAllowedDevice.
export async function enterCave(page, request) {
  const record = await allowDevice(request, (await gameState(page)).device);
  await tapOnMenu(page, 'InventoryButton');
  await waitFor(page, 'the inventory', inState('INVENTORY'));
  await page.waitForTimeout(800);
  await tap(page, 'InventoryBackButton');
  await waitFor(page, 'the menu', inState('MENU'));
  await page.waitForTimeout(1500);
  await tapOnMenu(page, 'CaveButton');
  await waitFor(page, 'the cave', (s) => s.scene === 'Cave' && settled(s), 30_000);
  // The emulated phone is upright: the page asks to turn it; turned, the cave shows.
  await waitFor(page, 'the turn overlay', (s) => s.turnOverlay);
  await turnPhone(page, true);
  await waitFor(page, 'the cave in landscape', (s) => !s.turnOverlay && s.screenSize[0] > s.screenSize[1]);
  return record;
}

// A video of the tracker's generated test set (build/debug/testset, made at build time) for
// Chromium's fake camera, which plays it over and over.
export function testVideo(name) {
  const folder = process.env.RAVOK_TESTSET || new URL('../../build/debug/testset', import.meta.url).pathname;
  return `${folder}/${name}`;
}

// The browser's own launch with other media flags in place of the fake camera's: they decide
// how it answers the game's camera request.
export function launchWithMedia(launchOptions, media) {
  return { ...launchOptions, args: [...launchOptions.args.filter((a) => !a.includes('-for-media-stream')), ...media] };
}

// The page as the player sees it, as rows of RGB pixels: a screenshot's PNG decoded (8-bit
// RGB or RGBA, not interlaced, as Chromium writes them).
export async function seenPixels(page) {
  const png = await page.screenshot();
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = [];
  let previous = new Uint8Array(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = new Uint8Array(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const corner = i >= channels ? previous[i - channels] : 0;
      const p = left + up - corner;
      const paeth = Math.abs(p - left) <= Math.abs(p - up) && Math.abs(p - left) <= Math.abs(p - corner)
        ? left : Math.abs(p - up) <= Math.abs(p - corner) ? up : corner;
      const add = [0, left, up, (left + up) >> 1, paeth][filter];
      line[i] = (line[i] + add) & 255;
    }
    rows.push(line);
    previous = line;
  }
  // The mean colour of the rows between two shares of the page's height.
  const band = (from, to) => {
    const sum = [0, 0, 0];
    let count = 0;
    for (let y = Math.floor(from * height); y < Math.floor(to * height); y++)
      for (let x = 0; x < width; x += 4) {
        for (let c = 0; c < 3; c++) sum[c] += rows[y][x * channels + c];
        count++;
      }
    return sum.map((v) => v / count);
  };
  return { width, height, band };
}
