// A write the game reported is kept: the browser killed the moment the registration's
// "registered" pop-up shows, the next start knows the player. The page stops dead in the frame
// that shows the pop-up (nothing of its own runs after it), so whatever the page had not
// committed to its storage by then is lost, as when a phone's browser is killed.
import { test, expect, chromium } from '@playwright/test';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import config from './playwright.config.mjs';
import { PAULISTA, waitFor, inState, tap, typeInto, uniqueEmail } from './phone.mjs';

const use = config.use;

// The browser's own process for a profile folder (not its helpers, which name a --type).
function browserPid(profile) {
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let line;
    try {
      line = readFileSync(`/proc/${entry}/cmdline`, 'utf8').split('\0');
    } catch {
      continue;
    }
    if (line.includes(`--user-data-dir=${profile}`) && !line.some((arg) => arg.startsWith('--type=')))
      return Number(entry);
  }
  throw new Error('no browser runs with ' + profile);
}

const phone = (profile) => chromium.launchPersistentContext(profile, {
  ...use.launchOptions,
  viewport: use.viewport, deviceScaleFactor: use.deviceScaleFactor, isMobile: true, hasTouch: true,
  locale: use.locale, userAgent: use.userAgent, baseURL: use.baseURL,
  geolocation: PAULISTA, permissions: ['geolocation'],
});

async function open(context) {
  const page = context.pages()[0] || await context.newPage();
  await page.goto('./?teste');
  await page.waitForFunction(() => window.Module && Module.ravokTestState && !document.getElementById('status'),
    null, { timeout: 60_000 });
  return page;
}

// After each frame the page checks its state; in the frame that shows the confirmation it
// asks for the kill and never returns.
function stopAtConfirmation() {
  const confirmed = () =>
    Module.ravokTestState().popups.some((p) => p.title === 'Cadastro efetuado com sucesso!');
  const watched = (original) => function (callback, ...rest) {
    return original.call(this, function (...args) {
      const result = callback.apply(this, args);
      if (!window.ravokStopped && confirmed()) {
        window.ravokStopped = true;
        window.ravokKillNow();
        for (;;) { /* the page is dead from here on */ }
      }
      return result;
    }, ...rest);
  };
  window.requestAnimationFrame = watched(window.requestAnimationFrame);
  window.setTimeout = watched(window.setTimeout);
}

test('a registration is kept when the browser is killed as it is confirmed', async () => {
  const profile = mkdtempSync(path.join(tmpdir(), 'ravok-kill-'));
  try {
    const first = await phone(profile);
    const page = await open(first);
    await waitFor(page, 'the registration form', inState('REGISTER'), 30_000);
    await page.waitForTimeout(500);
    await typeInto(page, 'NameInputField', 'Rita Morta');
    await typeInto(page, 'EmailInputField', uniqueEmail('rita.kill'));
    let killed;
    const dead = new Promise((resolve) => { killed = resolve; });
    await first.exposeBinding('ravokKillNow', () => {
      process.kill(browserPid(profile), 'SIGKILL');
      killed();
    });
    await page.evaluate(stopAtConfirmation);
    await tap(page, 'RegisterButton');
    await dead;
    await first.close().catch(() => {});

    const again = await phone(profile);
    const restarted = await open(again);
    const s = await waitFor(restarted, 'the start after the kill',
      (t) => ['REGISTER', 'CHARACTER', 'MENU'].includes(t.state) && !t.transition, 30_000);
    // The hero choice, or the menu when the hero choice had already stored its default hero.
    expect(s.state).not.toBe('REGISTER');
    await again.close();
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});
