// Themes, tokens and the look helpers: which theme applies, the theme button, live following of
// the system scheme, canvas colours, hexA, burst, reduced motion, the navigation breakpoint and
// keyboard focus.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { launch, openPage, moduleScript, pageStarted } from './lib.mjs';

const DARK_BG = '#0A1020', LIGHT_BG = '#F5F6FB';

let browser, close;
before(async () => ({ browser, close } = await launch()));
after(() => close());

// The computed --bg, the root's colour scheme and the stored choice.
async function look(page) {
  return page.evaluate(() => {
    const cs = getComputedStyle(document.documentElement);
    return {
      bg: cs.getPropertyValue('--bg').trim().toUpperCase(),
      scheme: cs.colorScheme,
      stored: localStorage.getItem('vel_theme'),
    };
  });
}

// The look section (COL, readColors, hexA, burst) run on its own inside the loaded page, so its
// helpers can be called directly. It reads the page's real style sheet.
const LOOK_SRC = await moduleScript('scripts/look.js', '__look');
// A second copy of the look module, reading reduced motion as rm says.
async function loadLook(page, rm) {
  await page.emulateMedia({ reducedMotion: rm ? 'reduce' : 'no-preference' });
  await page.evaluate(src => (0, eval)(src), LOOK_SRC);
  await page.emulateMedia({ reducedMotion: 'reduce' });
}

test('the stored choice wins over the system scheme; without one the system decides', async () => {
  const cases = [
    // [system, stored vel_theme, expected background]
    ['light', null, LIGHT_BG],
    ['dark', null, DARK_BG],
    ['dark', '"light"', LIGHT_BG],
    ['light', '"dark"', DARK_BG],
    // An unknown stored value matches no rule: the page follows the system.
    ['light', '"blue"', LIGHT_BG],
    ['dark', '"blue"', DARK_BG],
  ];
  for (const [system, stored, bg] of cases) {
    const { page, context, errors } = await openPage(browser, {
      colorScheme: system, storage: stored ? { vel_lang: '"en"', vel_theme: stored } : { vel_lang: '"en"' },
    });
    const got = await look(page);
    const label = `system ${system}, stored ${stored}`;
    assert.equal(got.bg, bg, label);
    assert.equal(got.scheme, bg === LIGHT_BG ? 'light' : 'dark', label);
    assert.deepEqual(errors, [], label);
    await context.close();
  }
});

test('the theme button switches, stores, and the choice survives a reload', async () => {
  const { page, context, errors } = await openPage(browser, { colorScheme: 'light', storage: { vel_lang: '"en"' } });
  assert.deepEqual(await look(page), { bg: LIGHT_BG, scheme: 'light', stored: null });

  await page.click('#themeBtn');
  assert.deepEqual(await look(page), { bg: DARK_BG, scheme: 'dark', stored: '"dark"' });

  await page.reload({ waitUntil: 'load' });
  await pageStarted(page);
  assert.deepEqual(await look(page), { bg: DARK_BG, scheme: 'dark', stored: '"dark"' });

  // From then on the button alternates between the explicit themes.
  await page.click('#themeBtn');
  assert.deepEqual(await look(page), { bg: LIGHT_BG, scheme: 'light', stored: '"light"' });
  await page.click('#themeBtn');
  assert.equal((await look(page)).stored, '"dark"');
  assert.deepEqual(errors, []);
  await context.close();
});

test('an unknown stored theme is followed by dark on the next press', async () => {
  const { page, context, errors } = await openPage(browser, {
    colorScheme: 'light', storage: { vel_lang: '"en"', vel_theme: '"blue"' },
  });
  await page.click('#themeBtn');
  assert.equal((await look(page)).stored, '"dark"');
  assert.deepEqual(errors, []);
  await context.close();
});

test('with storage unusable the button still switches the open page', async () => {
  const { page, context, errors } = await openPage(browser, { colorScheme: 'dark' });
  await context.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', { get() { throw new Error('denied'); } });
  });
  await page.reload({ waitUntil: 'load' });
  await pageStarted(page);
  // The language chooser opens on every load without storage; press the button beneath it.
  await page.$eval('#themeBtn', b => b.click());
  const bg = await page.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--bg').trim());
  assert.equal(bg.toUpperCase(), LIGHT_BG);
  assert.deepEqual(errors, []);
  await context.close();
});

