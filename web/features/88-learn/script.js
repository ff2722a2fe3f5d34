// Vocabulary and daily phrases: the trainer in the learn view (topics, search, learned marks,
// play-all, quiz), the word of the day on Home, and the learner's choices kept in storage.

import { $, RM, esc, onStored, st } from '../../scripts/config.js';
import { onLang, tr } from '../../scripts/i18n.js';
import { toast } from '../../scripts/toast.js';
import { speak, synth } from '../../scripts/speech.js';
import { burst } from '../../scripts/look.js';
import { cur, drawWhenSeen, onLeave } from '../../scripts/router.js';
import LD from './data/LD.json';
import { lkey, lmarks, lstate, wodList, wodPick } from './state.js';

LD.fields.forEach(c => { c.g = 'fields'; });
LD.places.forEach(c => { c.g = 'places'; });
const ALLCATS = LD.fields.concat(LD.places);
const LBYID = Object.create(null);
ALLCATS.forEach(c => { LBYID[c.id] = c; });

const IC_SAY = '<svg viewBox="0 0 24 24" width="18" height="18" aria-hidden="true" focusable="false"><path d="M4 9.5h3.5L12 5.5v13l-4.5-4H4Z" fill="currentColor"/><path d="M15.5 9a4.2 4.2 0 0 1 0 6M18.2 6.5a8 8 0 0 1 0 11" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round"/></svg>';
const IC_OK = '<svg viewBox="0 0 24 24" width="18" height="18" aria-hidden="true" focusable="false"><path d="m5 12.5 4.5 4.5L19 7.5" fill="none" stroke="currentColor" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"/></svg>';

// Words and phrases at most in a quiz; matches drawn for a search.
const LQ_MAX = { w: 10, p: 6 };
const LSEARCH_MAX = 80;

function lcat(id) { return LBYID[id] || ALLCATS[0]; }
function litems(c, m) { return m === 'p' ? c.p : c.w; }
function ldone(c, m) {
  let n = 0;
  const items = litems(c, m);
  for (let i = 0; i < items.length; i++) if (LDONE[lkey(m, c.id, i)]) n++;
  return n;
}

let LS = lstate(st('learnState'));
let LDONE = lmarks(st('learned'));
let LQ = '';
let LQUIZ = null;
let LPLAY = null;

function lsave() {
  st('learnState', { mode: LS.mode, grp: LS.grp, cat: LS.cat, rate: LS.rate });
  st('learned', LDONE);
}

// Another window of the same profile may have marked items since: take its marks before
// changing one, so that writing the map back never drops them.
function lfresh() {
  const d = st('learned');
  if (d !== null) LDONE = lmarks(d);
}
function lmark(key, on) {
  lfresh();
  if (on) LDONE[key] = 1;
  else delete LDONE[key];
  lsave();
}

function shuffle(a) {
  const b = a.slice();
  for (let i = b.length - 1; i > 0; i--) {
    const j = Math.floor(Math.random() * (i + 1));
    const t = b[i]; b[i] = b[j]; b[j] = t;
  }
  return b;
}

const pct = (d, t) => (t ? Math.round(d / t * 1000) / 10 : 0) + '%';
const learnedText = (d, t) => d + ' / ' + t + ' ' + tr('learned', 'ඉගෙන ගත්තා');

// ---- Drawing ----

function itemHTML(m, c, i, x, showCat) {
  const key = lkey(m, c.id, i);
  const done = !!LDONE[key];
  const cat = showCat ? '<span class="cat">' + esc(c.en) + '</span>' : '';
  const en = '<p class="en">' + esc(x[0]) + '</p>';
  const si = '<p class="si" lang="si">' + esc(x[1]) + '</p>';
  const ops = '<span class="ops">'
    + '<button type="button" class="mini say" data-ls="' + esc(x[0]) + '" aria-label="' + esc(tr('Listen: ', 'අහන්න: ') + x[0]) + '">' + IC_SAY + '</button>'
    + '<button type="button" class="mini ok' + (done ? ' on' : '') + '" data-lk="' + esc(key) + '" aria-pressed="' + done + '" aria-label="'
    + esc(tr('Mark as learned', 'ඉගෙන ගත් බව සලකුණු කරන්න')) + '">' + IC_OK + '</button></span>';
  if (m === 'w') return '<div class="wcard' + (done ? ' done' : '') + '" data-row="' + esc(key) + '">' + cat + en + ops + si + '</div>';
  const n = i + 1;
  return '<div class="prow' + (done ? ' done' : '') + '" data-row="' + esc(key) + '"><span class="num">' + (n < 10 ? '0' + n : n) + '</span>'
    + cat + en + si + ops + '</div>';
}

