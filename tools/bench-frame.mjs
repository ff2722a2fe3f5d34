#!/usr/bin/env node
// Script time per animation frame on Home: the one frame loop drawing the backdrop discs, the
// mascot's trail, the voice wave and moving the mascot, taken from Chromium's performance
// timeline (a trace of the page's main thread), and the long tasks while the page sits idle.
//
//   node tools/bench-frame.mjs [seconds] [runs]    (against VELORIN_URL or http://127.0.0.1:47651/)
//
// Headless Chromium with software rendering, a 1280 × 860 window, motion allowed, dark theme.
// Each run opens a fresh page, scrolls the voice panel into view, lets the mascot fly in for
// 2 s, then traces for the given
// seconds (default 5) without touching the page. Prints, per run and over all frames: the
// frames traced, the median, 95th percentile and largest script time of a frame callback (wall
// time, and the main thread's own CPU time, which a busy machine inflates less), the main
// thread's busy share, and the tasks of 50 ms or more (with their largest inner event and their
// own CPU time: on a busy machine a task may be long only because it waited for a core).
import { launch, BASE } from '../tests/web/lib.mjs';

const seconds = Number(process.argv[2]) || 5;
const runs = Number(process.argv[3]) || 3;
const LONG = 50;

const pct = (a, p) => {
  const s = [...a].sort((x, y) => x - y);
  return s.length ? s[Math.min(s.length - 1, Math.ceil(p * s.length) - 1)] : NaN;
};
const ms = v => v.toFixed(3) + ' ms';

// One run: { frames: [ms, ...], busy: share of the traced time, long: [ms, ...] }.
async function run(browser) {
  const context = await browser.newContext({
    viewport: { width: 1280, height: 860 }, reducedMotion: 'no-preference', colorScheme: 'dark',
  });
  await context.addInitScript(() => localStorage.setItem('vel_lang', '"en"'));
  await context.route(url => !url.href.startsWith(BASE), route => route.abort());
  const page = await context.newPage();
  await page.goto(BASE, { waitUntil: 'load' });
  // The voice panel sits just below the first screen: bring it into view, so that the wave
  // (drawn only while it can be seen) is part of every frame.
  await page.evaluate(() => document.getElementById('wave').scrollIntoView({ block: 'center', behavior: 'instant' }));
  await page.waitForTimeout(2000);
  const fly0 = await page.$eval('#fly', el => el.style.transform);
  const alive = await page.waitForFunction(fly0 => {
    const wave = document.getElementById('wave');
    const d = wave.getContext('2d').getImageData(0, 0, wave.width, wave.height).data;
    let drawn = false;
    for (let i = 3; i < d.length && !drawn; i += 4) drawn = d[i] > 0;
    return drawn && document.getElementById('fly').style.transform !== fly0;
  }, fly0, { timeout: 20000 }).then(() => true, () => false);
  if (!alive) throw new Error('the mascot or the wave is not moving: is motion reduced?');

  await browser.startTracing(page, { categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
  await page.waitForTimeout(seconds * 1000);
  const trace = JSON.parse((await browser.stopTracing()).toString('utf8'));
  await context.close();

  const events = trace.traceEvents || trace;
  const raf = events.filter(e => e.name === 'FireAnimationFrame' && e.ph === 'X');
  if (!raf.length) throw new Error('no animation frames in the trace');
  // The page's main thread is the one that runs the frame callbacks.
  const { pid, tid } = raf[0];
  const tasks = events.filter(e => e.pid === pid && e.tid === tid && e.ph === 'X' &&
    (e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask'));
  const start = Math.min(...raf.map(e => e.ts)), end = Math.max(...raf.map(e => e.ts + e.dur));
  const inWindow = tasks.filter(e => e.ts >= start && e.ts + e.dur <= end);
  const busy = inWindow.reduce((s, e) => s + e.dur, 0) / (end - start);
  return {
    frames: raf.filter(e => e.pid === pid && e.tid === tid).map(e => e.dur / 1000),
    cpu: raf.filter(e => e.pid === pid && e.tid === tid && e.tdur !== undefined).map(e => e.tdur / 1000),
    busy,
    long: inWindow.filter(e => e.dur / 1000 >= LONG).map(e => e.dur / 1000),
    // What each long task spent its time on: its largest inner event.
    longWhat: inWindow.filter(e => e.dur / 1000 >= LONG).map(t => {
      const inner = events.filter(e => e.pid === pid && e.tid === tid && e.ph === 'X' && e !== t &&
        e.ts >= t.ts && e.ts + e.dur <= t.ts + t.dur && e.name !== 'RunTask' && e.name !== 'ThreadControllerImpl::RunTask');
      const top = inner.sort((a, b) => b.dur - a.dur)[0];
      // The task's own CPU time tells work from waiting for a core.
      const cpu = t.tdur !== undefined ? ', CPU ' + (t.tdur / 1000).toFixed(0) + ' ms' : '';
      return (top ? top.name + ' ' + (top.dur / 1000).toFixed(0) + ' ms' : '?') + cpu;
    }),
  };
}

const b = await launch();
const all = [], cpuAll = [];
let longAll = [];
try {
  console.log(`Home at 1280 x 860, motion allowed: script time per animation frame, ${seconds} s traced per run`);
  for (let i = 0; i < runs; i++) {
    const r = await run(b.browser);
    all.push(...r.frames);
    cpuAll.push(...r.cpu);
    longAll = longAll.concat(r.long);
    console.log(`run ${i + 1}: ${String(r.frames.length).padStart(4)} frames  median ${ms(pct(r.frames, 0.5))}` +
      `  p95 ${ms(pct(r.frames, 0.95))}  max ${ms(Math.max(...r.frames))}` +
      `  (CPU median ${ms(pct(r.cpu, 0.5))}, p95 ${ms(pct(r.cpu, 0.95))})` +
      `  main thread busy ${(100 * r.busy).toFixed(1)} %  tasks >= ${LONG} ms: ` +
      (r.long.length ? r.long.map((v, k) => v.toFixed(0) + ' ms (' + r.longWhat[k] + ')').join(', ') : 'none'));
  }
} finally {
  await b.close();
}
console.log(`all:   ${String(all.length).padStart(4)} frames  median ${ms(pct(all, 0.5))}  p95 ${ms(pct(all, 0.95))}` +
  `  (CPU median ${ms(pct(cpuAll, 0.5))}, p95 ${ms(pct(cpuAll, 0.95))})  long tasks ${longAll.length}`);