test('without a choice the page follows the system scheme live; a choice holds', async () => {
  const { page, context, errors } = await openPage(browser, { colorScheme: 'dark', storage: { vel_lang: '"en"' } });
  await loadLook(page, false);
  assert.equal((await look(page)).bg, DARK_BG);

  await page.emulateMedia({ colorScheme: 'light' });
  assert.equal((await look(page)).bg, LIGHT_BG);
  await page.emulateMedia({ colorScheme: 'dark' });
  assert.equal((await look(page)).bg, DARK_BG);

  await page.click('#themeBtn'); // explicit light
  await page.emulateMedia({ colorScheme: 'dark' });
  assert.equal((await look(page)).bg, LIGHT_BG);
  assert.deepEqual(errors, []);
  await context.close();
});

test('readColors takes the accents and the scheme from the active theme', async () => {
  const { page, context, errors } = await openPage(browser, { colorScheme: 'dark', storage: { vel_lang: '"en"' } });
  await loadLook(page, false);
  const col = () => page.evaluate(() => ({ ...window.__look.COL }));
  assert.deepEqual(await col(), { a: '#FFB547', c: '#FF6A4D', light: false });

  await page.evaluate(() => { document.documentElement.dataset.theme = 'light'; window.__look.readColors(); });
  assert.deepEqual(await col(), { a: '#FFB547', c: '#D9472A', light: true });

  // Empty tokens fall back to the dark accents.
  await page.evaluate(() => {
    document.documentElement.style.setProperty('--amber', ' ');
    document.documentElement.style.setProperty('--coral', ' ');
    window.__look.readColors();
  });
  assert.deepEqual(await col(), { a: '#FFB547', c: '#FF6A4D', light: true });
  assert.deepEqual(errors, []);
  await context.close();
});

test('hexA turns 3- and 6-digit hex colours, with or without "#", into rgba text', async () => {
  const { page, context, errors } = await openPage(browser, { storage: { vel_lang: '"en"' } });
  await loadLook(page, false);
  const cases = [
    ['#FFB547', 0.5, 'rgba(255,181,71,0.5)'],
    ['FFB547', 1, 'rgba(255,181,71,1)'],
    ['#ff6a4d', 0, 'rgba(255,106,77,0)'],
    ['#FA0', 0.25, 'rgba(255,170,0,0.25)'],
    ['0a1', 0.8, 'rgba(0,170,17,0.8)'],
  ];
  const got = await page.evaluate(cs => cs.map(([h, a]) => window.__look.hexA(h, a)), cases);
  assert.deepEqual(got, cases.map(c => c[2]));
  assert.deepEqual(errors, []);
  await context.close();
});

test('burst throws 18 particles from the centre of a box and leaves nothing behind', async () => {
  const { page, context, errors } = await openPage(browser, { colorScheme: 'dark', storage: { vel_lang: '"en"' } });
  await loadLook(page, false);
  const first = await page.evaluate(() => {
    // Any object answering the bounding-rectangle query will do.
    window.__look.burst({ getBoundingClientRect: () => ({ left: 100, top: 50, width: 20, height: 10 }) });
    const ps = [...document.querySelectorAll('body > i.burst')];
    return {
      n: ps.length,
      colours: ps.slice(0, 3).map(p => getComputedStyle(p).backgroundColor),
      at: [ps[0].style.left, ps[0].style.top],
      fixed: getComputedStyle(ps[0]).position,
      running: ps.every(p => p.getAnimations().length === 1),
    };
  });
  assert.deepEqual(first, {
    n: 18,
    colours: ['rgb(255, 181, 71)', 'rgb(255, 106, 77)', 'rgb(61, 220, 151)'],
    at: ['110px', '55px'],
    fixed: 'fixed',
    running: true,
  });

  // Two bursts in a row; both clean up once the longest flight (1.2 s) has ended.
  await page.evaluate(() => { window.__look.burst(document.querySelector('#themeBtn')); });
  await page.waitForFunction(() => !document.querySelector('.burst'), null, { timeout: 15000 });
  assert.deepEqual(errors, []);
  await context.close();
});

test('burst does nothing under reduced motion', async () => {
  const { page, context, errors } = await openPage(browser, { reducedMotion: 'reduce', storage: { vel_lang: '"en"' } });
  await loadLook(page, true);
  const n = await page.evaluate(() => {
    window.__look.burst(document.body);
    return document.querySelectorAll('.burst').length;
  });
  assert.equal(n, 0);
  assert.deepEqual(errors, []);
  await context.close();
});

