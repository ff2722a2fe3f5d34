// About view: table of contents (built, following the scroll, jumping), and the biography in
// the interface language.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPage, settle, finishAnimations } from './lib.mjs';
import { SI } from '../static/lib.mjs';

const LABELS = [
  'English education', 'IELTS and PTE coaching', 'Qualifications', 'Quorvale University',
  'Research', 'Author and writer', 'Student development', 'International outlook',
  'Mission and vision', 'Public profiles',
];

let b;
before(async () => { b = await launch(); });
after(() => b.close());

// The About view in English (a stored language keeps the first-visit chooser away from the
// clicks below), once its entry animation has run.
async function about(opts = {}) {
  const p = await openPage(b.browser, { hash: '#about', lang: 'en', ...opts });
  await p.page.waitForSelector('#toc [data-ti].on', { state: 'attached' });
  await finishAnimations(p.page);
  return p;
}

// The table-of-contents index that carries "on", or -1 (none) / -2 (several).
const active = page => page.evaluate(() => {
  const on = [...document.querySelectorAll('#toc [data-ti]')].filter(x => x.classList.contains('on'));
  return on.length === 1 ? +on[0].dataset.ti : on.length ? -2 : -1;
});

// Scrolls so that section i's top edge sits at the given fraction of the window height,
// then lets the scroll event run.
const placeSection = (page, i, frac) => page.evaluate(async ([i, frac]) => {
  const s = document.querySelectorAll('#bioArt .bio-sec')[i];
  const y = s.getBoundingClientRect().top + scrollY - innerHeight * frac;
  scrollTo({ top: y, behavior: 'instant' });
  await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
  return s.getBoundingClientRect().top / innerHeight;
}, [i, frac]);

test('table of contents lists the ten sections in order, numbered 01 to 10', async () => {
  const { page, context, errors } = await about();
  const toc = await page.evaluate(() => ({
    items: [...document.querySelectorAll('#toc > *')].map(x => ({
      tag: x.tagName, type: x.type, ti: x.dataset.ti,
      num: x.querySelector('span')?.textContent, text: x.textContent,
    })),
    sections: [...document.querySelectorAll('#bioArt .bio-sec')].map(s => s.dataset.t),
  }));
  assert.deepEqual(toc.sections, LABELS);
  assert.deepEqual(toc.items, LABELS.map((t, i) => {
    const num = String(i + 1).padStart(2, '0');
    return { tag: 'BUTTON', type: 'button', ti: String(i), num, text: num + t };
  }));
  assert.equal(await active(page), 0, 'first entry active at the top of the view');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the active entry is the last section whose top has passed 40 % of the window', async () => {
  const { page, context, errors } = await about();
  // [section, where its top is placed (fraction of window height), expected entry]
  const cases = [
    [3, 0.39, 3], [3, 0.41, 2], [1, 0.2, 1], [6, 0.05, 6], [8, 0.39, 8], [0, 0.5, 0],
  ];
  for (const [i, frac, want] of cases) {
    const at = await placeSection(page, i, frac);
    assert.ok(Math.abs(at - frac) < 0.01, `section ${i} could be placed (at ${at})`);
    assert.equal(await active(page), want, `section ${i} top at ${frac} of the window`);
  }
  // Scrolled to the very end: the last section is the one being read.
  await page.evaluate(() => scrollTo({ top: document.documentElement.scrollHeight, behavior: 'instant' }));
  await settle(page);
  assert.equal(await active(page), 9);
  // Back at the top of the view: the first entry again.
  await page.evaluate(() => scrollTo({ top: 0, behavior: 'instant' }));
  await settle(page);
  assert.equal(await active(page), 0);
  assert.deepEqual(errors, []);
  await context.close();
});

test('scrolling on another view leaves the table of contents alone', async () => {
  const { page, context, errors } = await about();
  await placeSection(page, 5, 0.2);
  assert.equal(await active(page), 5);
  await page.evaluate(() => document.querySelector('a[href="#home"]').click());
  await page.waitForFunction(() => document.getElementById('about').hidden);
  await page.evaluate(() => scrollTo({ top: 400, behavior: 'instant' }));
  await settle(page);
  await page.evaluate(() => scrollTo({ top: 0, behavior: 'instant' }));
  await settle(page);
  assert.equal(await active(page), 5);
  assert.deepEqual(errors, []);
  await context.close();
});

