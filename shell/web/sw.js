// The game's service worker: it keeps one build's files on the phone, those of the phone's
// picture set (named by the page: sw.js?pictures=2x), so that after one visit the game starts
// and plays with no network at all. Each build has a cache of its own; a new build is fetched
// in the background and taken over from the next start of the page, which then reads only that
// build's page and files (the names of a build's files carry their hashes, so a page never
// mixes two builds). Nothing else is kept: the event server's REST API, its pictures and any
// other site go to the network as if there were no worker.
'use strict';

const BUILD = '{{BUILD}}';
const CACHE = 'ravok-' + BUILD;
const CORE = {{CORE}};
const PICTURE_SETS = {{PICTURE_SETS}};
const FILES = new Set(Object.values({{FILES}}));
const PAGE = './';
// How long a start waits for the operator's configuration before it takes the kept copy.
const CONFIG_WAIT_MS = 1500;

const pictures = new URL(self.location.href).searchParams.get('pictures');
const scope = new URL(self.registration.scope);
const inScope = (url) => url.origin === scope.origin && url.pathname.startsWith(scope.pathname);

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      // The page must be this build's: a server caught halfway through an update could hand
      // out the page of another one.
      const page = await fetch(PAGE, { cache: 'no-cache' });
      const text = await page.clone().text();
      if (!page.ok || !text.includes('<meta name="ravok-build" content="' + BUILD + '">'))
        throw new Error('the server\'s page is not build ' + BUILD);
      await cache.put(PAGE, page);
      await cache.addAll(CORE.concat(PICTURE_SETS[pictures] || []));
    } catch (error) {
      await caches.delete(CACHE);
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    // The build this one replaces stays until the next one comes: a page of it may still be
    // reading its files. Older ones go.
    const older = (await caches.keys()).filter((name) => name.startsWith('ravok-') && name !== CACHE);
    await Promise.all(older.slice(0, -1).map((name) => caches.delete(name)));
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (!inScope(url)) return;
  const name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) {
    event.respondWith(thePage(request));
  } else if (FILES.has(name)) {
    event.respondWith(aFile(request, name));
  } else if (name === 'server.json') {
    event.respondWith(theConfiguration(request));
  }
});

// This build's page, whatever the address's query ("?teste", "?dispositivo", "?centro=...").
async function thePage(request) {
  const kept = await (await caches.open(CACHE)).match(PAGE);
  return kept || fetch(request);
}

// A file of a build: its name never changes its content, so any build's copy serves; one not
// kept yet (the other picture set, say) is fetched and kept with this build.
async function aFile(request, name) {
  const kept = await caches.match(name, { ignoreSearch: true });
  if (kept) return kept;
  const answer = await fetch(request);
  if (answer.ok) {
    const cache = await caches.open(CACHE);
    await cache.put(name, answer.clone());
  }
  return answer;
}

// The operator's configuration, from the network when it answers soon; otherwise the last one
// that came, so that a start off-line still knows the event server and the game's account.
async function theConfiguration(request) {
  const cache = await caches.open(CACHE);
  const fresh = fetch(request).then(async (answer) => {
    if (answer.ok) await cache.put('server.json', answer.clone());
    return answer;
  });
  const late = new Promise((resolve) => setTimeout(resolve, CONFIG_WAIT_MS));
  try {
    const answer = await Promise.race([fresh, late.then(() => null)]);
    if (answer) return answer;
  } catch (error) {
    // off-line: the kept copy below
  }
  const kept = await caches.match('server.json');
  return kept || fresh;
}
