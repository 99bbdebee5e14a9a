// The browser's transport against a hostile event server (a server of the tests' own, on a port
// chosen at run time, serving the game's page as its own origin): it keeps the desktop's
// limits. A compressed answer is counted as it
// expands, a trickle ends at the deadline, a large answer at the cap, a write follows no
// redirect and a read only those to its own server; the collections are read page by page.
import { test, expect } from '@playwright/test';
import {
  PAULISTA, gameState, waitFor, inState, registerToMenu, uniqueEmail, tapOnMenu, tap,
  typeInto, popupTitled,
} from './phone.mjs';
import { API, DESTINATIONS, startServer, json, paged, gzipBomb, openGameOn } from './hostile-server.mjs';

test.use({ geolocation: PAULISTA, permissions: ['geolocation'] });

const servers = [];
async function server(routes) {
  const started = await startServer(routes);
  servers.push(started);
  return started;
}
test.afterEach(async () => {
  while (servers.length) await servers.pop().close();
});

// The first finished request whose address holds the text.
const finished = (s, method, part) => s.requests.find((r) => r.method === method && r.url.includes(part));
const requestEnded = (method, part) => (s) => finished(s, method, part);

test('a compressed answer of a gibibyte ends at the cap and the page lives on', async ({ page }) => {
  const bomb = await gzipBomb();
  const hostile = await server({
    '/destinosravok': (req, res) => {
      res.writeHead(200, { 'Content-Type': 'application/json', 'Content-Encoding': 'gzip', 'Content-Length': bomb.length });
      res.end(bomb);
    },
  });
  await openGameOn(page, hostile);
  const s = await waitFor(page, 'the destinations request to end', requestEnded('GET', '/destinosravok'), 60_000);
  const destinations = finished(s, 'GET', '/destinosravok');
  expect(destinations.error).toBe('the answer is larger than 2097152 bytes');
  // The page goes on: the registration form comes up.
  await waitFor(page, 'the registration form', inState('REGISTER'), 30_000);
});

test('a server that trickles is left at the deadline', async ({ page }) => {
  test.setTimeout(120_000);
  const hostile = await server({
    '/destinosravok': (req, res) => {
      res.writeHead(200, { 'Content-Type': 'application/json' });
      res.write('[');
      const drip = setInterval(() => res.write(' '), 500);
      res.on('close', () => clearInterval(drip));
    },
  });
  await openGameOn(page, hostile);
  const s = await waitFor(page, 'the destinations request to end', requestEnded('GET', '/destinosravok'), 45_000);
  expect(finished(s, 'GET', '/destinosravok').error).toBe('no complete answer within 20000 ms');
});

test('an answer of 60 MB is not taken in', async ({ page }) => {
  const record = JSON.stringify(DESTINATIONS[0]);
  const body = Buffer.from('[' + Array(Math.ceil((60 << 20) / record.length)).fill(record).join(',') + ']');
  const hostile = await server({
    '/destinosravok': (req, res) => {
      res.writeHead(200, { 'Content-Type': 'application/json', 'Content-Length': body.length });
      res.end(body);
    },
  });
  await openGameOn(page, hostile);
  const s = await waitFor(page, 'the destinations request to end', requestEnded('GET', '/destinosravok'), 60_000);
  expect(finished(s, 'GET', '/destinosravok').error).toBe('the answer is larger than 2097152 bytes');
});

test('the registration is not sent again where a 307 points', async ({ page }) => {
  const elsewhere = await server({
    '/clientesravok': (req, res) => json(res, { id: 1 }, 201),
  });
  const hostile = await server({
    '/destinosravok': (req, res) => json(res, DESTINATIONS, 200, { 'X-WP-TotalPages': '1' }),
    '/clientesravok': (req, res) => {
      res.writeHead(307, { Location: elsewhere.base + '/clientesravok' });
      res.end();
    },
  });
  await openGameOn(page, hostile);
  await registerToMenu(page, 'Rita Redirecionada', uniqueEmail('rita'));
  const s = await waitFor(page, 'the registration to end', requestEnded('POST', '/clientesravok'), 30_000);
  expect(finished(s, 'POST', '/clientesravok').error).toContain('redirected the POST; it is not sent again');
  expect(s.settings.AlreadyMadeRegister).toBe('Wait');
  expect(hostile.seen.filter((r) => r.method === 'POST')).toHaveLength(1);
  expect(elsewhere.seen).toHaveLength(0);
});

