// Shared helpers of the wizard's page tests: what it shows, what it stores, its review and the
// message its send link carries, and a stored record to start from.
import assert from 'node:assert/strict';

// What the wizard shows.
export const view = page => page.evaluate(() => {
  const txt = s => { const e = document.querySelector(s); return e ? e.textContent : null; };
  return {
    steps: [...document.querySelectorAll('#wsteps li:not(.wpct)')].map(l => l.className),
    pct: txt('#wsteps .wpct'),
    h: txt('#wb h3'),
    msg: txt('#wm'),
    back: document.getElementById('wback').disabled,
    next: !document.getElementById('wnext').hidden,
    backText: txt('#wback'),
    nextText: txt('#wnext'),
    sel: [...document.querySelectorAll('#wb .opt.sel')].map(o => o.dataset.rl || o.dataset.co),
    focus: document.activeElement ? document.activeElement.id : '',
  };
});
export const W = page => page.evaluate(() => JSON.parse(localStorage.getItem('vel_wiz2')));
export const stepIs = (page, n) => page.waitForFunction(n => document.querySelector('#wsteps li.cur') &&
  document.querySelector('#wsteps li.cur').dataset.ws === String(n), n);
// The review as label/value pairs.
export const review = page => page.$$eval('#wb .review > div', rows => rows.map(r => [r.children[0].textContent, r.children[1].textContent]));
// The message the send link carries.
export const linkMsg = async page => {
  const href = await page.getAttribute('#wsend', 'href');
  assert.ok(href.startsWith('https://wa.me/94771234567?text='), href);
  return decodeURIComponent(href.slice(href.indexOf('?text=') + 6));
};
export const state = (step, extra = {}) => JSON.stringify({ step, rl: 'English', course: 'IELTS', v: {}, nm: '', wa: '', em: '', pl: '', tm: '', cm: '', ...extra });