function chipHTML(c, resolved) {
  const t = litems(c, LS.mode).length, d = ldone(c, LS.mode);
  const on = c === resolved && !LQ;
  return '<button type="button" class="ln-cat' + (on ? ' on' : '') + '" role="option" aria-selected="' + (c === resolved)
    + '" data-cat="' + esc(c.id) + '" style="--d:' + pct(d, t) + '"><b>' + esc(c.en) + '</b><span class="ln-cs" lang="si">'
    + esc(c.si) + ' · <span class="ln-dt">' + d + '/' + t + '</span></span><i class="ln-cbar" aria-hidden="true"></i></button>';
}

function headHTML(eyebrow, title, si, right) {
  return '<div class="ln-ht"><span class="eyebrow">' + esc(eyebrow) + '</span><h3 class="ln-title">' + esc(title) + '</h3>'
    + (si ? '<p class="ln-si" lang="si">' + esc(si) + '</p>' : '') + '</div><div class="ln-hr">' + right + '</div>';
}

// The group and mode the topic chips were drawn for. Within them, a topic switch, a search
// keystroke or a language switch only moves the selection and refreshes changed counts, which
// keeps those interactions from laying out every chip again.
let chipsFor = '';

function showChips(cats, c) {
  const key = LS.grp + ' ' + LS.mode;
  if (chipsFor !== key || cats.children.length !== LD[LS.grp].length) {
    cats.innerHTML = LD[LS.grp].map(x => chipHTML(x, c)).join('');
    chipsFor = key;
    return;
  }
  cats.querySelectorAll('[data-cat]').forEach(chip => {
    const x = lcat(chip.getAttribute('data-cat')), sel = x === c;
    chip.classList.toggle('on', sel && !LQ);
    chip.setAttribute('aria-selected', String(sel));
    lshowCount(x, chip);
  });
}

function renderLearn() {
  const cats = $('lcats');
  if (!cats) return;
  document.querySelectorAll('#learn [data-mode]').forEach(b => {
    const on = b.getAttribute('data-mode') === LS.mode;
    b.classList.toggle('on', on);
    b.setAttribute('aria-selected', String(on));
  });
  document.querySelectorAll('#learn [data-grp]').forEach(b => b.classList.toggle('on', b.getAttribute('data-grp') === LS.grp));
  document.querySelectorAll('#learn [data-rate]').forEach(b => b.classList.toggle('on', Math.abs(Number(b.getAttribute('data-rate')) - LS.rate) < 0.01));
  const q = $('lq');
  if (q) {
    q.placeholder = tr('Search English or Sinhala…', 'ඉංග්‍රීසියෙන් හෝ සිංහලෙන් සොයන්න…');
    q.setAttribute('aria-label', tr('Search words and phrases', 'වචන සහ යෙදුම් සොයන්න'));
  }

  let c = lcat(LS.cat);
  if (c.g !== LS.grp) {
    c = LD[LS.grp][0];
    LS.cat = c.id;
  }
  showChips(cats, c);

  if (LQUIZ) { renderQuiz(); return; }
  if (LQ) { renderSearch(); return; }

  const m = LS.mode, items = litems(c, m), t = items.length, d = ldone(c, m);
  $('lhead').innerHTML = headHTML(c.g === 'places' ? tr('Place', 'ස්ථානය') : tr('Field', 'ක්ෂේත්‍රය'), c.en, c.si,
    '<div class="ln-prog" style="--d:' + pct(d, t) + '"><i class="ln-track" aria-hidden="true"><i></i></i><span class="ln-pc">' + learnedText(d, t) + '</span></div>'
    + '<button type="button" class="btn btn-2" id="lplay">' + (LPLAY ? '■ ' + tr('Stop', 'නවත්වන්න') : '▶ ' + tr('Listen to all', 'සියල්ල අහන්න')) + '</button>'
    + '<button type="button" class="btn btn-1" id="lquizb">' + tr('Practice quiz', 'පුහුණු ප්‍රශ්නාවලිය') + '</button>');
  $('lbody').innerHTML = '<div class="' + (m === 'w' ? 'wgrid2' : 'plist') + '">' + items.map((x, i) => itemHTML(m, c, i, x, false)).join('') + '</div>';
}

