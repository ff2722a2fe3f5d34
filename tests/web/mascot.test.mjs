// The flying mascot: where it flies, how it eases, its four stages by view and scroll with their
// captions in both languages, pops and bursts, the trail of sparks, reduced motion, the narrow
// window, and the drawing itself. Timers and animation frames run on Playwright's clock,
// paused from the start.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, BASE, burstCounter } from './lib.mjs';

let b;
before(async () => { b = await launch(); });
after(() => b.close());

const T0 = new Date('2026-03-02T09:00:00+05:30').getTime();
const VIEWS = ['home', 'learn', 'courses', 'about', 'lesson', 'apply', 'start', 'time', 'books', 'lms'];
const CAPS = [
  ['I am learning!', 'මම ඉගෙන ගන්නවා!'],
  ['I can speak English!', 'මට ඉංග්‍රීසි කතා කරන්න පුළුවන්!'],
  ['I earned my certificate!', 'මම සහතිකය ලබා ගත්තා!'],
  ['I got my dream job!', 'මට සිහින රැකියාව ලැබුණා!'],
];
const SHIRTS = ['#FF8A3D', '#2B4BD8', '#6A4CC8', '#1D2D5C'];

// Records the plain-coloured circles drawn on the backdrop canvas in each frame: the sparks.
function sparkRecorder() {
  const frames = [];
  window.__sparks = frames;
  const P = CanvasRenderingContext2D.prototype;
  const clear = P.clearRect, arc = P.arc, fill = P.fill;
  // The colour as the page wrote it (reading it back rounds the opacity).
  const fs = Object.getOwnPropertyDescriptor(P, 'fillStyle');
  Object.defineProperty(P, 'fillStyle', {
    get() { return fs.get.call(this); },
    set(v) { this.__fill = v; fs.set.call(this, v); },
  });
  let last = null;
  P.clearRect = function (...a) {
    if (this.canvas.id === 'stage') { frames.push([]); if (frames.length > 60) frames.shift(); }
    return clear.apply(this, a);
  };
  P.arc = function (...a) { if (this.canvas.id === 'stage') last = a; return arc.apply(this, a); };
  P.fill = function (...a) {
    if (this.canvas.id === 'stage' && typeof this.__fill === 'string' && frames.length) {
      frames[frames.length - 1].push({ colour: this.__fill, x: last[0], y: last[1], r: last[2] });
    }
    return fill.apply(this, a);
  };
}

// Keeps the time each animation frame was given. The clock pauses a moment after the page
// starts, a moment that grows on a busy machine, so the first frame's time is read, not assumed.
function frameClock() {
  const raf = window.requestAnimationFrame;
  window.requestAnimationFrame = cb => raf(t => { window.__frameT = t; cb(t); });
}

// Where the flight aims at the top of Home at frame time now: the slow sway adds
// 0.04 × sin(0.00025 × now) to the path's position.
function aim(now, vw, vh, w, h) {
  const narrow = vw < 760, t = 0.04 * Math.sin(0.00025 * now), half = vw / 2 - w / 2;
  const wave = Math.cos(2 * Math.PI * t);
  return {
    x: half + Math.sin(3 * Math.PI * t + 0.9) * (half - (narrow ? 6 : 30)),
    y: narrow ? vh * 0.64 - h / 2 + wave * vh * 0.1 : vh * 0.56 - h / 2 + wave * vh * 0.16,
    r: 12 * Math.sin(6 * Math.PI * t),
    ry: 26 * Math.cos(3 * Math.PI * t),
  };
}
// The first frame moves 7.5 % of the way from (−200, 200), upright and unturned.
async function firstStep(page, vw, vh, w, h) {
  const a = aim(await page.evaluate(() => window.__frameT), vw, vh, w, h);
  return { x: -200 + 0.075 * (a.x + 200), y: 200 + 0.075 * (a.y - 200), r: 0.075 * a.r, ry: 0.075 * a.ry };
}
const near = (got, want, tol = 0.06) => Object.keys(want).every(k => Math.abs(got[k] - want[k]) <= tol);