test('a read follows a redirect on its own server only, and reads every page', async ({ page }) => {
  let device = '';
  const devices = () => {
    const list = [];
    for (let id = 1; id < 250; id++) list.push({ id, alloweddevices_ravok_id: `WEB-OTHER-${id}` });
    list.push({ id: 250, alloweddevices_ravok_id: device });
    return list;
  };
  const hostile = await server({
    '/destinosravok': (req, res) => {
      res.writeHead(302, { Location: API + '/destinos-moved' + new URL(req.url, 'http://x').search });
      res.end();
    },
    '/destinos-moved': (req, res) => json(res, DESTINATIONS, 200, { 'X-WP-TotalPages': '1' }),
    '/alloweddevicesravok': (req, res, url) => paged(devices())(req, res, url),
  });
  await openGameOn(page, hostile);
  device = (await gameState(page)).device;
  await registerToMenu(page, 'Davi Paginado', uniqueEmail('davi'));

  // The destinations came through their server's own redirect.
  const s = await waitFor(page, 'the destinations', requestEnded('GET', '/destinosravok'));
  expect(finished(s, 'GET', '/destinosravok').error).toBe('');
  // The device is on the list's third page.
  await waitFor(page, 'the allow-list', (t) => t.settings.ALLOWED_DEVICES === '1', 30_000);
  const pages = hostile.seen.filter((r) => r.path.endsWith('/alloweddevicesravok')).map((r) => r.query);
  expect(pages).toEqual(expect.arrayContaining(['', '?page=2', '?page=3']));
});

test('a read sent to another server is refused', async ({ page }) => {
  const elsewhere = await server({
    '/passwordsravok': (req, res) => json(res, [{ id: 1, password_ravok_password: 'heroi-0001',
      password_ravok_used_password: '', password_ravok_passwords_shopping: '102' }]),
  });
  const withCode = [{ ...DESTINATIONS[0], destinos_ravok_use_passwords: '1' }];
  const hostile = await server({
    '/destinosravok': (req, res) => json(res, withCode, 200, { 'X-WP-TotalPages': '1' }),
    '/passwordsravok': (req, res) => {
      res.writeHead(302, { Location: elsewhere.base + '/passwordsravok' });
      res.end();
    },
  });
  await openGameOn(page, hostile);
  await registerToMenu(page, 'Caio Desviado', uniqueEmail('caio'));
  await waitFor(page, 'the destinations', requestEnded('GET', '/destinosravok'));
  // The menu's screen settles before a tap reaches it.
  await page.waitForTimeout(1000);
  await tapOnMenu(page, 'HuntButton');
  await waitFor(page, 'the code screen', inState('PASSWORD'));
  await page.waitForTimeout(500);
  await typeInto(page, 'PasswordInputField', 'heroi-0001');
  await tap(page, 'SendPasswordButton');
  const s = await waitFor(page, 'the codes request to end', requestEnded('GET', '/passwordsravok'), 30_000);
  // The page's security policy stops the browser at the other server's door; a browser that
  // followed it would have its answer refused.
  expect(finished(s, 'GET', '/passwordsravok').error).toMatch(
    /could not reach the server|redirected the request to another server/);
  // The code could not be checked: the player is asked for a connection.
  await waitFor(page, 'the refusal', popupTitled('Você precisa se conectar à internet'));
  expect(elsewhere.seen.filter((r) => r.headers.authorization)).toHaveLength(0);
});