function renderSearch() {
  const m = LS.mode, low = LQ.toLowerCase();
  const out = [];
  let n = 0;
  for (let k = 0; k < ALLCATS.length; k++) {
    const c = ALLCATS[k], items = litems(c, m);
    for (let i = 0; i < items.length; i++) {
      const x = items[i];
      if (x[0].toLowerCase().indexOf(low) < 0 && x[1].indexOf(LQ) < 0) continue;
      if (n < LSEARCH_MAX) out.push(itemHTML(m, c, i, x, true));
      n++;
    }
  }
  $('lhead').innerHTML = '<div class="ln-ht"><h3 class="ln-title">' + tr('Search results', 'සෙවුම් ප්‍රතිඵල') + '</h3>'
    + '<p class="ln-q">“' + esc(LQ) + '” · ' + n + '</p></div>';
  $('lbody').innerHTML = n
    ? '<div class="' + (m === 'w' ? 'wgrid2' : 'plist') + '">' + out.join('') + '</div>'
      + (n > LSEARCH_MAX ? '<p class="ln-more">' + tr('The first ' + LSEARCH_MAX + ' are shown. Type a little more to narrow the search.', 'මුල් ' + LSEARCH_MAX + ' පමණක් පෙන්වා ඇත. සෙවුම සීමා කිරීමට තව අකුරු කිහිපයක් ටයිප් කරන්න.') + '</p>' : '')
    : '<p class="ln-empty">' + tr('No matches. Try another word.', 'ගැළපෙන කිසිවක් හමු වුණේ නැහැ. වෙනත් වචනයකින් සොයා බලන්න.') + '</p>';
}

// ---- Learned marks ----

// Brings every drawn row, the current topic's progress and the chips up to date with LDONE.
function lshowMarks() {
  const view = $('learn');
  if (!view) return;
  view.querySelectorAll('[data-row]').forEach(row => {
    const on = !!LDONE[row.getAttribute('data-row')];
    row.classList.toggle('done', on);
    const b = row.querySelector('[data-lk]');
    if (b) {
      b.classList.toggle('on', on);
      b.setAttribute('aria-pressed', String(on));
    }
  });
  view.querySelectorAll('[data-cat]').forEach(chip => lshowCount(lcat(chip.getAttribute('data-cat')), chip));
}

// Writes the learned count of topic c in the current mode into its chip and, when the topic is
// on show, into the head (a chip whose count stands is left untouched). Callers walking the chips
// pass the chip they hold. Returns [done, total].
function lshowCount(c, chip = document.querySelector('#lcats [data-cat="' + c.id + '"]')) {
  const t = litems(c, LS.mode).length, d = ldone(c, LS.mode);
  const dt = chip && chip.querySelector('.ln-dt');
  if (dt && dt.textContent !== d + '/' + t) {
    chip.style.setProperty('--d', pct(d, t));
    dt.textContent = d + '/' + t;
  }
  const prog = !LQUIZ && !LQ && LS.cat === c.id ? document.querySelector('#lhead .ln-prog') : null;
  if (prog) {
    prog.style.setProperty('--d', pct(d, t));
    prog.querySelector('.ln-pc').textContent = learnedText(d, t);
  }
  return [d, t];
}

function ltoggle(btn) {
  const key = btn.getAttribute('data-lk');
  lfresh();
  const on = !LDONE[key];
  lmark(key, on);
  if (on) burst(btn);
  const row = btn.closest('[data-row]');
  if (row) row.classList.toggle('done', on);
  btn.classList.toggle('on', on);
  btn.setAttribute('aria-pressed', String(on));
  if (LQ) return;
  const dt = lshowCount(lcat(LS.cat));
  if (on && dt[0] === dt[1]) toast(tr('Topic complete! Well done.', 'මාතෘකාව සම්පූර්ණයි! ඉතා හොඳයි.'));
}

