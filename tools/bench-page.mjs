// Page load timing in Chromium: the transferred size of "/" and the timing of cold loads.
//
//   node tools/bench-page.mjs [runs]        (default 7)
//
// Against VELORIN_URL or http://127.0.0.1:47651/ (start the host first). Every run is a cold
// load in a fresh browser context; outside hosts (the web-font service) are refused at once, as
// in the page tests. Prints the median, minimum and maximum of each figure.
import { launch, openPage, BASE } from '../tests/web/lib.mjs';

const runs = Math.max(1, Number(process.argv[2]) || 7);
const rows = [];
const { browser, close } = await launch();
try {
  for (let i = 0; i < runs; i++) {
    const { page, context } = await openPage(browser, { storage: { vel_lang: '"en"' } });
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0,
      null, { timeout: 15000 }).catch(() => {});
    rows.push(await page.evaluate(() => {
      const n = performance.getEntriesByType('navigation')[0];
      const fcp = performance.getEntriesByName('first-contentful-paint')[0];
      const res = performance.getEntriesByType('resource').filter(r => r.name.startsWith(location.origin));
      return {
        docTransfer: n.transferSize,
        docBody: n.decodedBodySize,
        allTransfer: n.transferSize + res.reduce((s, r) => s + r.transferSize, 0),
        requests: 1 + res.length,
        responseEnd: n.responseEnd,
        domContentLoaded: n.domContentLoadedEventEnd,
        load: n.loadEventEnd,
        fcp: fcp ? fcp.startTime : NaN,
      };
    }));
    await context.close();
  }
} finally {
  await close();
}

const median = xs => {
  const s = [...xs].sort((a, b) => a - b), m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};
const kb = b => (b / 1024).toFixed(1) + ' KiB';
const ms = t => Number.isFinite(t) ? t.toFixed(1) + ' ms' : 'n/a';
const FIGURES = [
  ['transferred "/"', 'docTransfer', kb],
  ['"/" decoded', 'docBody', kb],
  ['transferred, same origin', 'allTransfer', kb],
  ['requests, same origin', 'requests', String],
  ['responseEnd', 'responseEnd', ms],
  ['DOMContentLoaded', 'domContentLoaded', ms],
  ['first contentful paint', 'fcp', ms],
  ['load', 'load', ms],
];
console.log(`${BASE}  ${runs} cold loads in Chromium`);
console.log('figure'.padEnd(26) + 'median'.padStart(12) + 'min'.padStart(12) + 'max'.padStart(12));
for (const [label, key, fmt] of FIGURES) {
  const xs = rows.map(r => r[key]).filter(Number.isFinite);
  if (!xs.length) { console.log(label.padEnd(26) + 'n/a'.padStart(12)); continue; }
  console.log(label.padEnd(26) + fmt(median(xs)).padStart(12) + fmt(Math.min(...xs)).padStart(12) + fmt(Math.max(...xs)).padStart(12));
}
