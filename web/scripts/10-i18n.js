// Interface language. English is the markup's own text, harvested here before anything
// changes a keyed element; Sinhala comes from the SI dictionary under the same keys.

const EN = {};
document.querySelectorAll('[data-i18n]').forEach(el => { EN[el.getAttribute('data-i18n')] = el.textContent; });
document.querySelectorAll('[data-i18n-html]').forEach(el => { EN[el.getAttribute('data-i18n-html')] = el.innerHTML; });

/* @si */

let lang = 'en';

// The interface text for a key: Sinhala when the page is Sinhala and the entry is not empty.
function T(key) { // eslint-disable-line no-unused-vars -- the keyed-text lookup; no section needs it yet
  if (lang === 'si' && SI[key]) return SI[key];
  return EN[key];
}

function tr(en, si) { return lang === 'si' && si ? si : en; }

const LANG_BTNS = Array.from(document.querySelectorAll('header [data-lang]'));

function setLang(code) {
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
  const bi = $('bi');
  if (bi) bi.placeholder = lang === 'si' ? 'ඉංග්‍රීසි වාක්‍යයක් ටයිප් කරන්න…' : 'Type a sentence…';

  // Script-built texts that follow the language.
  renderChecklists();
  if (cur === 'time') showTime();
  renderWizard();
  setFly(fstage >= 0 ? fstage : 0, true);
  renderLearn();
  renderWod();
}

// Set once the learner has picked a language on this load; the first-visit modal then stays away.
let langPicked = false;

document.addEventListener('click', e => {
  const b = e.target.closest('[data-lang]');
  if (!b) return;
  langPicked = true;
  setLang(b.getAttribute('data-lang'));
  const m = $('langModal');
  if (m) m.hidden = true;
});
