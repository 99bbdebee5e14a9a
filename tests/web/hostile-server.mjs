// An event server of the browser tests' own that answers as a hostile or broken one would, on
// 127.0.0.1 at a port chosen at run time: the page of the game (served by the tests' event
// server) is pointed at it through its server.json. It answers the game's REST routes, across
// origins as a real server does (CORS, with WordPress's page headers exposed), each route by the
// handler a test gives it, and keeps every request it saw.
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

function allowCrossOrigin(req, res) {
  res.setHeader('Access-Control-Allow-Origin', req.headers.origin || '*');
  res.setHeader('Access-Control-Allow-Headers', 'Authorization, Content-Type');
  res.setHeader('Access-Control-Allow-Methods', 'GET, POST, PUT');
  res.setHeader('Access-Control-Expose-Headers', 'X-WP-Total, X-WP-TotalPages');
}

// Starts a server; routes maps a path below the API ("/destinosravok") to a handler
// (req, res, server) that answers; any other path answers an empty list. Resolves to
// { url, base, seen, close }: base is the REST base to give the game.
export function startServer(routes = {}) {
  const seen = [];
  const server = http.createServer((req, res) => {
    allowCrossOrigin(req, res);
    if (req.method === 'OPTIONS') {
      res.writeHead(204);
      res.end();
      return;
    }
    const url = new URL(req.url, 'http://127.0.0.1');
    const record = { method: req.method, path: url.pathname, query: url.search, headers: req.headers };
    seen.push(record);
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

// Points the game at the server: the page's server.json names it and the game's account.
export async function useServer(page, server) {
  await page.route('**/jogo/server.json', (route) => route.fulfill({
    json: { url: server.base, user: 'ravokgame', app_password: 'abcd efgh ijkl mnop qrst uvwx' },
  }));
}
