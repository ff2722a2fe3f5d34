// The static markup of the page: interface-text keys, views and their render targets,
// dialog containers, and the basic accessibility of every control.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPage } from './lib.mjs';

// Every data-i18n key of the document, by area. A key that stands on several elements
// carries its number of elements; all others stand on exactly one.
const KEYS = {
  header: ['brand', 'nav_home', 'nav_learn', 'nav_courses', 'nav_about', 'nav_lesson', 'nav_apply',
    'nav_start', 'nav_time', 'nav_books', 'nav_lms', 'inst'],
  hero: ['hero_pill', 'hero_dict', 'hero_lead', 'btn_choose', 'btn_free', 'hero_now', 'chip_taught',
    'chip_taught2', 'chip_bot', 'chip_ielts', 'chip_ielts2'],
  learnEntry: ['lh_eye', 'lh_h', 'lh_k1', 'ln_voc', 'lh_p1', 'lh_go1', 'lh_k2', 'ln_phr', 'lh_p2', 'lh_go2'],
  why: ['why_eye', 'why_h', 'w1_k', 'w1_h', 'w1_p', 'w2_k', 'w2_p', 'w3_k', 'w3_p', 'w4_k', 'w4_p',
    'w5_k', 'w5_p', 'w5_b'],
  how: ['how_eye', 'how_h', 's1_h', 's1_p', 's2_h', 's2_p', 's3_h', 's3_p'],
  getApp: ['ga_eye', 'ga_h', 'ga_p', 'ga_mine', 'ga_pc', 'ga_pc_p', 'ga_pc_b', 'ga_pc_h', 'ga_exe',
    'ga_and', 'ga_and_p', 'ga_and_b', 'ga_apk', 'ga_and_h', 'ga_and_n', 'ga_ios_p', 'ga_ios_b'],
  cta: ['cta_eye', 'cta_h', 'cta_p', 'btn_wa', 'inst2'],
  courses: ['cr_eye', 'cr_h', 'cr_p', 'w_back', 'w_next', 'cr_note'],
  learn: ['ln_eye', 'ln_h', 'ln_p', 'ln_words', 'ln_phrases', 'ln_fields', 'ln_places', 'ln_normal', 'ln_slow'],
  about: ['c_lk', 'c_uk', 'c_us', 'c_exp'],
  lesson: ['ls_eye', 'ls_h', 'ls_p', 'ls_name', 'tip_k', 'tip_p', 'qz_k', 'ls_yt'],
  apply: ['ap_eye', 'ap_h', 'ap_p', 'copy', 'ap_quorvale', 'f_name', 'f_phone', 'f_email', 'f_level',
    'o_beg', 'o_int', 'o_adv', 'o_ns', 'f_goal', 'o_conv', 'o_work', 'f_time', 'o_wm', 'o_we', 'o_wk',
    'f_notes', 'f_wa', 'f_em'],
  start: ['ob_eye', 'ob_h2', 'ob_p', 'ob_k', 'ob_k2'],
  time: ['tt_eye', 'tt_h', 'tt_next', 'tt_note'],
  books: ['bk_eye', 'bk_h'],
  lms: ['lm_p'],
  chat: ['bot_sub', 'q_fix', 'q_phrase', 'q_ielts', 'q_next', 'bot_more', 'bot_gem'],
  iosSheet: ['ios_h', 'ios_1', 'ios_2', 'ios_3', 'ios_ok'],
};
const SEVERAL = {
  // both navigations; About and My courses also use theirs as the view's eyebrow
  nav_home: 2, nav_learn: 2, nav_courses: 2, nav_about: 3, nav_lesson: 2, nav_apply: 2,
  nav_start: 2, nav_time: 2, nav_books: 2, nav_lms: 3,
  btn_choose: 2, btn_wa: 2, // hero or call to action, and the About view's closing buttons
  ln_voc: 2, ln_phr: 2, // home learning cards and the Learn view's mode tabs
  c_exp: 3, copy: 2, ga_mine: 3, ob_p: 2,
};
const EXPECTED = Object.fromEntries(Object.values(KEYS).flat().map(k => [k, SEVERAL[k] || 1]));

// Each view and the ids its features render into or read.
const VIEWS = {
  home: ['say', 'wave', 'arch', 'mq', 'bars', 'wod', 'gaGrid'],
  learn: ['lcats', 'lmain', 'lhead', 'lbody', 'lq'],
  courses: ['wsteps', 'wb', 'wm', 'wback', 'wnext'],
  about: ['toc', 'bioArt'],
  lesson: ['yn', 'yc', 'phrases', 'quiz', 'sc'],
  apply: ['f', 'n', 'p', 'e', 'l', 'g', 't', 'm', 'fm', 'sw', 'se'],
  start: ['obr', 'obt', 'ol'],
  time: ['nx', 'cd', 'week'],
  books: ['fbook', 'bk'],
  lms: ['lmr', 'lmt', 'lt', 'll'],
};

