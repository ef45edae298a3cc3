// Offline start. Each build has a cache of its own, named by the build's hash
// (web/tools/pack.mjs writes it here), holding that build's files under
// their versioned addresses (FILE?v=BUILD) and its page.
// - The page registers this worker once the game has started, so filling the
//   cache takes the files the page has just downloaded from the browser's
//   HTTP cache, not the network again.
// - A build's cache is filled whole or not at all (an install that fails
//   leaves the cache of the build before in use): a page never meets one
//   build's script beside another's WebAssembly.
// - Versioned files come from a cache whenever one holds them; the page
//   comes from the network first (a new build shows on the next start), from
//   the cache when there is no network.
'use strict';
const BUILD = '@BUILD@';
const CACHE = 'redline-' + BUILD;
const KEEP = @KEEP@.map((f) => f + '?v=' + BUILD);
const PAGE = 'index.html';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      await cache.addAll(KEEP);
      // The page of this very build: one of another (the server moved on
      // meanwhile) would ask for files this cache has not got.
      const page = await fetch(PAGE, { cache: 'no-cache' });
      const text = await page.clone().text();
      if (!page.ok || !text.includes(BUILD)) throw new Error('the page on the server is not build ' + BUILD);
      await cache.put(PAGE, page);
    } catch (e) {
      await caches.delete(CACHE);
      throw e;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) if (key.startsWith('redline-') && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

async function versioned(request) {
  const kept = await caches.match(request);
  if (kept) return kept;
  const response = await fetch(request);
  // A file of this build met later (the scripted game, the whole fonts).
  if (response.ok && new URL(request.url).searchParams.get('v') === BUILD) {
    const cache = await caches.open(CACHE);
    await cache.put(request, response.clone());
  }
  return response;
}

async function page(request) {
  try {
    return await fetch(request);
  } catch (e) {
    const cache = await caches.open(CACHE);
    const kept = (await cache.match(PAGE)) || (await caches.match(PAGE));
    if (kept) return kept;
    throw e;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (request.mode === 'navigate') event.respondWith(page(request));
  else if (url.searchParams.has('v')) event.respondWith(versioned(request));
});
