// "Entrar com Facebook" in the browser: the page loads Facebook's SDK for the operator's app
// (server.json) and the game logs in through it. A stand-in SDK (facebook-sdk.js) answers as
// each case scripts it; nothing ever reaches Facebook.
import { test, expect } from '@playwright/test';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';
import { PAULISTA, openGame, gameState, waitFor, inState, tap } from './phone.mjs';

const STAND_IN = fileURLToPath(new URL('./facebook-sdk.js', import.meta.url));
const APP_ID = '1234567890';
const FACEBOOK = /^https:\/\/([a-z0-9-]+\.)*facebook\.(net|com)\//;
// The page's security policy as the event server sends it when its configuration names an
// app (eventserver/php/game-policy.php): it lets Facebook's SDK and login in.
const facebookPolicy = () => execFileSync('php', ['-r', 'require $argv[1]; echo ravok_game_policy($argv[2], true);',
  fileURLToPath(new URL('../../eventserver/php/game-policy.php', import.meta.url)),
  fileURLToPath(new URL('../../build/web/site', import.meta.url))], { encoding: 'utf8' });

test.use({ geolocation: PAULISTA, permissions: ['geolocation'] });

// The operator's configuration names the app (or none), the SDK is the stand-in, and every
// other request to Facebook is noted and refused.
async function openWithFacebook(page, context, { appId = APP_ID, script = {} } = {}) {
  const reached = [];
  await context.route(FACEBOOK, (route) => {
    if (route.request().url().startsWith('https://connect.facebook.net/pt_BR/sdk.js'))
      return route.fulfill({ path: STAND_IN, contentType: 'text/javascript' });
    reached.push(route.request().url());
    return route.abort();
  });
  await context.route((url) => url.pathname === '/jogo/server.json', async (route) => {
    const answer = await route.fetch();
    const config = await answer.json();
    if (appId) config.facebook_app_id = appId;
    await route.fulfill({ response: answer, json: config });
  });
  if (appId) {
    const policy = facebookPolicy();
    await context.route((url) => url.pathname === '/jogo/', async (route) => {
      const answer = await route.fetch();
      await route.fulfill({ response: answer, headers: { ...answer.headers(), 'content-security-policy': policy } });
    });
  }
  await context.addInitScript((scripted) => { window.ravokFacebookScript = scripted; }, script);
  await openGame(page);
  await waitFor(page, 'the registration form', inState('REGISTER'), 30_000);
  await page.waitForTimeout(500);
  return reached;
}

const calls = (page) => page.evaluate(() => window.ravokFacebookCalls || null);
const PROFILE = { first_name: 'Lia', last_name: 'Souza', email: 'lia.souza@exemplo.com.br' };

test('a login with the e-mail registers the player', async ({ page, context }) => {
  const reached = await openWithFacebook(page, context, { script: { login: 'ok', profile: PROFILE } });
  await tap(page, 'FacebookButton');
  const s = await waitFor(page, 'the hero choice', inState('CHARACTER'));
  expect(s.popups.map((p) => p.title)).toContain('Cadastro efetuado com sucesso!');
  expect(s.settings).toMatchObject({
    UserName: 'Lia Souza', UserEmail: 'lia.souza@exemplo.com.br', UserPhone: '', ShoppingCenter: '',
  });
  // Stored as waiting, and sent on to the event server once the destination is near.
  expect(['Wait', 'Ok']).toContain(s.settings.AlreadyMadeRegister);
  const made = await calls(page);
  expect(made[0]).toEqual(['init', expect.objectContaining({ appId: APP_ID })]);
  expect(made).toContainEqual(['logPageView']);
  expect(made).toContainEqual(['login', expect.objectContaining({ scope: 'public_profile,email' })]);
  expect(made).toContainEqual(['api', '/me?fields=first_name,last_name,email', 'get', {}]);
  expect(reached).toEqual([]);
});

test('a cancelled login leaves the form as it was', async ({ page, context }) => {
  await openWithFacebook(page, context, { script: { login: 'cancel', profile: PROFILE } });
  await tap(page, 'FacebookButton');
  await page.waitForFunction(() => (window.ravokFacebookCalls || []).some((c) => c[0] === 'login'));
  await page.waitForTimeout(1500);
  const s = await gameState(page);
  expect(s.state).toBe('REGISTER');
  expect(s.popups).toEqual([]);
  expect((await calls(page)).filter((c) => c[0] === 'api')).toEqual([]);
});

test('a refused e-mail asks for the form with the name filled in', async ({ page, context }) => {
  const { email, ...withoutEmail } = PROFILE;
  await openWithFacebook(page, context, { script: { login: 'ok', granted: 'public_profile', profile: withoutEmail } });
  await tap(page, 'FacebookButton');
  const s = await waitFor(page, 'the missing e-mail message',
    (t) => t.popups.some((p) => p.body === 'Erro ao efetuar o cadastro pelo Facebook, e-mail ausente.'));
  expect(s.state).toBe('REGISTER');
  expect(s.fields.NameInputField).toBe('Lia Souza');
  expect(s.settings.AlreadyMadeRegister).toBeUndefined();
});

test('an SDK that fails to initialise leaves the button and logs nobody in', async ({ page, context }) => {
  await openWithFacebook(page, context, { script: { init: 'fail', login: 'ok', profile: PROFILE } });
  await tap(page, 'FacebookButton');
  await page.waitForTimeout(1500);
  const s = await gameState(page);
  expect(s.state).toBe('REGISTER');
  expect(s.controls.FacebookButton).toBeTruthy();
  expect(s.popups).toEqual([]);
  expect((await calls(page)).map((c) => c[0])).toEqual(['init']);
});

test('without an app id there is no Facebook button and no SDK', async ({ page, context }) => {
  const sdk = [];
  page.on('request', (request) => { if (FACEBOOK.test(request.url())) sdk.push(request.url()); });
  await openWithFacebook(page, context, { appId: '' });
  const s = await gameState(page);
  expect(s.controls.FacebookButton).toBeUndefined();
  expect(s.controls.RegisterButton).toBeTruthy();
  expect(sdk).toEqual([]);
});
