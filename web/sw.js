// Keeps the game's files for offline play. tools/web/build.sh writes the bundle's version
// (a hash of its files) and their names in place of the two markers below.
'use strict';
const VERSION = '__BUNDLE_VERSION__';
const FILES = [/*__BUNDLE_FILES__*/];
const PREFIX = 'tumbletile-';
const CACHE = PREFIX + VERSION;
// Files only some players fetch (a script's font pack, the shaper for joined letters): kept
// once a player has fetched them, whether before this worker took the page or after.
const LATER = /^(fonts\/[a-z0-9-]+\.(ttf|otf)|hb\.wasm)$/;

const nameOf = (url) => new URL(url).pathname.slice(new URL(self.registration.scope).pathname.length);

// Fetches the later files the cache lacks; a file that cannot be fetched now is left out.
const keepLater = (cache, names) => Promise.all(names.filter((name) => LATER.test(name)).map((name) =>
  cache.match(name).then((hit) => hit || cache.add(new Request(name, { cache: 'no-cache' })).catch(() => {}))));

self.addEventListener('install', (event) => {
  // Revalidated against the server, so a stale HTTP cache never fills a new version. The
  // later files an older version kept come along, fetched anew.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((name) => new Request(name, { cache: 'no-cache' })))
      .then(() => caches.keys())
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE)
        .map((k) => caches.open(k).then((old) => old.keys()))))
      .then((lists) => keepLater(cache, [...new Set(lists.flat().map((r) => nameOf(r.url)))]))));
});

// The page names the later files it fetched before this worker took it.
self.addEventListener('message', (event) => {
  const names = event.data && Array.isArray(event.data.keep) ? event.data.keep.filter((n) => typeof n === 'string') : [];
  event.waitUntil(caches.open(CACHE).then((cache) => keepLater(cache, names)));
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
  // A later file (a font pack, the shaper) is fetched only by a player who needs it, then
  // kept like the rest.
  if (LATER.test(name)) {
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
