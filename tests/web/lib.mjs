// Shared helpers for the page tests: one headless Chromium per test file, pages on the real host.
import { chromium } from 'playwright-core';
import * as esbuild from 'esbuild';

export const BASE = process.env.VELORIN_URL || 'http://127.0.0.1:47651/';

const FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// Starts a browser (Playwright gives it a fresh profile). Returns { browser, close }.
export async function launch() {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: FLAGS,
  });
  return {
    browser,
    close: () => browser.close(),
  };
}

// A new page in its own context (own storage). Options go to newContext
// (viewport, colorScheme, reducedMotion ...); motion is reduced unless a test asks for it.
// With clock: true the page's timers run on Playwright's clock from the first script on
// (page.clock.runFor moves them). Outside hosts are refused at once, so the web-font and
// social requests never wait on the closed network.
// init: [function, argument] pairs run as init scripts before the stored values are written.
export async function openPage(browser, { hash = '', storage = {}, clock = false, init = [], ...ctx } = {}) {
  const context = await browser.newContext({
    viewport: { width: 1280, height: 860 }, reducedMotion: 'reduce', ...ctx,
  });
  if (clock) await context.clock.install();
  await context.route(url => !url.href.startsWith(BASE), route => route.abort());
  for (const [fn, arg] of init) await context.addInitScript(fn, arg);
  if (Object.keys(storage).length) {
    await context.addInitScript(items => {
      for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v);
    }, storage);
  }
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e));
  await page.goto(BASE + hash, { waitUntil: 'load' });
  return { page, context, errors };
}

// An init script counting the confetti pieces thrown into window.__bursts (each piece removes
// itself once its flight, in real time, ends; a slow machine may get there before a look).
export function burstCounter() {
  window.__bursts = 0;
  new MutationObserver(ms => {
    for (const m of ms) for (const n of m.addedNodes) if (n.classList && n.classList.contains('burst')) window.__bursts++;
  }).observe(document, { childList: true, subtree: true });
}

// A page module (path under web/) with what it imports, bundled to run on its own: evaluated in
// a page (page.evaluate(code => (0, eval)(code), script)), it sets window[name] to the module's
// exports. The module's own start-up runs again in that copy.
export async function moduleScript(path, name) {
  const result = await esbuild.build({
    entryPoints: [new URL('../../web/' + path, import.meta.url).pathname],
    bundle: true, format: 'iife', globalName: name, write: false, logLevel: 'silent',
    plugins: [{
      name: 'page',
      setup(build) {
        build.onResolve({ filter: /^page:si$/ }, () => ({ path: 'si', namespace: 'page' }));
        build.onLoad({ filter: /.*/, namespace: 'page' }, () => ({ contents: '{}', loader: 'json' }));
      },
    }],
  });
  return result.outputFiles[0].text;
}
