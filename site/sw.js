// Service worker of the public site: the core files stored at installation, the page network
// first with its last good copy kept for offline use, web fonts stale while revalidate, the
// site's own files cache first. Other requests are left to the browser.
'use strict';

// The main cache's name carries a version: a new name empties the old cache on activation.
// v5: only the page itself may take the place of the offline page (v4 let any navigation,
// the book or robots.txt say, overwrite it).
const VERSION = 'velorin-v5';
const FONTS = 'velorin-fonts-v1';
const CORE = [
  './', 'index.html', 'favicon.svg', 'site.webmanifest',
  'images/dr-orvend.webp', 'images/ielts-42-cover.webp',
  'icons/icon-192.png', 'icons/icon-512.png', 'icons/apple-touch-icon.png',
  'books/ielts-speaking-part1-42-topics.pdf',
];
// The web-font service: its style-sheet host and its font-file host.
const FONT_HOSTS = ['fonts.googleapis.com', 'fonts.gstatic.com'];
// The page's two addresses: the worker's folder and its index.html (the site may live in a
// folder of a larger one; the worker sits next to the page).
const HOME = new URL('./', self.location).pathname;
const PAGE = 'index.html';

self.addEventListener('install', event => {
  // All or nothing: one failed file fails the installation.
  event.waitUntil(caches.open(VERSION).then(cache => cache.addAll(CORE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(n => n !== VERSION && n !== FONTS).map(n => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Stores a copy; a failed write is ignored. The promise lets the event wait for the write.
function keep(cacheName, key, response) {
  const copy = response.clone();
  return caches.open(cacheName).then(cache => cache.put(key, copy)).catch(() => {});
}

const isPage = url => url.origin === self.location.origin && (url.pathname === HOME || url.pathname === HOME + PAGE);
const isHtml = response => /^text\/html(;|$)/i.test((response.headers.get('Content-Type') || '').trim());

// The page (with any query or hash): the network's answer as it comes. Only a successful HTML
// answer replaces the offline page, so an error page, a proxy's text or a file never takes its
// place. Offline, the stored page.
function page(event) {
  return fetch(event.request).then(response => {
    if (response.status === 200 && isHtml(response)) event.waitUntil(keep(VERSION, PAGE, response));
    return response;
  }).catch(() => caches.open(VERSION).then(cache => cache.match(PAGE)).then(unredirected));
}

// Any other navigation of the site (the book, robots.txt, a file by its address): the
// network's answer, a success stored under its own address; offline, that stored copy.
function otherPage(event) {
  return fetch(event.request).then(response => {
    if (response.status === 200) event.waitUntil(keep(VERSION, event.request, response));
    return response;
  }).catch(() => caches.match(event.request).then(unredirected));
}

// A stored answer as a plain one: the page's copy taken at installation came through the
// server's redirect from "index.html" to "./", and a redirected answer may not stand for a
// navigation.
function unredirected(response) {
  if (!response || !response.redirected) return response;
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers: response.headers });
}

// Web fonts: the stored answer at once, refreshed from the network in the background (without
// a stored one, the network's answer); only successful or opaque (cross-origin, unreadable)
// answers are kept.
function font(event) {
  const request = event.request;
  return caches.open(FONTS).then(cache => cache.match(request)).then(stored => {
    const fresh = fetch(request).then(response => {
      if (response.ok || response.type === 'opaque') event.waitUntil(keep(FONTS, request, response));
      return response;
    });
    if (!stored) return fresh;
    event.waitUntil(fresh.catch(() => {}));
    return stored;
  });
}

// The site's own files: any stored copy, else the network; only a complete success is stored.
function own(event) {
  const request = event.request;
  return caches.match(request).then(stored => stored || fetch(request).then(response => {
    if (response.status === 200) event.waitUntil(keep(VERSION, request, response));
    return response;
  }));
}

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (FONT_HOSTS.includes(url.hostname)) {
    event.respondWith(font(event));
    return;
  }
  // Other sites, and the installer and package downloads, always come from the network.
  if (url.origin !== self.location.origin || url.pathname.startsWith(HOME + 'download/')) return;
  if (request.mode === 'navigate') event.respondWith(isPage(url) ? page(event) : otherPage(event));
  else event.respondWith(own(event));
});
