#!/usr/bin/env node
// First contentful paint of the page against a plain text document from the same host, in one
// run, with the web-font hosts answering, refused and hanging.
//
//   node tools/bench-paint.mjs [runs]        (against VELORIN_URL or http://127.0.0.1:47651/)
//
// Each load is cold: a fresh browser context, headless Chromium with software rendering.
import { launch, BASE } from '../tests/web/lib.mjs';

const runs = Number(process.argv[2]) || 7;
const CAP = 15000;

// Answers for the two font hosts: a small style sheet, a refused connection, or nothing ever.
const FONT_MODES = {
  answering: route => route.fulfill({ status: 200, contentType: 'text/css', body: '/* fonts */' }),
  refused: route => route.abort('connectionrefused'),
  hanging: () => {},
};

export async function firstPaint(browser, url, fontMode = 'refused') {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  await context.addInitScript(() => localStorage.setItem('vel_lang', '"en"'));
  await context.route(u => /fonts\.(googleapis|gstatic)\.com/.test(u.hostname), FONT_MODES[fontMode]);
  await context.route(u => !u.href.startsWith(BASE) && !/fonts\.(googleapis|gstatic)\.com/.test(u.hostname),
    route => route.abort());
  const page = await context.newPage();
  await page.goto(url, { waitUntil: 'commit' });
  const fcp = await page.evaluate(cap => new Promise(resolve => {
    const seen = () => performance.getEntriesByName('first-contentful-paint')[0];
    if (seen()) return resolve(seen().startTime);
    new PerformanceObserver(list => {
      const e = list.getEntriesByName('first-contentful-paint')[0];
      if (e) resolve(e.startTime);
    }).observe({ type: 'paint', buffered: true });
    setTimeout(() => resolve(Infinity), cap);
  }), CAP);
  await context.close();
  return fcp;
}

const median = a => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const fmt = ms => Number.isFinite(ms) ? ms.toFixed(0) + ' ms' : '> ' + CAP + ' ms';

if (import.meta.url === `file://${process.argv[1]}`) {
  const b = await launch();
  const rows = [];
  const text = [];
  for (let i = 0; i < runs; i++) text.push(await firstPaint(b.browser, BASE + 'robots.txt'));
  const plain = median(text);
  rows.push(['plain text document', text]);
  for (const mode of Object.keys(FONT_MODES)) {
    const t = [];
    for (let i = 0; i < runs; i++) t.push(await firstPaint(b.browser, BASE, mode));
    rows.push([`page, font hosts ${mode}`, t]);
  }
  await b.close();
  const best = Math.min(...text);
  console.log(`first contentful paint over ${runs} cold loads: median (ratio to the text document), best (ratio)`);
  for (const [what, t] of rows) {
    console.log(`${what.padEnd(32)} ${fmt(median(t)).padStart(9)} (${(median(t) / plain).toFixed(2)}x)` +
      `  best ${fmt(Math.min(...t)).padStart(9)} (${(Math.min(...t) / best).toFixed(2)}x)`);
  }
}