// The entry animation of a freshly shown view, and a few looping and scroll-linked effects.
async function motion(page) {
  await page.click('nav a[href="#courses"]:visible');
  return page.evaluate(() => {
    const dur = el => el ? parseFloat(getComputedStyle(el).animationDuration) : null;
    const courses = document.getElementById('courses');
    // Read from the style, not the running animation: on a slow machine it may be over already.
    const entry = getComputedStyle(courses);
    const rv = document.querySelector('.rv');
    return {
      entry: entry.animationName === 'view-in' ? parseFloat(entry.animationDuration) * 1000 : null,
      pulse: parseFloat(getComputedStyle(document.querySelector('.live'), '::after').animationDuration),
      chip: dur(document.querySelector('.chip')),
      rvAnimation: getComputedStyle(rv).animationName,
      toast: parseFloat(getComputedStyle(document.getElementById('toast')).transitionDuration),
      scroll: getComputedStyle(document.documentElement).scrollBehavior,
      timelines: CSS.supports('animation-timeline: view()'),
    };
  });
}

test('reduced motion cuts entry, pulse, drift, reveal, transitions and smooth scrolling', async () => {
  const normal = await openPage(browser, { storage: { vel_lang: '"en"' }, reducedMotion: 'no-preference' });
  const m = await motion(normal.page);
  assert.equal(m.entry, 550);
  assert.equal(m.pulse, 2);
  assert.equal(m.chip, 6);
  assert.equal(m.toast, 0.35);
  assert.equal(m.scroll, 'smooth');
  // Reveals exist only where the browser has view timelines; elsewhere cards simply rest.
  assert.equal(m.rvAnimation, m.timelines ? 'reveal' : 'none');
  assert.deepEqual(normal.errors, []);
  await normal.context.close();

  const reduced = await openPage(browser, { reducedMotion: 'reduce', storage: { vel_lang: '"en"' } });
  const r = await motion(reduced.page);
  assert.ok(r.entry === null || r.entry < 0.01, `entry ${r.entry}`);
  assert.ok(r.pulse < 0.01 && r.chip < 0.01 && r.toast < 0.01, JSON.stringify(r));
  assert.equal(r.rvAnimation, 'none');
  assert.equal(r.scroll, 'auto');
  assert.deepEqual(reduced.errors, []);
  await reduced.context.close();
});

test('the main navigation shows above 1240 px, the strip at 1240 px and below', async () => {
  const { page, context, errors } = await openPage(browser, { viewport: { width: 1241, height: 800 }, storage: { vel_lang: '"en"' } });
  const shown = () => page.evaluate(() => ['nav.main', 'nav.strip'].map(s => {
    const el = document.querySelector(s);
    return getComputedStyle(el).display !== 'none' && el.getBoundingClientRect().width > 0;
  }));
  assert.deepEqual(await shown(), [true, false]);
  await page.setViewportSize({ width: 1240, height: 800 });
  assert.deepEqual(await shown(), [false, true]);
  await page.setViewportSize({ width: 390, height: 844 });
  assert.deepEqual(await shown(), [false, true]);
  // Nothing widens the page on a phone.
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 390);
  assert.deepEqual(errors, []);
  await context.close();
});

test('keyboard focus shows the amber outline; a text field shows an amber border instead', async () => {
  const { page, context, errors } = await openPage(browser, { colorScheme: 'dark', storage: { vel_lang: '"en"' } });
  await page.keyboard.press('Tab');
  const ring = await page.evaluate(() => {
    const cs = getComputedStyle(document.activeElement);
    return [document.activeElement !== document.body, cs.outlineStyle, cs.outlineWidth, cs.outlineColor, cs.outlineOffset];
  });
  assert.deepEqual(ring, [true, 'solid', '3px', 'rgb(255, 181, 71)', '3px']);

  await page.click('nav a[href="#lesson"]:visible');
  await page.focus('#yn');
  // The border colour eases over .2 s.
  await page.waitForFunction(() => getComputedStyle(document.getElementById('yn')).borderTopColor === 'rgb(255, 181, 71)');
  assert.equal(await page.$eval('#yn', el => getComputedStyle(el).outlineStyle), 'none');
  assert.deepEqual(errors, []);
  await context.close();
});
