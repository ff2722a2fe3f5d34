// Main-thread time of three interactions on the learn view, in Chromium:
//   search   typing "e" into the empty search box (every item scanned, 80 cards drawn)
//   topic    clicking another topic chip (chips and a 12-card list redrawn)
//   language switching the interface language (every keyed text, then every renderer)
//   review   answering a shown review card with key 3, Good (the stored record of 300 items read,
//            answered, written, the streak counted, the next card drawn)
//
//   node tools/bench-learn.mjs [runs]        (default 25)
//
// Against VELORIN_URL or http://127.0.0.1:47651/ (start the host first). Input is real mouse
// and keyboard input; each figure is the renderer main thread's task time from the input until
// the next frame has been drawn (script, style, layout, paint), less the cost of the same wait
// without input. Two clocks: CPU time of the main thread (steady on a busy machine) and wall time.
// Prints the median and the 90th percentile of each. Motion is reduced, so no animation of the
// page runs in between.
import { readFileSync } from 'node:fs';
import { launch, openPage, BASE } from '../tests/web/lib.mjs';
import { emptyReview, enterReview } from '../web/features/89-review/schedule.js';

const runs = Math.max(3, Number(process.argv[2]) || 25);

// A review record of 300 words entered a minute apart, at most 100 new a day: every run answers
// a card and finds another due.
const LD = JSON.parse(readFileSync(new URL('../web/features/88-learn/data/LD.json', import.meta.url), 'utf8'));
const REVIEW_KEYS = LD.fields.concat(LD.places).flatMap(c => c.w.map((w, i) => 'w:' + c.id + ':' + i)).slice(0, 300);
let REVIEW = { ...emptyReview(), newLimit: 100 };
REVIEW_KEYS.forEach((k, i) => { REVIEW = enterReview(REVIEW, k, Date.now() - 86400000 + i * 60000); });
const { browser, close } = await launch();

// The main thread's times so far, in ms, from the Performance domain: all tasks, and of them
// script, style and layout.
const PARTS = { task: 'TaskDuration', script: 'ScriptDuration', style: 'RecalcStyleDuration', layout: 'LayoutDuration' };
async function taskTime(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const t = {};
  for (const [k, name] of Object.entries(PARTS)) t[k] = metrics.find(m => m.name === name).value * 1000;
  return t;
}
const minus = (a, b) => Object.fromEntries(Object.keys(a).map(k => [k, a[k] - b[k]]));
const frame = page => page.evaluate(() => new Promise(r => requestAnimationFrame(() => setTimeout(r, 0))));

async function measure(timeDomain) {
  const { page, context } = await openPage(browser, {
    hash: '#learn', storage: { vel_lang: '"en"', vel_review: JSON.stringify(REVIEW) }, viewport: { width: 1280, height: 860 },
  });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable', { timeDomain });
  // Chips near the top, the panel below them: a chip click then scrolls nothing.
  await page.evaluate(() => { const c = document.getElementById('lcats'); window.scrollTo(0, c.getBoundingClientRect().top + scrollY - 220); });
  await frame(page);
  const at = sel => page.evaluate(s => {
    const r = document.querySelector(s).getBoundingClientRect();
    return { x: r.left + Math.min(r.width / 2, 40), y: r.top + r.height / 2 };
  }, sel);

  async function timed(act) {
    const t0 = await taskTime(cdp);
    await act();
    await frame(page);
    return minus(await taskTime(cdp), t0);
  }
  const nothing = async () => {};
  const chips = [await at('#lcats [data-cat="nursing"]'), await at('#lcats [data-cat="teaching"]')];
  const langs = [await at('#lang-si'), await at('#lang-en')];
  const out = { base: [], search: [], topic: [], language: [], review: [] };
  for (let i = 0; i < runs; i++) {
    out.base.push(await timed(nothing));

    await page.fill('#lq', '');
    await page.focus('#lq');
    await frame(page);
    out.search.push(await timed(() => page.keyboard.type('e')));
    await page.fill('#lq', '');
    await frame(page);

    const c = chips[i % 2];
    out.topic.push(await timed(() => page.mouse.click(c.x, c.y)));

    const l = langs[i % 2];
    out.language.push(await timed(() => page.mouse.click(l.x, l.y)));
  }
  const count = await page.evaluate(() => {
    const i = document.getElementById('lq');
    i.value = 'e';
    i.dispatchEvent(new Event('input'));
    return [document.querySelectorAll('#lbody [data-row]').length, document.querySelector('#lhead .ln-q').textContent];
  });
  await page.click('#lm-r');
  for (let i = 0; i < runs; i++) {
    await page.keyboard.press('Space');
    await page.waitForSelector('#revbody [data-answer]');
    await frame(page);
    out.review.push(await timed(() => page.keyboard.press('3')));
  }
  await context.close();
  return { out, count };
}

const q = (xs, p) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(p * s.length))]; };
try {
  console.log(`${BASE}#learn  ${runs} runs of each interaction, Chromium, 1280 x 860`);
  for (const [domain, label] of [['threadTicks', 'main-thread CPU time'], ['timeTicks', 'main-thread wall time']]) {
    const { out, count } = await measure(domain);
    const base = q(out.base.map(x => x.task), 0.5);
    if (domain === 'threadTicks') console.log(`search "e": ${count[0]} cards drawn, head ${count[1]}`);
    console.log(`\n${label} (less ${base.toFixed(2)} ms for the frame wait alone); medians of the parts`);
    console.log('interaction'.padEnd(14) + ['median', 'p90', 'script', 'style', 'layout'].map(h => h.padStart(10)).join(''));
    const ms = x => (x.toFixed(2) + ' ms').padStart(10);
    for (const k of ['search', 'topic', 'language', 'review']) {
      const xs = out[k].map(x => Math.max(0, x.task - base));
      console.log(k.padEnd(14) + ms(q(xs, 0.5)) + ms(q(xs, 0.9))
        + ['script', 'style', 'layout'].map(p => ms(q(out[k].map(x => x[p]), 0.5))).join(''));
    }
  }
} finally {
  await close();
}
