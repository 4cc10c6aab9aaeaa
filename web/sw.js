// The service worker: every file of the game is kept in one cache named after the build, so the
// game starts and plays with no network; a new build's worker fills its own cache, then drops the
// old ones. The list of files is written in by the build (tools/make-site.mjs).
"use strict";
const CACHE = "cakedock-__BUILD__";
const FILES = __FILES__;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("cakedock-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page itself, whatever its query, is index.html.
  const lookup = request.mode === "navigate" ? "./" : request;
  event.respondWith(
    caches.open(CACHE).then((cache) => cache.match(lookup, { ignoreSearch: request.mode === "navigate" }))
      .then((hit) => hit || fetch(request)));
});
