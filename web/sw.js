// Keeps this build of the game for offline play. Each build has its own cache (the version is
// written in when the page is built); a new build's worker fills a new cache and, once active,
// deletes the old ones.
//
// The page registers the worker only once the game is running, so by then the browser's own
// cache holds every file the visit downloaded: a file whose name carries the hash of its bytes
// is taken from there as it is (it cannot be stale), and the page itself (./) is asked for again
// with its validator, which the server answers with 304 when it has not changed. So filling the
// cache downloads nothing a second time.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
// Kept once the browser has fetched them (the icons: only an install asks for them).
const LATER = @LATER@;
const CACHE = 'snowlark-' + VERSION;
const HASHED = /\.[0-9a-f]{16}\.[^./]+$/;

function fill(cache, file) {
  const request = new Request(file, { cache: HASHED.test(file) ? 'force-cache' : 'no-cache' });
  return fetch(request).then((response) => {
    if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
    return cache.put(file, response);
  });
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(FILES.map((file) => fill(cache, file))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('snowlark-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

const scope = new URL(self.registration.scope);
const later = new Set(LATER.map((file) => new URL(file, scope).href));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin) return;
  // The page's own address, whatever its query (?autoplay=1 ...) or the name it is opened by.
  const isPage = request.mode === 'navigate' && (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html');
  const key = isPage ? new URL('./', scope).href : request;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key).then((hit) => {
    if (hit) return hit;
    return fetch(request).then((response) => {
      if (response.ok && later.has(url.href)) cache.put(url.href, response.clone());
      return response;
    });
  })));
});
