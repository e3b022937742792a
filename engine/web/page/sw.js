// Keeps the game playable offline after the first visit: the page and the
// engine are cached when the worker installs, every pack of files the game
// fetches is kept as it passes, and once the room the child picked first is
// up the page asks for the other packs, which come one at a time at low
// priority (behind anything the page fetches). A new build (another version
// below) gets a new cache and the old one is dropped.
'use strict';

const kVersion = '@VERSION@';
const kCache = 'roomclean-' + kVersion;
// The engine and the list of files as the page fetches them: gzipped, or
// (a browser that cannot unpack them) as they are.
const kShell = ['./', 'index.html', 'page.js.gz', 'page.css', 'roomclean.js.gz', 'roomclean.wasm.gz', 'files.json',
  'files.json.gz', 'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png'];
const kUnpacked = ['page.js', 'roomclean.js', 'roomclean.wasm'];

// Behind the page's own requests, where the browser ranks requests.
const behind = (url) => fetch(url, { priority: 'low', cache: 'no-cache' });

async function keep(cache, url) {
  const response = await behind(url);
  if (!response.ok) throw new Error(url + ': ' + response.status);
  await cache.put(url, response);
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(kCache)
      .then(async (cache) => {
        for (const url of kShell) await keep(cache, url);
      })
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('roomclean-') && n !== kCache).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

// The page's address carries its options (?autoplay, ?seed=N): any of them
// is the same page.
function cacheKey(request) {
  const url = new URL(request.url);
  if (request.mode === 'navigate' || url.pathname.endsWith('/index.html')) return new URL('index.html', self.registration.scope).href;
  return request;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(kCache).then(async (cache) => {
      const key = cacheKey(request);
      const hit = await cache.match(key, { ignoreSearch: request.mode === 'navigate' });
      if (hit) return hit;
      const response = await fetch(request);
      if (response.ok && response.type === 'basic') cache.put(key, response.clone());
      return response;
    }),
  );
});

async function cacheEverything(twins, packed) {
  const cache = await caches.open(kCache);
  const listed = await ((await cache.match('files.json')) || (await fetch('files.json'))).json();
  const packs = Object.values(listed.groups).flatMap((g) => [g.pack, twins ? g.twins : null]).filter((p) => p);
  for (const url of [...(packed ? [] : kUnpacked), ...packs.map((p) => p.url)]) {
    if (await cache.match(url)) continue;
    try {
      await keep(cache, url);
    } catch (error) {
      // Offline already: what is cached stays, the rest comes another time.
    }
  }
}

self.addEventListener('message', (event) => {
  if (!event.data || event.data.cache !== 'everything') return;
  event.waitUntil(cacheEverything(event.data.twins, event.data.packed !== false).then(() => event.source && event.source.postMessage('cached-everything')));
});
