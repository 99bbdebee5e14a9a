// The game as a production install serves it (eventserver/production.sh --local): over https
// with the install's own certificate, under its nginx and its page's security policy. A first
// start at Shopping Paulista registers the player, who reaches the hunt and finds a villain;
// the page breaks no rule of its policy on the way. tests/eventserver/production-test.sh
// runs it against its install (RAVOK_TLS_SPKI names the certificate's key).
import { test, expect, request as requests } from '@playwright/test';
import config from './playwright.config.mjs';
import {
  PAULISTA, openGame, registerToMenu, closeBanner, tapOnMenu, waitFor, popupTitled, serverEnv, uniqueEmail,
} from './phone.mjs';

const spki = process.env.RAVOK_TLS_SPKI;
test.skip(!spki, 'needs a production install: tests/eventserver/production-test.sh');

// Chromium trusts the install's self-signed certificate by its key, so the page is a secure
// origin as it is for a phone with a real certificate.
const launch = config.use.launchOptions;
test.use({
  geolocation: PAULISTA,
  permissions: ['geolocation', 'camera'],
  launchOptions: { ...launch, args: [...launch.args, `--ignore-certificate-errors-spki-list=${spki}`] },
});

test('over https a first start registers the player and reaches the hunt', async ({ page }) => {
  test.setTimeout(300_000);
  await page.addInitScript(() => {
    window.ravokPolicyViolations = [];
    document.addEventListener('securitypolicyviolation', (e) =>
      window.ravokPolicyViolations.push(`${e.effectiveDirective} ${e.blockedURI}`));
  });
  const email = uniqueEmail('producao');
  await openGame(page);
  expect(await page.evaluate(() => window.isSecureContext)).toBe(true);

  await test.step('registration by the form', async () => {
    await registerToMenu(page, 'Bia Souza', email);
    const env = serverEnv();
    const operator = await requests.newContext({
      ignoreHTTPSErrors: true,
      extraHTTPHeaders: {
        Authorization: 'Basic ' + Buffer.from(`${env.RAVOK_OPERATOR_USER}:${env.RAVOK_OPERATOR_PASSWORD}`).toString('base64'),
      },
    });
    // The newest players come first.
    const players = await (await operator.get(`${env.RAVOK_SERVER_URL}/clientesravok?per_page=100`)).json();
    expect(players.filter((p) => p.clientes_ravok_email === email)).toHaveLength(1);
    await operator.dispose();
  });

  await test.step('the hunt at Shopping Paulista', async () => {
    await closeBanner(page);
    await page.waitForTimeout(1000);
    await tapOnMenu(page, 'HuntButton');
    await waitFor(page, 'the hunt', (s) => s.state === 'HUNT' && s.scene === 'Hunt' && !s.transition, 30_000);
    await waitFor(page, 'a villain on the map', (s) => s.villainIcons.length > 0 &&
      popupTitled('Você encontrou um vilão!')(s), 30_000);
  });

  expect(await page.evaluate(() => window.ravokPolicyViolations)).toEqual([]);
});
