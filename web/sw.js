// Keeps the game's files for offline play. tools/web/build.sh writes the bundle's version
// (a hash of its files) and their names in place of the two markers below.
'use strict';
const VERSION = '__BUNDLE_VERSION__';
const FILES = [/*__BUNDLE_FILES__*/];
const PREFIX = 'tumbletile-';
const CACHE = PREFIX + VERSION;

self.addEventListener('install', (event) => {
  // Revalidated against the server, so a stale HTTP cache never fills a new version.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((name) => new Request(name, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  // Only one version stays: the one now in use.
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  // Configuration services and anything outside the game's folder go to the network.
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  const name = request.mode === 'navigate' ? 'index.html' : url.pathname.slice(scope.pathname.length) || 'index.html';
  // A script's font pack is fetched only by a player whose language needs it, then kept
  // like the rest (the display pack is in FILES).
  if (/^fonts\/[a-z0-9-]+\.(ttf|otf)$/.test(name)) {
    event.respondWith(caches.open(CACHE).then((cache) => cache.match(name).then((hit) => hit ||
      fetch(request).then((answer) => {
        if (answer.ok) cache.put(name, answer.clone());
        return answer;
      }))));
    return;
  }
  if (!FILES.includes(name)) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(name))
    .then((hit) => hit || fetch(request)));
});
