// The page's service worker: keeps every file of one build in a cache named
// by the build's content hash, so after one visit the game starts and plays
// with the network off. A new build (a new hash) installs beside the old one,
// takes over at once and removes the old cache; the page then tells a tab
// that started on the old build to reload (page.js).
// make_service_worker.mjs puts the build's file list and hash on top.

const cacheName = 'sniper-' + build.hash;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Fetched past the browser's HTTP cache, each checked against its hash
    // so a half-updated server never leaves a mixed build in the cache.
    for (const [file, hash] of Object.entries(build.files)) {
      const response = await fetch(file, { cache: 'reload' });
      if (!response.ok) throw new Error(file + ': ' + response.status);
      const body = await response.clone().arrayBuffer();
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
      const hex = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
      if (hex !== hash) throw new Error(file + ': not the file of this build');
      await cache.put(file === 'index.html' ? './' : file, response);
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('sniper-') && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The build's files from the cache (the page at any address of its folder is
// index.html); anything else from the network.
self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  if (!url.pathname.startsWith(scope.pathname)) return;
  const file = url.pathname.slice(scope.pathname.length);
  const key = event.request.mode === 'navigate' || file === '' || file === 'index.html' ? './' : file;
  if (key !== './' && !(file in build.files)) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    return (await cache.match(key)) || fetch(event.request);
  })());
});