// A page on the real host with its clock paused at T0 before the first script runs.
async function open({ hash = '', motion = true, init = [], ...ctx } = {}) {
  const context = await b.browser.newContext({
    viewport: { width: 1280, height: 800 }, reducedMotion: motion ? 'no-preference' : 'reduce', ...ctx,
  });
  await context.clock.install({ time: T0 });
  await context.clock.pauseAt(T0);
  await context.route(url => !url.href.startsWith(BASE), route => route.abort());
  await context.addInitScript(() => localStorage.setItem('vel_lang', '"en"'));
  await context.addInitScript(sparkRecorder);
  await context.addInitScript(burstCounter);
  await context.addInitScript(frameClock);
  for (const f of init) await context.addInitScript(f);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e));
  await page.goto(BASE + hash, { waitUntil: 'load' });
  return { page, context, errors };
}
const frames = (page, n) => page.clock.runFor(16 * n);
// Waits for the browser's next rendering update: the scroll events and resize observations
// that the page reads scroll positions from are delivered there, in real time, not on the clock.
const rendered = page => page.evaluate(() => new Promise(res => {
  const el = document.createElement('i');
  el.style.position = 'fixed';
  document.body.append(el);
  new ResizeObserver((_, ro) => { ro.disconnect(); el.remove(); res(); }).observe(el);
}));
// Resizes the window and waits until the page has handled the resize event.
async function resize(page, size) {
  const seen = page.evaluate(() => new Promise(res => addEventListener('resize', res, { once: true })));
  await page.setViewportSize(size);
  await seen;
}

// The box's offset and the inner layer's turn, tilt and scale, as written.
const place = page => page.evaluate(() => {
  const num = s => (s.match(/-?[\d.]+/g) || []).map(Number);
  const [x, y] = num(/translate3d\((.*)\)/.exec(document.getElementById('fly').style.transform)[1]);
  const inner = document.getElementById('in').style.transform;
  const [p, ry, r, s] = num(inner);
  return { x, y, r, ry, s, p, inner: inner.replace(/-?[\d.]+/g, '#') };
});
// The stage on show: visible accessory groups, shirt colours, caption, and whether it pops.
const shown = page => page.evaluate(() => {
  const fly = document.getElementById('fly');
  return {
    groups: [0, 1, 2, 3].filter(k => [...fly.querySelectorAll('.a' + k)].every(g => getComputedStyle(g).display !== 'none')),
    shirt: [...new Set([...fly.querySelectorAll('.cl')].map(e => e.getAttribute('fill')))],
    cap: document.getElementById('word').textContent,
    pop: [fly.querySelector('svg').classList.contains('pop'), document.getElementById('cap').classList.contains('pop')],
    bursts: window.__bursts,
  };
});
// Forgets earlier pops and confetti, so the next change shows on its own.
const settle = page => page.evaluate(() => {
  document.querySelectorAll('#fly .pop').forEach(el => el.classList.remove('pop'));
  window.__bursts = 0;
});
const goTo = async (page, id) => {
  await page.evaluate(id => new Promise(res => {
    if (location.hash === '#' + id) return res();
    addEventListener('hashchange', res, { once: true });
    location.hash = '#' + id;
  }), id);
  await rendered(page);
};

test('on a 1280 × 800 window at the top of Home it flies in from the left towards (1003.7, 488)', async () => {
  const { page, context, errors } = await open();
  // Placed where the flight starts before any frame; the first stage pops there, with no confetti.
  assert.deepEqual(await place(page), { x: -200, y: 200, r: 0, ry: 0, s: 1, p: 500, inner: 'perspective(#px) rotateY(#deg) rotate(#deg) scale(#)' });
  assert.deepEqual(await shown(page), { groups: [0], shirt: ['#FF8A3D'], cap: 'I am learning!', pop: [true, true], bursts: 0 });

  // At time 0 it aims at (1003.7, 488), turned 26°; the first frame moves 7.5 % of the way there
  // (from where the sway has taken the aim by the frame's time).
  const a0 = aim(0, 1280, 800, 128, 176);
  assert.ok(near(a0, { x: 1003.7, y: 488, r: 0, ry: 26 }), JSON.stringify(a0));
  await frames(page, 1);
  const f1 = await place(page);
  const want = await firstStep(page, 1280, 800, 128, 176);
  assert.ok(near(f1, want) && f1.s === 1, JSON.stringify({ f1, want }));

  // And keeps easing in, each frame a shorter step.
  const xs = [f1.x];
  for (let k = 0; k < 4; k++) { await frames(page, 1); xs.push((await place(page)).x); }
  const steps = xs.slice(1).map((x, k) => x - xs[k]);
  assert.ok(steps.every((d, k) => d > 0 && (!k || d < steps[k - 1])), 'easing in: ' + steps);
  assert.deepEqual(errors, []);
  await context.close();
});

