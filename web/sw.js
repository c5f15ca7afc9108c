// The game offline: this build's files, kept in a cache named after the build. A new
// build (its sw.js differs in the build name) is fetched whole into a cache of its own;
// only once that is complete, and the page playing has all of its own files (it says
// so), does it take over, and the old cache is dropped then. A page never gets files of
// two builds.
// Built into the page's folder by web/finish_build.mjs, which fills in the two names.
"use strict";
const BUILD = "@BUILD@";
const FILES = @FILES@;
const CACHE = "slopes-" + BUILD;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Revalidated against the server (or the browser's own cache), never a stale copy.
    await cache.addAll(FILES.map((file) => new Request(file, { cache: "no-cache" })));
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "slopes-take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("slopes-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// This build's files come from its cache; anything else goes to the network as usual.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  let name = url.pathname.slice(url.pathname.lastIndexOf("/") + 1);
  if (name === "" || request.mode === "navigate") name = "slopes.html";
  if (!FILES.includes(name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(name);
    return hit || fetch(request);
  })());
});