// ---- Listening ----

function lspeak(text, btn, done) {
  const view = $('learn');
  if (view) view.querySelectorAll('.speaking').forEach(el => el.classList.remove('speaking'));
  speak(text, btn || null, { rate: LS.rate, after: done });
}

function stopPlay() {
  LPLAY = null;
  try { if (synth) synth.cancel(); } catch (e) { /* nothing was playing */ }
  const view = $('learn');
  if (view) view.querySelectorAll('.now').forEach(r => r.classList.remove('now'));
}

function playAll() {
  const c = lcat(LS.cat);
  const run = { c: c.id, m: LS.mode, i: 0 };
  LPLAY = run;
  renderLearn();
  playStep(run);
}

// One step of a run; a step of a run that is no longer current does nothing.
function playStep(run) {
  if (run !== LPLAY) return;
  const items = litems(lcat(run.c), run.m);
  if (LS.cat !== run.c || LS.mode !== run.m || run.i >= items.length) {
    stopPlay();
    renderLearn();
    return;
  }
  const view = $('learn');
  view.querySelectorAll('.now').forEach(r => r.classList.remove('now'));
  const row = view.querySelector('[data-row="' + lkey(run.m, run.c, run.i) + '"]');
  if (row) {
    row.classList.add('now');
    try { row.scrollIntoView({ block: 'nearest', behavior: RM ? 'instant' : 'smooth' }); } catch (e) { /* stays where it is */ }
  }
  lspeak(items[run.i][0], row ? row.querySelector('[data-ls]') : null, () => {
    run.i++;
    setTimeout(() => playStep(run), run.m === 'p' ? 900 : 650);
  });
}

// ---- Quiz ----

function startQuiz() {
  stopPlay();
  const c = lcat(LS.cat), m = LS.mode, items = litems(c, m);
  const n = Math.min(LQ_MAX[m], items.length);
  const qs = shuffle(items.map((x, i) => i)).slice(0, n).map(i => {
    const item = items[i];
    const opts = shuffle(items.filter(x => x !== item)).slice(0, 3);
    if (opts.length < 3) {
      const pool = [];
      ALLCATS.forEach(o => litems(o, m).forEach(x => { if (x !== item && opts.indexOf(x) < 0) pool.push(x); }));
      opts.push(...shuffle(pool).slice(0, 3 - opts.length));
    }
    return { i: i, item: item, opts: shuffle([item].concat(opts)) };
  });
  LQUIZ = { c: c.id, m: m, qs: qs, at: 0, score: 0, picked: null };
  renderLearn();
}

