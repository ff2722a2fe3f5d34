// Interface language. English is the markup's own text, harvested here before anything
// changes a keyed element; Sinhala comes from the SI dictionary under the same keys.
// Features that build texts in script register on onLang and are redrawn in registration order.

import SI from 'page:si';
import { $, st } from './config.js';

const EN = {};
document.querySelectorAll('[data-i18n]').forEach(el => { EN[el.getAttribute('data-i18n')] = el.textContent; });
document.querySelectorAll('[data-i18n-html]').forEach(el => { EN[el.getAttribute('data-i18n-html')] = el.innerHTML; });

export let lang = 'en';

// The interface text for a key: Sinhala when the page is Sinhala and the entry is not empty.
export function T(key) {
  if (lang === 'si' && SI[key]) return SI[key];
  return EN[key];
}

export function tr(en, si) { return lang === 'si' && si ? si : en; }

const LANG_BTNS = Array.from(document.querySelectorAll('header [data-lang]'));

// What runs after every language switch, in registration order.
const langHooks = [];
export function onLang(fn) { langHooks.push(fn); }

export function setLang(code) {
  lang = code === 'si' ? 'si' : 'en';
  document.documentElement.setAttribute('lang', lang);
  st('lang', lang);
  const dict = lang === 'si' ? SI : EN;
  document.querySelectorAll('[data-i18n]').forEach(el => {
    const t = dict[el.getAttribute('data-i18n')];
    if (t) el.textContent = t;
  });
  document.querySelectorAll('[data-i18n-html]').forEach(el => {
    const t = dict[el.getAttribute('data-i18n-html')];
    if (t) el.innerHTML = t;
  });
  LANG_BTNS.forEach(b => b.classList.toggle('on', b.getAttribute('data-lang') === lang));
  langHooks.forEach(fn => fn(lang));
}

// Set once the learner has picked a language on this load; the first-visit modal then stays away.
export let langPicked = false;

document.addEventListener('click', e => {
  const b = e.target.closest('[data-lang]');
  if (!b) return;
  langPicked = true;
  setLang(b.getAttribute('data-lang'));
  const m = $('langModal');
  if (m) m.hidden = true;
});
