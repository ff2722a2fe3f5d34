// Helpers for the tests of the public site's behaviour: pages on a secure origin (the name
// "localhost") where the service worker runs, and the worker's caches as the page sees them.
import { BASE, pageStarted } from './lib.mjs';

// The real host under the name "localhost": a secure context that is not the desktop window.
export const LOCAL = BASE.replace('127.0.0.1', 'localhost');
export const MAIN_CACHE = 'velorin-v5';
export const FONT_CACHE = 'velorin-fonts-v1';

// A context whose requests to other hosts are refused at once (a test may route some of them
// itself: later routes are tried first), with the interface in English.
export async function secureContext(browser, ctx = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 }, reducedMotion: 'reduce', ...ctx });
  await context.route(url => url.hostname !== 'localhost', route => route.abort());
  await context.addInitScript(() => localStorage.setItem('vel_lang', '"en"'));
  return context;
}

// Opens the page at BASE in CONTEXT and waits until the worker controls it (installed, its core
// files stored, activated and claimed). Returns { page, errors }.
export async function controlledPage(context, base = LOCAL) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e));
  await page.goto(base, { waitUntil: 'load' });
  await pageStarted(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  return { page, errors };
}

// What a cache holds under KEY (resolved against the page): null, or { type, status, text }
// with the text only for text answers.
export function stored(page, cache, key) {
  return page.evaluate(async ([cache, key]) => {
    const r = await (await caches.open(cache)).match(key);
    if (!r) return null;
    const type = r.headers.get('content-type') || '';
    return { type, status: r.status, text: /^(text\/|application\/(json|xml|manifest))/.test(type) ? await r.text() : '' };
  }, [cache, key]);
}

export const dropStored = (page, cache, key) =>
  page.evaluate(([cache, key]) => caches.open(cache).then(c => c.delete(key)), [cache, key]);

// Waits until a cache holds something under KEY.
export const whenStored = (page, cache, key) =>
  page.waitForFunction(([cache, key]) => caches.open(cache).then(c => c.match(key)).then(Boolean), [cache, key]);

// Navigates PAGE to URL and returns the main answer's status; a navigation that the browser
// turns into a download (a PDF in the headless shell) counts as done once it is under way.
export async function visit(page, url) {
  try {
    const response = await page.goto(url);
    return response ? response.status() : null;
  } catch (e) {
    if (/ERR_ABORTED|Download is starting/.test(String(e))) return 'download';
    throw e;
  }
}