function renderQuiz() {
  const Z = LQUIZ, c = lcat(Z.c), n = Z.qs.length;
  $('lhead').innerHTML = headHTML(tr('Practice quiz', 'පුහුණු ප්‍රශ්නාවලිය'), c.en, c.si,
    '<button type="button" class="btn btn-2" id="lqx">' + tr('Back to list', 'ලැයිස්තුවට ආපසු') + '</button>');
  const body = $('lbody');
  if (Z.at >= n) {
    const p = Math.round(Z.score / n * 100);
    const msg = p >= 80 ? tr('Excellent! You know these well.', 'විශිෂ්ටයි! ඔබ මේවා හොඳින් දන්නවා.')
      : p >= 50 ? tr('Good work. Practise once more to remember them.', 'හොඳයි. මේවා මතක හිටින්න තව වරක් පුහුණු වෙන්න.')
        : tr('Keep going. Listen to the list again, then retry.', 'දිගටම කරගෙන යන්න. ලැයිස්තුව නැවත අහලා, ආයෙත් උත්සාහ කරන්න.');
    body.innerHTML = '<div class="lquiz lq-end"><p class="lq-score">' + Z.score + ' / ' + n + '</p><p class="lq-msg">' + msg + '</p>'
      + '<div class="btns"><button type="button" class="btn btn-1" id="lqr">' + tr('Try again', 'ආයෙත් උත්සාහ කරන්න') + '</button>'
      + '<button type="button" class="btn btn-2" id="lqx2">' + tr('Back to list', 'ලැයිස්තුවට ආපසු') + '</button></div></div>';
    if (p >= 80) burst($('lqr'));
    return;
  }
  const q = Z.qs[Z.at], w = Z.m === 'w', answered = Z.picked !== null;
  const ask = w
    ? '<div class="lq-ask"><span class="lq-word">' + esc(q.item[0]) + '</span><button type="button" class="mini say" data-ls="' + esc(q.item[0])
      + '" aria-label="' + tr('Listen', 'අහන්න') + '">' + IC_SAY + '</button></div>'
    : '<div class="lq-ask"><span class="lq-phrase" lang="si">' + esc(q.item[1]) + '</span></div>';
  const opts = q.opts.map((x, k) => {
    let cls = w ? 'lq-o' : 'lq-o lq-en';
    if (answered && x === q.item) cls += ' ok';
    if (answered && k === Z.picked && x !== q.item) cls += ' no';
    return '<button type="button" class="' + cls + '" data-qa="' + k + '"' + (w ? ' lang="si"' : '') + (answered ? ' disabled' : '') + '>'
      + esc(w ? x[1] : x[0]) + '</button>';
  }).join('');
  body.innerHTML = '<div class="lquiz"><div class="lq-top"><span>' + tr('Question', 'ප්‍රශ්නය') + ' ' + (Z.at + 1) + ' / ' + n + '</span>'
    + '<span>' + tr('Score', 'ලකුණු') + ' <b class="lq-sc">' + Z.score + '</b></span></div>'
    + '<div class="lq-bar" style="--d:' + pct(Z.at, n) + '" aria-hidden="true"><i></i></div>'
    + '<p class="lq-prompt">' + (w ? tr('What does this word mean in Sinhala?', 'මේ වචනයේ සිංහල තේරුම මොකක්ද?') : tr('Which English phrase means this?', 'මේ තේරුම දෙන ඉංග්‍රීසි යෙදුම මොකක්ද?')) + '</p>'
    + ask + '<div class="lq-opts">' + opts + '</div>'
    + '<div id="lqn"' + (answered ? '' : ' hidden') + '><button type="button" class="btn btn-1" id="lqnext">' + tr('Next', 'ඊළඟ') + ' →</button></div></div>';
  if (w) {
    const at = Z.at;
    // Only on the learn view: a language switch elsewhere redraws the quiz too, silently.
    setTimeout(() => { if (LQUIZ === Z && Z.at === at && cur === 'learn') lspeak(q.item[0]); }, 250);
  }
}

function lanswer(btn) {
  const Z = LQUIZ;
  if (!Z || Z.at >= Z.qs.length || Z.picked !== null) return;
  const q = Z.qs[Z.at], k = Number(btn.getAttribute('data-qa'));
  if (!(k >= 0 && k < q.opts.length)) return;
  Z.picked = k;
  const right = q.opts[k] === q.item;
  $('lbody').querySelectorAll('[data-qa]').forEach((b, j) => {
    b.disabled = true;
    if (q.opts[j] === q.item) b.classList.add('ok');
  });
  if (right) {
    Z.score++;
    lmark(lkey(Z.m, Z.c, q.i), true);
    const sc = $('lbody').querySelector('.lq-sc');
    if (sc) sc.textContent = String(Z.score);
    burst(btn);
  } else {
    btn.classList.add('no');
    if (Z.m === 'p') lspeak(q.item[0]);
  }
  $('lqn').hidden = false;
  $('lqnext').focus();
}

// ---- Word of the day ----

let WODS = null;