test('an entry jumps to its section, 120 px below the top of the window', async () => {
  for (const reducedMotion of ['no-preference', 'reduce']) {
    const { page, context, errors } = await about({ reducedMotion });
    // Where section i stands: landed when its top is 120 px down, or as close as the end of
    // the page allows.
    await page.evaluate(() => {
      window.where = i => {
        const top = document.querySelectorAll('#bioArt .bio-sec')[i].getBoundingClientRect().top;
        const maxed = scrollY + innerHeight >= document.documentElement.scrollHeight - 1;
        return { top, landed: Math.abs(top - 120) < 1.5 || (maxed && top >= 119) };
      };
    });
    for (const i of [6, 2, 9]) {
      // Measured in the same task as the click: only the reduced-motion jump is there already.
      const now = await page.evaluate(i => {
        document.querySelector(`#toc [data-ti="${i}"]`).click();
        return window.where(i);
      }, i);
      assert.equal(now.landed, reducedMotion === 'reduce', `${reducedMotion}: section ${i} at ${now.top} right after the click`);
      await settle(page);
      const end = await page.evaluate(i => window.where(i), i);
      assert.ok(end.landed, `${reducedMotion}: section ${i} lands at ${end.top}`);
      assert.equal(await active(page), i);
    }
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('at 900 px and narrower the table of contents is hidden and the biography takes the width', async () => {
  for (const [width, tocShown] of [[1280, true], [901, true], [900, false], [390, false]]) {
    const { page, context, errors } = await about({ viewport: { width, height: 844 } });
    const r = await page.evaluate(() => {
      const toc = document.getElementById('toc'), art = document.getElementById('bioArt');
      const wrap = art.parentElement, cs = getComputedStyle(wrap);
      const inner = wrap.clientWidth - parseFloat(cs.paddingLeft) - parseFloat(cs.paddingRight);
      return { shown: getComputedStyle(toc).display !== 'none', full: Math.abs(art.offsetWidth - inner) < 1 };
    });
    assert.equal(r.shown, tocShown, `table of contents at ${width} px`);
    assert.equal(r.full, !tocShown, `biography width at ${width} px`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('on a Sinhala page the biography, its principles and the contents are Sinhala; English comes back whole', async () => {
  const { page, context, errors } = await about();
  const text = () => page.evaluate(() => ({
    toc: [...document.querySelectorAll('#toc [data-ti]')].map(x => x.textContent),
    bio: document.getElementById('bioArt').innerHTML,
    principles: [...document.querySelectorAll('#bioArt .bio-sec')[0].querySelectorAll('.bio-list li')].map(li => li.innerHTML),
    // the article's own texts that stay in Latin letters when Sinhala
    latin: [...document.querySelectorAll('#bioArt p, #bioArt li, #bioArt h3, #bioArt small, #bioArt .eyebrow')]
      .filter(el => !/[\u0D80-\u0DFF]/.test(el.textContent)).map(el => el.textContent.slice(0, 40)),
  }));
  const en = await text();
  await page.click('#lang-si');
  const si = await text();
  assert.deepEqual(si.toc.map(t => t.slice(2)), ['ඉංග්‍රීසි අධ්‍යාපනය', 'IELTS සහ PTE පුහුණුව', 'සුදුසුකම්', 'Quorvale විශ්වවිද්‍යාලය',
    'පර්යේෂණ', 'කතෘ සහ ලේඛක', 'සිසු සංවර්ධනය', 'ජාත්‍යන්තර දැක්ම', 'මෙහෙවර සහ දැක්ම', 'පොදු පැතිකඩ']);
  assert.equal(await active(page), 0, 'the contents stay in step after the switch');
  assert.deepEqual(si.principles, ['b1_l1', 'b1_l2', 'b1_l3', 'b1_l4', 'b1_l5'].map(k => SI[k]));
  assert.ok(si.principles.every(p => /^<b>[\u0D80-\u0DFF\u200D ]+\.<\/b> /.test(p)));
  // Only names stay Latin: degree titles, works' titles, brands.
  assert.deepEqual(si.latin.filter(t => !/^(PhD|MA|BA|PGCert|Diploma|Certified|Online|YouTube|Facebook|TikTok|Finding|Teaching with|IELTS Speaking)/.test(t)), []);
  await page.click('#lang-en');
  assert.deepEqual(await text(), en);
  assert.deepEqual(errors, []);
  await context.close();
});
