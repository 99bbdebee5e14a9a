// The game as a web app: installable, kept by its service worker so that after one visit it
// starts and plays with no network, and a new build taken over from the next start.
import { test, expect } from '@playwright/test';
import {
  PAULISTA, openGame, gameState, waitFor, inState, tap, tapOnMenu, registerToMenu, closeBanner,
  uniqueEmail,
} from './phone.mjs';
import { startSiteProxy } from './site-proxy.mjs';

test.use({ geolocation: PAULISTA, permissions: ['geolocation'] });

// Asks the page until its answer is true.
async function until(page, what, check, argument, timeout = 60_000) {
  const end = Date.now() + timeout;
  while (!(await page.evaluate(check, argument))) {
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await page.waitForTimeout(250);
  }
}

// The page is controlled by the worker of its build, which has kept that build's files.
async function keptByWorker(page) {
  await until(page, 'the worker to keep the build', async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !!(registration && registration.active && navigator.serviceWorker.controller &&
      (await caches.keys()).includes('ravok-' + window.ravokBuild));
  });
}

test('the loading screen speaks Portuguese and fills its bar from the first paint', async ({ page }) => {
  // Every text the loading screen shows, from the first one on.
  await page.addInitScript(() => {
    window.ravokLoadingTexts = [];
    document.addEventListener('DOMContentLoaded', () => {
      const text = document.getElementById('status-text');
      window.ravokLoadingTexts.push(text.textContent);
      new MutationObserver(() => window.ravokLoadingTexts.push(text.textContent))
        .observe(text, { childList: true, characterData: true, subtree: true });
    });
  });
  // The game's code comes slowly, as on a mobile network.
  await page.route(/\/ravok\.[0-9a-f]{12}\.wasm$/, async (route) => {
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await route.continue();
  });
  await page.goto('./');
  const status = page.locator('#status');
  await expect(status).toContainText('RAVOK');
  await expect(status).toHaveAttribute('role', 'progressbar');
  await expect.poll(async () => Number(await status.getAttribute('aria-valuenow'))).toBeGreaterThan(0);
  await page.waitForFunction(() => !document.getElementById('status'), null, { timeout: 60_000 });
  const texts = await page.evaluate(() => window.ravokLoadingTexts);
  expect(texts[0]).toBe('Carregando…');
  for (const text of texts) expect(text).toMatch(/^(Carregando…|Baixando o jogo… \d{1,2}%|Preparando o jogo…)$/);
  expect(texts.some((text) => text.startsWith('Baixando o jogo…'))).toBe(true);
});

test('the manifest is valid and the page is controlled by the worker', async ({ page, context }) => {
  await openGame(page);
  const cdp = await context.newCDPSession(page);
  const { errors, data } = await cdp.send('Page.getAppManifest');
  expect(errors).toEqual([]);
  const manifest = JSON.parse(data);
  expect(manifest).toMatchObject({ short_name: 'Ravok', display: 'fullscreen', orientation: 'portrait', lang: 'pt-BR' });
  const sizes = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose}`);
  expect(sizes).toEqual(expect.arrayContaining(['192x192 any', '512x512 any', '512x512 maskable']));
  for (const icon of manifest.icons) {
    expect(icon.src).toMatch(/\.[0-9a-f]{12}\.png$/);
    const answer = await page.request.get(new URL(icon.src, page.url()).href);
    expect(answer.headers()['content-type']).toBe('image/png');
  }
  await keptByWorker(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  expect(installabilityErrors).toEqual([]);
  // The worker keeps the game's files and never the event server's answers.
  const kept = await page.evaluate(async () => {
    const cache = await caches.open('ravok-' + window.ravokBuild);
    return (await cache.keys()).map((request) => new URL(request.url).pathname);
  });
  expect(kept).toEqual(expect.arrayContaining(['/jogo/']));
  expect(kept.some((path) => /^\/jogo\/ravok\.[0-9a-f]{12}\.wasm$/.test(path))).toBe(true);
  expect(kept.some((path) => /^\/jogo\/sprites-2x\.[0-9a-f]{12}\.data$/.test(path))).toBe(true);
  expect(kept.filter((path) => path.includes('wp-json'))).toEqual([]);
});

test('after one visit the game starts and plays off-line', async ({ page, context }) => {
  await openGame(page);
  await registerToMenu(page, 'Ana Sem Rede', uniqueEmail('ana.offline'));
  await closeBanner(page);
  await keptByWorker(page);

  await context.setOffline(true);
  await page.reload();
  await page.waitForFunction(() => window.Module && Module.ravokTestState && !document.getElementById('status'),
    null, { timeout: 60_000 });
  await waitFor(page, 'the menu off-line', (s) => ['MENU', 'BANNER'].includes(s.state) && !s.transition, 30_000);
  await tapOnMenu(page, 'HuntButton', 30_000);
  const hunt = await waitFor(page, 'a villain on the hunt map', (s) => s.scene === 'Hunt' && s.villainIcons.length > 0, 60_000);
  expect(hunt.state).toBe('HUNT');
});

test('a new build is taken on the next start', async ({ page }) => {
  // The game through a server of the test's own, which is handed a new build halfway.
  const server = await startSiteProxy(process.env.RAVOK_WEB_URL);
  try {
    await page.goto(server.url + '?teste');
    await page.waitForFunction(() => window.Module && Module.ravokTestState, null, { timeout: 60_000 });
    await keptByWorker(page);
    const first = await page.evaluate(() => window.ravokBuild);
    const next = 'feedbeeffeedbeef';
    server.rebuild(first, next);

    // The next start still plays the build it was kept with; the new one comes meanwhile.
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.ravokTestState, null, { timeout: 60_000 });
    expect(await page.evaluate(() => window.ravokBuild)).toBe(first);
    await until(page, 'the new build to be kept', async (build) => {
      const registration = await navigator.serviceWorker.getRegistration();
      return (await caches.keys()).includes('ravok-' + build) && !registration.installing && !registration.waiting;
    }, next);

    // The start after it is the new build's, page and files.
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.ravokTestState && !document.getElementById('status'),
      null, { timeout: 60_000 });
    expect(await page.evaluate(() => window.ravokBuild)).toBe(next);
    await waitFor(page, 'the registration form of the new build', inState('REGISTER'), 30_000);
  } finally {
    await server.close();
  }
});