function renderWod() {
  if (!WODS) WODS = wodList(ALLCATS);
  const pick = wodPick(WODS, Date.now());
  const box = $('wod');
  if (!box) return;
  const word = pick[0], topic = pick[1];
  box.innerHTML = '<span class="k">' + tr('Word of the day', 'අද දවසේ වචනය') + '</span>'
    + '<p class="wod-w"><b>' + esc(word[0]) + '</b><button type="button" class="mini say" data-say="' + esc(word[0]) + '" aria-label="' + tr('Listen', 'අහන්න') + '">' + IC_SAY + '</button></p>'
    + '<p class="wod-si" lang="si">' + esc(word[1]) + '</p>'
    + '<p class="wod-t">' + esc(topic.en) + ' · <span lang="si">' + esc(topic.si) + '</span></p>'
    + '<a class="btn btn-2" href="#learn" data-lmode="w">' + tr('Learn more words', 'තවත් වචන ඉගෙන ගන්න') + ' →</a>';
}

// ---- Controls ----

function lclearSearch() {
  LQ = '';
  const q = $('lq');
  if (q) q.value = '';
}

// The trainer and the word of the day are drawn when their view is shown, and again on a new
// language while they are on screen.
const redrawLearn = drawWhenSeen(['learn'], renderLearn);
const redrawWod = drawWhenSeen(['home'], renderWod);

// A link that opens the trainer in a mode (the word of the day's) sets the mode first: this
// listener runs in the capture phase, before the router shows the view and draws it.
document.addEventListener('click', e => {
  const el = e.target instanceof Element ? e.target.closest('[data-lmode]') : null;
  if (!el) return;
  LS.mode = el.getAttribute('data-lmode') === 'p' ? 'p' : 'w';
  LQUIZ = null;
  lclearSearch();
  lsave();
  redrawLearn();
}, true);

document.addEventListener('click', e => {
  const t = e.target instanceof Element ? e.target : null;
  if (!t || t.closest('[data-lmode]')) return;
  let el;
  if (!t.closest('#learn')) return;
  if ((el = t.closest('[data-mode]'))) {
    stopPlay();
    LS.mode = el.getAttribute('data-mode') === 'p' ? 'p' : 'w';
    LQUIZ = null;
    lsave();
    renderLearn();
  } else if ((el = t.closest('[data-grp]'))) {
    stopPlay();
    LS.grp = el.getAttribute('data-grp') === 'places' ? 'places' : 'fields';
    LS.cat = LD[LS.grp][0].id;
    LQUIZ = null;
    lclearSearch();
    lsave();
    renderLearn();
  } else if ((el = t.closest('[data-rate]'))) {
    const r = Number(el.getAttribute('data-rate'));
    if (r > 0) LS.rate = r;
    lsave();
    renderLearn();
  } else if ((el = t.closest('[data-cat]'))) {
    stopPlay();
    LS.cat = el.getAttribute('data-cat');
    LQUIZ = null;
    lclearSearch();
    lsave();
    renderLearn();
    const main = $('lmain');
    const top = main.getBoundingClientRect().top;
    if (top < 70 || top > window.innerHeight * 0.7) {
      try { main.scrollIntoView({ block: 'start', behavior: RM ? 'instant' : 'smooth' }); } catch (err) { /* stays */ }
    }
  } else if ((el = t.closest('[data-ls]'))) {
    lspeak(el.getAttribute('data-ls'), el);
  } else if ((el = t.closest('[data-lk]'))) {
    ltoggle(el);
  } else if (t.closest('#lplay')) {
    if (LPLAY) {
      stopPlay();
      renderLearn();
    } else {
      playAll();
    }
  } else if (t.closest('#lquizb, #lqr')) {
    startQuiz();
  } else if (t.closest('#lqx, #lqx2')) {
    LQUIZ = null;
    renderLearn();
  } else if (t.closest('#lqnext')) {
    if (LQUIZ) {
      LQUIZ.at++;
      LQUIZ.picked = null;
      renderLearn();
    }
  } else if ((el = t.closest('[data-qa]'))) {
    lanswer(el);
  }
});

if ($('lq')) {
  $('lq').addEventListener('input', () => {
    LQ = $('lq').value.trim();
    LQUIZ = null;
    stopPlay();
    renderLearn();
  });
}

// Marks made in another window of the same profile show here at once.
onStored('learned', () => {
  lfresh();
  lshowMarks();
});

onLang(redrawLearn);
onLang(redrawWod);
onLeave('learn', () => { if (LPLAY) stopPlay(); });
