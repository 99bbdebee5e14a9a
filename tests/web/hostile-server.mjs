// An event server of the browser tests' own that answers as a hostile or broken one would, on
// 127.0.0.1 at a port chosen at run time. It answers the game's REST routes, each by the
// handler a test gives it, and passes every other request (the page, the game's files, the
// pictures) on to the tests' event server, so that the page it serves talks to it as to its own
// origin, as the page's security policy asks; the page's server.json is pointed at it. It
// keeps every REST request it saw.
import http from 'node:http';
import zlib from 'node:zlib';
import { PAULISTA } from './phone.mjs';

export const API = '/wp-json/wp/v2';

// Shopping Paulista of the demo data as such a server lists it, open until 2099.
export const DESTINATIONS = [{
  id: 102,
  title: { rendered: 'Shopping Paulista' },
  destinos_ravok_initial_date: '01/03/2024',
  destinos_ravok_final_date: '31/12/2099',
  destinos_ravok_latitude: PAULISTA.latitude,
  destinos_ravok_longitude: PAULISTA.longitude,
  destinos_ravok_google_maps: 'https://maps.example/paulista',
  destinos_ravok_banner: '',
  destinos_ravok_use_passwords: '',
  destinos_ravok_minimum_distance: '500',
  better_featured_image: { source_url: '' },
}];

// Passes the request on to the tests' event server and its answer back.
function passOn(req, res, upstream) {
  const forward = http.request({ host: upstream.hostname, port: upstream.port, method: req.method,
    path: req.url, headers: { ...req.headers, host: upstream.host } }, (answer) => {
    res.writeHead(answer.statusCode, answer.headers);
    answer.pipe(res);
  });
  forward.on('error', () => res.destroy());
  req.pipe(forward);
}

// Starts a server; routes maps a path below the API ("/destinosravok") to a handler
// (req, res, url) that answers; any other REST path answers an empty list, and what is not
// REST goes to the tests' event server. Resolves to { url, page, base, seen, close }: page is
// the game's address on it, base the REST base to give the game.
export function startServer(routes = {}) {
  const upstream = new URL(process.env.RAVOK_WEB_URL);
  const seen = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    if (!url.pathname.startsWith(API)) {
      passOn(req, res, upstream);
      return;
    }
    seen.push({ method: req.method, path: url.pathname, query: url.search, headers: req.headers });
    const handler = routes[url.pathname.replace(API, '')];
    if (handler) {
      handler(req, res, url);
      return;
    }
    json(res, []);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const url = `http://127.0.0.1:${server.address().port}`;
      const sockets = new Set();
      server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
      });
      resolve({
        url,
        page: url + upstream.pathname,
        base: url + API,
        seen,
        close: () => new Promise((done) => {
          for (const socket of sockets) socket.destroy();
          server.close(done);
        }),
      });
    });
  });
}

export function json(res, value, status = 200, headers = {}) {
  const body = JSON.stringify(value);
  res.writeHead(status, { 'Content-Type': 'application/json; charset=UTF-8', ...headers });
  res.end(body);
}

// A list answered in WordPress's pages of 100, with its page count.
export function paged(list) {
  return (req, res, url) => {
    const page = Number(url.searchParams.get('page') || '1');
    const pages = Math.ceil(list.length / 100);
    if (page > Math.max(pages, 1)) {
      json(res, { code: 'rest_post_invalid_page_number' }, 400);
      return;
    }
    json(res, list.slice((page - 1) * 100, page * 100), 200,
      { 'X-WP-Total': String(list.length), 'X-WP-TotalPages': String(pages) });
  };
}

// A gzip answer of about a megabyte that expands to a gibibyte of a JSON list's start and
// blanks; made once, as it takes a few seconds.
let bomb = null;
export function gzipBomb() {
  if (bomb) return bomb;
  const gzip = zlib.createGzip({ level: 9 });
  const parts = [];
  gzip.on('data', (part) => parts.push(part));
  const done = new Promise((resolve) => gzip.on('end', () => resolve(Buffer.concat(parts))));
  gzip.write('[');
  const blanks = Buffer.alloc(1 << 20, 0x20);
  let left = 1024;
  const more = () => {
    while (left > 0) {
      left--;
      if (!gzip.write(blanks)) {
        gzip.once('drain', more);
        return;
      }
    }
    gzip.end(']');
  };
  more();
  bomb = done;
  return bomb;
}

// Opens the game from the server, whose page's server.json names it and the game's account,
// and waits for its first frame.
export async function openGameOn(page, server) {
  await page.route('**/jogo/server.json', (route) => route.fulfill({
    json: { url: server.base, user: 'ravokgame', app_password: 'abcd efgh ijkl mnop qrst uvwx' },
  }));
  await page.goto(server.page + '?teste');
  await page.waitForFunction(() => window.Module && Module.ravokTestState && !document.getElementById('status'),
    null, { timeout: 60_000 });
}
