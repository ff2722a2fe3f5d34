#!/usr/bin/env node
// Lighthouse's performance audit of the page on its mobile and desktop presets, several runs
// each, in the machine's full Chromium: the score and the timings behind it, each run and the
// median.
//
//   node tools/bench-lighthouse.mjs [runs] [url]     (default 3 runs, VELORIN_URL or the host)
//
// The mobile preset simulates a mid-range phone on a slow 4G network (4x CPU slowdown); the
// page is loaded with English stored, as a returning learner would, and without the web-font
// hosts (no network here: they fail at once).
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import * as chromeLauncher from 'chrome-launcher';

const runs = Number(process.argv[2]) || 3;
const url = process.argv[3] || process.env.VELORIN_URL || 'http://127.0.0.1:47651/';
const CHROME = process.env.CHROMIUM || '/usr/bin/chromium';
const FLAGS = ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync'];

const AUDITS = [
  ['first-contentful-paint', 'FCP'],
  ['largest-contentful-paint', 'LCP'],
  ['total-blocking-time', 'TBT'],
  ['speed-index', 'SI'],
  ['cumulative-layout-shift', 'CLS'],
  ['mainthread-work-breakdown', 'main thread'],
  ['dom-size', 'elements'],
];

async function audit(preset) {
  const chrome = await chromeLauncher.launch({ chromePath: CHROME, chromeFlags: FLAGS });
  try {
    const options = { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: ['performance'] };
    const result = await lighthouse(url, options, preset === 'desktop' ? desktopConfig : undefined);
    const lhr = result.lhr;
    const row = { score: Math.round(lhr.categories.performance.score * 100) };
    for (const [id, name] of AUDITS) row[name] = lhr.audits[id] ? lhr.audits[id].numericValue : NaN;
    return row;
  } finally {
    await chrome.kill();
  }
}

const median = a => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
const show = (name, v) => name === 'score' || name === 'elements' ? String(Math.round(v))
  : name === 'CLS' ? v.toFixed(3) : Math.round(v) + ' ms';

for (const preset of ['mobile', 'desktop']) {
  const rows = [];
  for (let i = 0; i < runs; i++) rows.push(await audit(preset));
  const names = Object.keys(rows[0]);
  console.log(`${preset}: ${url}, ${runs} runs`);
  for (const name of names) {
    const values = rows.map(r => r[name]);
    console.log(`  ${name.padEnd(12)} median ${show(name, median(values)).padStart(8)}   runs ${values.map(v => show(name, v)).join(', ')}`);
  }
}