test('stages follow the view and the scroll, with their captions in English and Sinhala', async () => {
  const { page, context, errors } = await open();
  await frames(page, 1);
  // At the top of each view: home, learn, courses 0; about, lesson, apply 1; start, time, books 2; lms 3.
  const want = [0, 0, 0, 1, 1, 1, 2, 2, 2, 3];
  for (let k = 0; k < VIEWS.length; k++) {
    await goTo(page, VIEWS[k]);
    await frames(page, 2);
    const s = await shown(page);
    assert.deepEqual([s.groups, s.shirt, s.cap], [[want[k]], [SHIRTS[want[k]]], CAPS[want[k]][0]], VIEWS[k]);
  }
  // Back at the top of Home: the book and "I am learning!" again.
  await goTo(page, 'home');
  await frames(page, 2);
  assert.deepEqual((await shown(page)).groups, [0]);

  // Scrolling adds up to one stage: Home only at the very bottom, About likewise to stage 2.
  const scrollTo = f => page.evaluate(f => window.scrollTo({ top: f * (document.documentElement.scrollHeight - innerHeight), behavior: 'instant' }), f);
  for (const [view, f, stage] of [['home', 0.95, 0], ['home', 1, 1], ['about', 0.98, 1], ['about', 1, 2], ['lms', 1, 3]]) {
    await goTo(page, view);
    await frames(page, 1);
    await scrollTo(f);
    await rendered(page);
    await frames(page, 2);
    assert.deepEqual((await shown(page)).groups, [stage], `${view} at ${f}`);
  }

  // Sinhala re-captions the stage on show without popping or throwing confetti.
  await goTo(page, 'apply');
  await frames(page, 20);
  await settle(page);
  await page.click('#lang-si');
  await frames(page, 2);
  let s = await shown(page);
  assert.deepEqual([s.cap, s.pop, s.bursts], [CAPS[1][1], [false, false], 0]);
  assert.equal(await page.$eval('#cap', el => getComputedStyle(el).fontSize), '11px');
  for (const [view, stage] of [['time', 2], ['lms', 3], ['home', 0]]) {
    await goTo(page, view);
    await frames(page, 2);
    assert.equal((await shown(page)).cap, CAPS[stage][1], view);
  }
  await page.click('#lang-en');
  assert.equal((await shown(page)).cap, CAPS[0][0]);
  assert.equal(await page.$eval('#cap', el => getComputedStyle(el).fontSize), '12px');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a stage change pops; confetti only once the box is on screen', async () => {
  const { page, context } = await open({ hash: '#lms' });
  await settle(page);
  // The first frame finds stage 3 while the box is still far off to the left.
  await frames(page, 1);
  let s = await shown(page);
  assert.ok((await place(page)).x <= -50);
  assert.deepEqual([s.groups, s.pop, s.bursts], [[3], [true, true], 0]);

  // On screen, a change pops and bursts (18 pieces).
  await frames(page, 20);
  assert.ok((await place(page)).x > -50);
  await settle(page);
  await goTo(page, 'home');
  await frames(page, 2);
  s = await shown(page);
  assert.deepEqual([s.groups, s.pop, s.bursts], [[0], [true, true], 18]);
  await context.close();
});

