// The page's service worker (sw.js; tools/web/pack.js puts BUILD above this): every file of
// one build kept under its version, so that after the first visit the game starts and plays
// without the network. A new build installs beside the running one and takes over only when
// the page asks (the player taps "new version"), then the old build's files go. A request
// for another build's file is refused rather than answered with this build's.
'use strict';

const CACHE = 'escape-' + BUILD.version;
const PREFIX = 'escape-';

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// Each file fetched anew and checked against the build's hash: a server that changed builds
// half-way through gives an install that fails, not a mix.
async function keep() {
  const cache = await caches.open(CACHE);
  await Promise.all(Object.entries(BUILD.files).map(async ([file, sha]) => {
    const response = await fetch(new Request(file + '?v=' + BUILD.version, {cache: 'no-cache'}));
    if (!response.ok) throw new Error(file + ': ' + response.status);
    const bytes = await response.clone().arrayBuffer();
    if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== sha)
      throw new Error(file + ' is not of build ' + BUILD.version);
    await cache.put(new URL(file, self.registration.scope).href, response);
  }));
}

self.addEventListener('install', (event) => event.waitUntil(keep()));

self.addEventListener('activate', (event) => event.waitUntil((async () => {
  for (const name of await caches.keys())
    if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  await self.clients.claim();
})()));

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

// The file a request names in this build's cache: the page itself for a navigation.
async function answer(request) {
  const url = new URL(request.url);
  const asked = url.searchParams.get('v');
  if (asked && asked !== BUILD.version)
    return new Response('not of this build', {status: 409, statusText: 'Other build'});
  const cache = await caches.open(CACHE);
  const key = request.mode === 'navigate' ? new URL('./', self.registration.scope).href
                                          : url.origin + url.pathname;
  const kept = await cache.match(key);
  return kept || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (url.pathname.endsWith('/sw.js')) return;
  event.respondWith(answer(event.request));
});