let b, page, raw;

// Reads the document as served (before any script touched it) inside the page.
async function readMarkup() {
  return page.evaluate(async () => {
    const html = await (await fetch(location.href.split('#')[0], { cache: 'no-store' })).text();
    const doc = new DOMParser().parseFromString(html, 'text/html');
    const keyed = [...doc.querySelectorAll('[data-i18n], [data-i18n-html]')].map(el => ({
      key: el.dataset.i18n ?? el.dataset.i18nHtml,
      text: el.dataset.i18n != null ? el.textContent : el.innerHTML,
      tag: el.tagName.toLowerCase(),
      children: el.dataset.i18n != null ? el.children.length : 0,
    }));
    const views = [...doc.querySelectorAll('main .view')].map(v => ({ id: v.id, hidden: v.hasAttribute('hidden') }));
    const viewOf = {};
    for (const el of doc.querySelectorAll('[id]')) viewOf[el.id] = el.closest('.view')?.id ?? null;
    const ids = [...doc.querySelectorAll('[id]')].map(el => el.id);
    const hiddenAtLoad = Object.fromEntries(['bot', 'langModal', 'iosSheet']
      .map(id => [id, doc.getElementById(id)?.hasAttribute('hidden') ?? null]));

    const named = el => (el.getAttribute('aria-label') || '').trim() || el.getAttribute('aria-labelledby')
      || (el.id && doc.querySelector(`label[for="${CSS.escape(el.id)}"]`)) || el.closest('label');
    const unlabelled = [...doc.querySelectorAll('input:not([type=hidden]), select, textarea')]
      .filter(el => !named(el)).map(el => el.outerHTML.slice(0, 80));
    const buttons = [...doc.querySelectorAll('button')];
    const untyped = buttons.filter(el => !el.hasAttribute('type')).map(el => el.outerHTML.slice(0, 80));
    const nameless = buttons.filter(el => !el.textContent.trim() && !named(el)).map(el => el.outerHTML.slice(0, 80));
    return { keyed, views, viewOf, ids, hiddenAtLoad, unlabelled, untyped, nameless };
  });
}

before(async () => {
  b = await launch();
  ({ page } = await openPage(b.browser));
  raw = await readMarkup();
});
after(() => b?.close());

test('the markup binds every listed key, each on its intended number of elements', () => {
  const counts = {};
  for (const { key } of raw.keyed) counts[key] = (counts[key] || 0) + 1;
  assert.equal(Object.keys(EXPECTED).length, 151);
  assert.deepEqual(counts, EXPECTED);
  assert.equal(raw.keyed.length, 173);
});

test('a key on several elements has the same English text on each, and keyed elements hold text only', () => {
  const texts = {};
  for (const { key, text } of raw.keyed) (texts[key] ||= new Set()).add(text);
  const mixed = Object.entries(texts).filter(([, s]) => s.size > 1).map(([k, s]) => `${k}: ${[...s].join(' | ')}`);
  assert.deepEqual(mixed, []);
  assert.deepEqual(raw.keyed.filter(k => k.children || !k.text.trim()).map(k => `${k.tag}[${k.key}]`), []);
  // options keep their value; the key only changes the label
  assert.ok(raw.keyed.filter(k => k.tag === 'option').length >= 9);
});

test('script-built markup binds no key outside the list', async () => {
  const live = await page.evaluate(() => [...document.querySelectorAll('[data-i18n], [data-i18n-html]')]
    .map(el => el.dataset.i18n ?? el.dataset.i18nHtml));
  assert.deepEqual(live.filter(k => !(k in EXPECTED)), []);
});

test('the ten views stand in navigation order, only Home shown; dialogs start hidden', async () => {
  assert.deepEqual(raw.views.map(v => v.id), Object.keys(VIEWS));
  assert.deepEqual(raw.views.filter(v => v.hidden !== (v.id !== 'home')).map(v => v.id), []);
  assert.deepEqual(raw.hiddenAtLoad, { bot: true, langModal: true, iosSheet: true });
  const shown = await page.evaluate(() => [...document.querySelectorAll('main .view')]
    .filter(v => !v.hidden).map(v => v.id));
  assert.deepEqual(shown, ['home']);
});

test('every view holds its render targets', () => {
  const misplaced = Object.entries(VIEWS).flatMap(([view, ids]) =>
    ids.filter(id => raw.viewOf[id] !== view).map(id => `#${id} in ${raw.viewOf[id] ?? 'nothing'}, not ${view}`));
  assert.deepEqual(misplaced, []);
});

test('ids are unique, fields are labelled, buttons have a type and a name', () => {
  const dup = raw.ids.filter((id, i) => raw.ids.indexOf(id) !== i);
  assert.deepEqual(dup, []);
  assert.deepEqual(raw.unlabelled, []);
  assert.deepEqual(raw.untyped, []);
  assert.deepEqual(raw.nameless, []);
});
