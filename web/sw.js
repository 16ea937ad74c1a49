// Keeps this build of the game for offline play. Each build has its own cache (the version is
// written in when the page is built); a new build's worker fills a new cache and, once active,
// deletes the old ones.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'snowlark-' + VERSION;

self.addEventListener('install', (event) => {
  // Straight from the server: a file the browser's HTTP cache still holds from the previous
  // build must not end up in this build's cache.
  const requests = FILES.map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('snowlark-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's query (?autoplay=1 ...) does not change the file it loads.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: request.mode === 'navigate' }))
    .then((hit) => hit || fetch(request)));
});
