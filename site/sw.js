// Service worker of the public site: the core files stored at installation, pages network
// first, web fonts stale while revalidate, the site's own files cache first. Downloads and
// other sites are left to the browser.
'use strict';

const VERSION = 'velorin-v4';
const FONTS = 'velorin-fonts-v1';
const CORE = [
  './', 'index.html', 'favicon.svg', 'site.webmanifest',
  'images/dr-orvend.webp', 'images/ielts-42-cover.webp',
  'icons/icon-192.png', 'icons/icon-512.png', 'icons/apple-touch-icon.png',
  'books/ielts-speaking-part1-42-topics.pdf',
];
// The web-font service: its style-sheet host and its font-file host.
const FONT_HOSTS = ['fonts.googleapis.com', 'fonts.gstatic.com'];

self.addEventListener('install', event => {
  // All or nothing: one failed file fails the installation.
  event.waitUntil(caches.open(VERSION).then(cache => cache.addAll(CORE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(n => n !== VERSION && n !== FONTS).map(n => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// Stores a copy without delaying the answer; a failed write is ignored.
function keep(cacheName, key, response) {
  const copy = response.clone();
  caches.open(cacheName).then(cache => cache.put(key, copy)).catch(() => {});
}

// Pages: the network's answer as it comes; only a success replaces the stored page, so an
// error page never takes the place of the offline copy.
function page(request) {
  return fetch(request).then(response => {
    if (response.ok) keep(VERSION, 'index.html', response);
    return response;
  }).catch(() => caches.open(VERSION).then(cache => cache.match('index.html')).then(unredirected));
}

// The stored page as a plain answer: the copy taken at installation came through the server's
// redirect from "index.html" to "./", and a redirected answer may not stand for a navigation.
function unredirected(response) {
  if (!response || !response.redirected) return response;
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers: response.headers });
}

// Web fonts: the stored answer at once, refreshed from the network; only successful or opaque
// (cross-origin, unreadable) answers are kept.
function font(request) {
  return caches.open(FONTS).then(cache => cache.match(request).then(stored => {
    const fresh = fetch(request).then(response => {
      if (response.ok || response.type === 'opaque') keep(FONTS, request, response);
      return response;
    }).catch(() => stored);
    return stored || fresh;
  }));
}

// The site's own files: any stored copy, else the network (a success is stored).
function own(request) {
  return caches.match(request).then(stored => stored || fetch(request).then(response => {
    if (response.ok) keep(VERSION, request, response);
    return response;
  }));
}

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (request.mode === 'navigate') {
    event.respondWith(page(request));
  } else if (FONT_HOSTS.includes(url.hostname)) {
    event.respondWith(font(request));
  } else if (url.pathname.startsWith('/download/')) {
    return;
  } else if (url.origin === self.location.origin) {
    event.respondWith(own(request));
  }
});