test('reduced motion: the bottom-left corner, upright; stage and place change only on a resize', async () => {
  const { page, context, errors } = await open({ motion: false });
  await frames(page, 2);
  assert.deepEqual(await place(page), { x: 16, y: 800 - 176 - 16, r: 0, ry: 0, s: 1, p: 500, inner: 'perspective(#px) rotateY(#deg) rotate(#deg) scale(#)' });
  assert.deepEqual(await shown(page), { groups: [0], shirt: ['#FF8A3D'], cap: 'I am learning!', pop: [false, false], bursts: 0 });

  // Changing views alone leaves everything as it was.
  await goTo(page, 'lms');
  await frames(page, 30);
  assert.equal((await place(page)).y, 608);
  assert.deepEqual((await shown(page)).groups, [0]);

  // A resize places it again and works out the stage for the view on show, still without effects.
  await resize(page, { width: 1000, height: 700 });
  await frames(page, 2);
  const p = await place(page);
  assert.deepEqual([p.x, p.y, p.r, p.ry, p.s], [16, 700 - 176 - 16, 0, 0, 1]);
  assert.deepEqual(await shown(page), { groups: [3], shirt: ['#1D2D5C'], cap: 'I got my dream job!', pop: [false, false], bursts: 0 });

  // No sparks, and the drawing's loops have stopped.
  assert.deepEqual((await page.evaluate(() => window.__sparks)).flat(), []);
  assert.equal(await page.evaluate(() => document.getAnimations().filter(a =>
    a.timeline === document.timeline && a.playState === 'running').length), 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a 390 × 844 window uses the narrow constants', async () => {
  const { page, context } = await open({ viewport: { width: 390, height: 844 } });
  const look = await page.evaluate(() => {
    const fly = document.getElementById('fly'), cap = getComputedStyle(document.getElementById('cap'));
    return [fly.offsetWidth, fly.offsetHeight, cap.top, cap.maxWidth, cap.fontSize, cap.padding];
  });
  assert.deepEqual(look, [78, 108, '-18px', '130px', '10px', '4px 8px']);

  // At time 0: 195 − 39 + sin(0.9) × (195 − 39 − 6) and 0.64 × 844 − 54 + 0.1 × 844.
  assert.ok(near(aim(0, 390, 844, 78, 108), { x: 273.5, y: 570.6 }));
  await frames(page, 1);
  const f1 = await place(page);
  const want = await firstStep(page, 390, 844, 78, 108);
  assert.ok(near(f1, want), JSON.stringify({ f1, want }));

  // Once in, it swings between 6 px from either edge, around 64 % of the height.
  await frames(page, 100);
  const xs = [], ys = [];
  for (let k = 0; k < 12; k++) {
    await frames(page, 5);
    const p = await place(page);
    xs.push(p.x); ys.push(p.y);
  }
  assert.ok(xs.every(x => x >= 6 - 0.5 && x <= 390 - 78 - 6 + 0.5), 'x ' + xs);
  assert.ok(ys.every(y => y >= 0.54 * 844 - 54 - 0.5 && y <= 0.74 * 844 - 54 + 0.5), 'y ' + ys);
  await context.close();
});

test('the trail: at most 26 sparks on the backdrop, amber and every third coral, fading as they shrink', async () => {
  // Every draw of chance succeeds, so a spark would be added on every moving frame.
  const { page, context } = await open({ colorScheme: 'dark', init: [() => { Math.random = () => 0.25; }] });
  await frames(page, 45);
  const all = await page.evaluate(() => window.__sparks);
  const counts = all.map(f => f.length);
  assert.equal(Math.max(...counts), 26, 'capped: ' + counts);
  for (const f of all) {
    for (const sp of f) {
      const m = /^rgba\((\d+,\d+,\d+),([\d.e-]+)\)$/.exec(sp.colour);
      assert.ok(m && (m[1] === '255,181,71' || m[1] === '255,106,77'), sp.colour);
      const life = Number(m[2]) / 0.55;
      assert.ok(life > 0 && life <= 1 - 0.035 + 1e-9, 'life ' + life);
      // Radius 1 + 1.6 × 0.25 = 1.4 at full life, shrinking with it.
      assert.ok(Math.abs(sp.r - 1.4 * life) < 1e-9, `radius ${sp.r} at life ${life}`);
    }
  }
  // Drawn newest first; the spark at a list position divisible by three is coral.
  const full = all.find(f => f.length === 26);
  assert.deepEqual(full.map(sp => sp.colour.startsWith('rgba(255,106,77')), [...Array(26).keys()].reverse().map(i => i % 3 === 0));
  await context.close();
});

test('the drawing: its parts and loops, out of reach of the pointer, assistive technology and print', async () => {
  const { page, context } = await open({ colorScheme: 'light' });
  const d = await page.evaluate(() => {
    const fly = document.getElementById('fly');
    const cs = el => getComputedStyle(el);
    const anim = sel => {
      const els = [...fly.querySelectorAll(sel)];
      return els.map(el => [cs(el).animationDuration, cs(el).animationIterationCount, cs(el).animationDelay]);
    };
    return {
      hidden: fly.getAttribute('aria-hidden'),
      box: [cs(fly).position, cs(fly).zIndex, cs(fly).pointerEvents, cs(fly).willChange],
      parts: ['.kid', '.eyes', '.arm-r', '.land', '.orbit', '.a0', '.a1', '.a2', '.a3', '.sw', '.cf', '.cl']
        .map(s => fly.querySelectorAll(s).length),
      lands: fly.querySelectorAll('.land > *').length,
      loops: {
        land: anim('.land'), orbit: anim('.orbit'), kid: anim('.kid'), eyes: anim('.eyes'),
        sw: anim('.sw path'), cf: anim('.cf > *').slice(0, 4),
      },
      cap: [cs(document.getElementById('cap')).backgroundColor, cs(document.getElementById('cap')).color],
    };
  });
  assert.equal(d.hidden, 'true');
  assert.deepEqual(d.box, ['fixed', '40', 'none', 'transform']);
  assert.ok(d.parts.every(n => n > 0), 'every part: ' + d.parts);
  assert.equal(d.parts[11], 3, 'shirt and two sleeves');
  assert.equal(d.lands, 2, 'the lands drawn twice');
  const loop = (s, delay = '0s') => [s, 'infinite', delay];
  assert.deepEqual(d.loops, {
    land: [loop('7s')], orbit: [loop('5s'), loop('5s')], kid: [loop('2.2s')], eyes: [loop('4.5s')],
    sw: [loop('1.1s'), loop('1.1s', '0.2s')],
    cf: [loop('1.4s'), loop('1.4s', '0.5s'), loop('1.4s'), loop('1.4s', '0.5s')],
  });
  // The light theme's bubble: ink ground, page-coloured text.
  assert.deepEqual(d.cap, ['rgb(14, 23, 48)', 'rgb(245, 246, 251)']);
  await page.emulateMedia({ media: 'print' });
  assert.equal(await page.$eval('#fly', el => getComputedStyle(el).display), 'none');
  await context.close();
});
