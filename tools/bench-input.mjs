#!/usr/bin/env node
// Input to next paint of the page's everyday interactions, as the browser's event timing
// reports it (the measure behind Interaction to Next Paint): from the input event to the next
// frame painted after its handlers ran.
//
//   node tools/bench-input.mjs [runs]        (default 9; against VELORIN_URL or the host)
//
// Real mouse and keyboard input in the full Chromium (software rendering), 1280 x 860, motion
// allowed (the frame loop runs between inputs, as on a learner's screen). Each run opens a fresh
// page on Home in English and does, in order: the theme button, the switch to Sinhala and back,
// a first view switch to the trainer (drawn when first shown), back Home, a first switch to the
// registration wizard, then to the trainer again, and one keystroke in the trainer's search.
// Prints the median and the largest of each over the runs.
import { launch, openPage } from '../tests/web/lib.mjs';

const runs = Math.max(1, Number(process.argv[2]) || 9);

// Watches event timing entries of this page from now on.
function watchInputs() {
  window.__inputs = [];
  new PerformanceObserver(list => {
    for (const e of list.getEntries()) if (e.interactionId) window.__inputs.push(e.duration);
  }).observe({ type: 'event', durationThreshold: 16, buffered: false });
}

// The longest input-to-paint of the interaction done by act (ms; the entries of one click are
// its pointerdown, pointerup and click).
async function measure(page, act) {
  await page.evaluate(() => { window.__inputs = []; });
  await act();
  // Event timing entries arrive after the next paint; two frames and a task are enough.
  await page.evaluate(() => new Promise(r => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(r, 50)))));
  return page.evaluate(() => Math.max(0, ...window.__inputs));
}

const STEPS = [
  ['theme', page => page.click('#themeBtn')],
  ['language to Sinhala', page => page.click('header [data-lang="si"]')],
  ['language to English', page => page.click('header [data-lang="en"]')],
  ['view: trainer (first)', page => page.click('nav.main a[href="#learn"]')],
  ['view: Home', page => page.click('nav.main a[href="#home"]')],
  ['view: wizard (first)', page => page.click('nav.main a[href="#courses"]')],
  ['view: trainer again', page => page.click('nav.main a[href="#learn"]')],
  ['search keystroke "e"', async page => { await page.click('#lq'); await page.evaluate(() => { window.__inputs = []; }); await page.keyboard.press('e'); }],
];

const { browser, close } = await launch();
const results = Object.fromEntries(STEPS.map(([name]) => [name, []]));
for (let i = 0; i < runs; i++) {
  const { page, context } = await openPage(browser, {
    storage: { vel_lang: '"en"' }, reducedMotion: 'no-preference', init: [[watchInputs]],
  });
  await page.evaluate(() => new Promise(r => setTimeout(r, 500)));
  for (const [name, act] of STEPS) results[name].push(await measure(page, () => act(page)));
  await context.close();
}
await close();

const median = a => { const s = [...a].sort((x, y) => x - y); return s[Math.floor(s.length / 2)]; };
console.log(`input to next paint (event timing duration, ms; entries under 16 ms read as 0), ${runs} runs`);
for (const [name, values] of Object.entries(results)) {
  console.log(`  ${name.padEnd(24)} median ${String(Math.round(median(values))).padStart(4)}   max ${String(Math.round(Math.max(...values))).padStart(4)}`);
}
