// Little Dr. Orvend, the chat helper: fixed answers to a few kinds of question, corrections of
// common learner errors with short notes, everyday phrases with Sinhala meanings, IELTS speaking
// tips and the next class. Everything is local; every typed text reaches markup through esc.

import { $, CFG, WA_BASE, esc, waMsg } from '../../scripts/config.js';
import { lang, onLang, tr } from '../../scripts/i18n.js';
import { ask } from '../../scripts/offers.js';
import PHRASES from './data/PHRASES.json';
import TIPS from './data/TIPS.json';

// The helper's face on a 40 x 40 grid, drawn in the launcher and in the panel header.
const FACE = '<svg viewBox="0 0 40 40" aria-hidden="true" focusable="false">' +
  '<circle cx="7.4" cy="22.4" r="2.7" fill="#F4C08C"/><circle cx="32.6" cy="22.4" r="2.7" fill="#F4C08C"/>' +
  '<circle cx="20" cy="21" r="13" fill="#FFD9A8"/>' +
  '<path d="M6.9 21C5.9 12.2 11.6 6.4 19 6.1c1.6-2 4.8-2.6 6.6-1.1-1.5.1-2.6.7-3.2 1.5 6.4 1.2 11.4 6.4 10.7 14.5-1.3-3.7-3.8-5.9-7.3-6.7-3.5 2.2-9 2.9-13.7 1.6-2.3 1.2-3.5 2.9-4.2 5.1Z" fill="#2A1A10"/>' +
  '<circle cx="11" cy="26.2" r="1.9" fill="#FF8A6E" opacity=".45"/><circle cx="29" cy="26.2" r="1.9" fill="#FF8A6E" opacity=".45"/>' +
  '<g fill="none" stroke="#1B1203" stroke-width="1.6" stroke-linecap="round">' +
  '<circle cx="15" cy="21" r="4" fill="#fff" fill-opacity=".3"/><circle cx="25" cy="21" r="4" fill="#fff" fill-opacity=".3"/>' +
  '<path d="M19 20.4q1-1 2 0M11 20.2l-3.4-1M29 20.2l3.4-1M16.3 27.3q3.7 3.2 7.4 0"/></g>' +
  '<circle cx="15.5" cy="21.4" r="1.3" fill="#1B1203"/><circle cx="25.5" cy="21.4" r="1.3" fill="#1B1203"/>' +
  '</svg>';

// Past tense to base form, and to past participle.
const BASE = {
  went: 'go', came: 'come', saw: 'see', ate: 'eat', took: 'take', gave: 'give', wrote: 'write',
  spoke: 'speak', bought: 'buy', told: 'tell', got: 'get', did: 'do',
};
const PP = {
  went: 'gone', came: 'come', ate: 'eaten', saw: 'seen', did: 'done', took: 'taken', gave: 'given',
  wrote: 'written', spoke: 'spoken',
};

// An apostrophe as typed: straight, or the curly one phone keyboards put in.
const APOS = "['\u2019]";
// Before "he/she/it have" one of these makes "have" right: "Does she have a pen?"
const AUX = '(?:do|does|did|can|could|will|would|shall|should|may|might|must)(?:n' + APOS + 't)?' +
  '|can' + APOS + 't|won' + APOS + 't|shan' + APOS + 't|cannot';
// What one has in the sense of doing or going through, not owning: "I am having a good time".
const DOING = 'bath|shower|wash|meal|lunch|dinner|breakfast|snack|drink|tea|coffee|party|meeting' +
  '|class|lesson|chat|talk|conversation|discussion|time|day|night|week|holiday|break|rest|look|try' +
  '|baby|fight|argument|dream|laugh|game|problem|trouble|difficulty|difficulties';

function wordRx(src) { return new RegExp('\\b' + src + '\\b', 'gi'); }

// The correction rules, applied in this order: pattern (whole words, any letter case),
// replacement, note.
const RULES = [
  [wordRx('(he|she|it) (?:don' + APOS + 't|dont)'), "$1 doesn't", "Use doesn't with he, she and it."],
  [wordRx('(he|she|it) do not'), '$1 does not', 'Use does not with he, she and it.'],
  [new RegExp('(?<!\\b(?:' + AUX + ') )\\b(he|she|it) have\\b', 'gi'), '$1 has', 'Use has with he, she and it.'],
  [wordRx('discuss about'), 'discuss', 'We discuss something. No about after discuss.'],
  [wordRx('can you borrow me'), 'can you lend me', 'You borrow FROM someone. You lend TO someone.'],
  [wordRx('today morning'), 'this morning', 'Say this morning, this evening, tonight.'],
  [wordRx('today evening'), 'this evening', 'Say this morning, this evening, tonight.'],
  [wordRx('today night'), 'tonight', 'Say tonight.'],
  [wordRx('yesterday night'), 'last night', 'Say last night.'],
  [wordRx('(didn' + APOS + 't|did not) (went|came|saw|ate|took|gave|wrote|spoke|bought|told|got|did)'),
    (m, did, v) => did + ' ' + BASE[v.toLowerCase()], "After did or didn't, use the base verb."],
  [wordRx('one of my (friend|brother|sister|teacher|cousin|colleague)'), 'one of my $1s',
    'After one of my, use a plural noun.'],
  [wordRx('revert back'), 'reply', 'Revert back is not used this way. Say reply or get back to you.'],
  [wordRx('kindly revert'), 'please reply', 'Say please reply or please get back to me.'],
  [new RegExp('\\bi am having (a|an|two|three|many|some)\\b(?! (?:\\w+ )?(?:' + DOING + ')s?\\b)', 'gi'),
    'I have $1', 'For things you own, use I have, not I am having.'],
  [wordRx('(i|we|they|you) is'), (m, p) => p + (p.toLowerCase() === 'i' ? ' am' : ' are'),
    'Use am with I, and are with you, we and they.'],
  [wordRx('i am agree'), 'I agree', 'Agree is a verb. Say I agree.'],
  [wordRx('more better'), 'better', 'Better already means more good.'],
  [wordRx('cousin (?:brother|sister)'), 'cousin', 'In English, just say cousin.'],
  [wordRx('what is your good name'), 'what is your name', 'Say what is your name or may I have your name.'],
  [wordRx('explain me'), 'explain to me', 'Say explain to me or explain it to me.'],
  [wordRx('married with'), 'married to', 'You are married to someone.'],
  [wordRx('peoples'), 'people', 'People is already plural.'],
  [wordRx('my self'), 'myself', 'Myself is one word.'],
  [wordRx('i am (\\w*[a-z]ing) since'), 'I have been $1 since', 'With since, use the present perfect continuous.'],
  [wordRx('do the needful'), 'do what is needed', 'Say please do what is needed or please take care of it.'],
  [wordRx('i have (went|came|ate|saw|did|took|gave|wrote|spoke)'), (m, v) => 'I have ' + PP[v.toLowerCase()],
    'After have, use the past participle.'],
  [wordRx('where you are going'), 'where are you going', 'In questions, put are before you.'],
  [wordRx('same to same'), 'exactly the same', 'Say exactly the same.'],
  [wordRx('prepone'), 'bring forward', 'Say bring the meeting forward.'],
];

// A sentence that opens like this is a question. Do, does and did only ask when a subject
// pronoun follows: "Do you like tea?" but "Do your homework."
const QUESTION = /^(?:(?:what|where|when|why|how|who|can|could|is|are|will|would)\b|(?:do|does|did)\s+(?:i|you|he|she|it|we|they)\b)/i;

// The corrected sentence and the notes of the rules that fired, in rule order.
function correct(s) {
  let out = String(s);
  const notes = [];
  RULES.forEach(([re, to, note]) => {
    if (out.search(re) < 0) return;
    out = out.replace(re, to);
    notes.push(note);
  });
  out = out.replace(/\bi\b/g, 'I');
  if (out) out = out[0].toUpperCase() + out.slice(1);
  out = out.trim();
  if (out && !/[.!?]$/.test(out)) out += QUESTION.test(out) ? '?' : '.';
  return { out: out, notes: notes };
}

const GREETING = /^(?:hi|hello|hey|good morning|good afternoon|good evening|ayubowan|ආයුබෝවන්)(?![\p{L}\p{M}\p{N}_])/u;
const THANKS = /^(?:thanks|thank you|thx|ස්තූතියි)/;

// English keywords as whole words, each also with a plural "s"; Sinhala keywords anywhere.
function asks(en, si) {
  const re = new RegExp('\\b(?:' + en.join('|') + ')s?\\b');
  return low => re.test(low) || si.some(w => low.indexOf(w) >= 0);
}
const ASKS_FEES = asks(['fee', 'price', 'cost', 'how much'], ['ගාස්තු', 'මුදල']);
const ASKS_CLASS = asks(['timetable', 'when is', 'next class', 'class time', 'schedule'], ['කාලසටහන']);
const ASKS_BOOKS = asks(['book', 'pdf', 'download'], ['පොත']);
const ASKS_APPLY = asks(['apply', 'join', 'register', 'enrol', 'enroll'], ['අයදුම්']);

function newWindow(href, text) {
  return '<a href="' + esc(href) + '" target="_blank" rel="noopener">' + text + '</a>';
}

function listenBtn(text) {
  return '<button type="button" class="copy" data-say="' + esc(text) + '"><span aria-hidden="true">▶</span> Listen</button>';
}

// The school's click-to-chat address with the general enquiry: the application form's WhatsApp
// link up to its "?", or the configured number while that link is not set.
function feeLink() {
  const sw = $('sw');
  const base = String((sw && sw.getAttribute('href')) || '').split('?')[0];
  return (/^https?:\/\//.test(base) ? base : WA_BASE + CFG.wa) + '?text=' + encodeURIComponent(waMsg);
}

let ti = 0;
let pi = 0;

function tipHtml() {
  const tip = TIPS[ti % TIPS.length];
  ti++;
  return '<b>IELTS speaking tip:</b> ' + esc(tip);
}

function phraseHtml() {
  const p = PHRASES[pi % PHRASES.length];
  pi++;
  return '<b>' + esc(p[0]) + '</b><span class="si" lang="si">' + esc(p[1]) + '</span> ' + listenBtn(p[0]);
}

function nextHtml() {
  const c = ask('nextClass');
  if (!c) return 'See the class times on the <a href="#time">timetable</a>.';
  return 'The next class is <b>' + esc(c.title) + '</b> on ' + esc(c.day) + ' at ' + esc(c.at) +
    ' (Sri Lanka time). See the full <a href="#time">timetable</a>.';
}

// The markup of the answer to one message, or '' when it gets none.
function answer(raw) {
  const s = String(raw).trim();
  if (!s) return '';
  const low = s.toLowerCase();
  const n = low.split(' ').length;
  if (GREETING.test(low) && n < 4) {
    return 'Hello! Send me any English sentence and I will check it. Or tap a button below to learn a phrase.';
  }
  if (ASKS_FEES(low)) {
    return 'Class fees depend on the course and level. Message Dr. Orvend on ' + newWindow(feeLink(), 'WhatsApp') +
      ' and he will send the options.';
  }
  if (ASKS_CLASS(low)) return nextHtml();
  if (ASKS_BOOKS(low)) return 'Free IELTS and PTE books are on the <a href="#books">Free books</a> shelf.';
  if (ASKS_APPLY(low)) return 'Great! Fill in the short <a href="#apply">application form</a> and send it on WhatsApp.';
  if (THANKS.test(low)) return "You're welcome! Keep practising every day. 10 minutes is enough.";
  if (/\bpte\b/.test(low) && n < 6) {
    return "PTE tip: in Read Aloud, keep a steady pace and don't stop to fix small mistakes. The computer scores fluency and pronunciation.";
  }
  if (/\bielts\b/.test(low) && n < 6) return tipHtml();
  const fix = correct(s);
  if (!fix.notes.length) {
    if (s.split(/\s+/).length < 3) return "Send me a full sentence, for example: <em>He don't like tea.</em>";
    return 'Looks good to me: <ins>' + esc(fix.out) + '</ins><br>For a deeper check of style and tone, try the ' +
      newWindow(CFG.gem, 'full AI tutor') + '.';
  }
  return '<del>' + esc(s) + '</del><br><ins>' + esc(fix.out) + '</ins><br><small>' +
    fix.notes.map(esc).join(' ') + '</small> ' + listenBtn(fix.out);
}

const BOT = $('bot');
const FAB = $('fab');
const BM = $('bm');
const BI = $('bi');

['faceA', 'faceB'].forEach(id => { if ($(id)) $(id).innerHTML = FACE; });

// The input's hint follows the interface language.
onLang(code => {
  BI.placeholder = code === 'si' ? 'ඉංග්‍රීසි වාක්‍යයක් ටයිප් කරන්න…' : 'Type a sentence…';
});

let opened = false;
// The control that opened the panel; closing it by hand gives the focus back there.
let botFrom = null;

// Appends a bubble ("b" the helper, "u" the learner) and keeps the log at its end.
function add(html, who) {
  const m = document.createElement('div');
  m.className = 'msg ' + who;
  m.innerHTML = html;
  BM.appendChild(m);
  BM.scrollTop = BM.scrollHeight;
  return m;
}

// A helper reply after a typing pause. The bubble takes its place at once, so replies stand in
// the order of the messages whatever their pauses. Replies are English unless told otherwise.
function botSay(html, delay, lng) {
  const m = add('<span class="typing" aria-hidden="true"><i></i><i></i><i></i></span>', 'b wait');
  m.lang = lng || 'en';
  const wait = typeof delay === 'number' ? delay : 650 + Math.min(900, 6 * html.length);
  setTimeout(() => {
    m.classList.remove('wait');
    m.innerHTML = html;
    BM.scrollTop = BM.scrollHeight;
  }, wait);
  return m;
}

function reply(raw) {
  const html = answer(raw);
  if (html) botSay(html);
}

function nextReply() { botSay(nextHtml()); }
function ieltsTip() { botSay(tipHtml()); }
function phraseReply() { botSay(phraseHtml()); }

function openBot() {
  const from = document.activeElement;
  if (BOT.hidden) botFrom = from && !BOT.contains(from) ? from : null;
  BOT.hidden = false;
  FAB.hidden = true;
  if (!opened) {
    opened = true;
    botSay(tr('Hi! I am Little Dr. Orvend. Ask me anything about English, or send a sentence and I will correct it.',
      'ආයුබෝවන්! මම Little Dr. Orvend. ඉංග්‍රීසි ගැන ඕනෑම දෙයක් මගෙන් අහන්න. නැත්නම් ඉංග්‍රීසි වාක්‍යයක් එවන්න, මම ඒක නිවැරදි කරලා දෙන්නම්.'),
    0, lang);
  }
  setTimeout(() => BI.focus(), 50);
}

// Closing by hand (the close button, Escape) puts the focus back on the opener when it is
// still on show; a link that leads elsewhere leaves it to the navigation.
function closeBot(refocus) {
  BOT.hidden = true;
  FAB.hidden = false;
  const to = refocus && botFrom && botFrom.isConnected && botFrom.getClientRects().length ? botFrom : null;
  if (to) to.focus({ preventScroll: true });
  else if (refocus) document.querySelector('.fab-bot').focus({ preventScroll: true });
}

document.addEventListener('click', e => {
  if (e.target.closest('[data-open-bot]')) openBot();
});
$('bx').addEventListener('click', () => closeBot(true));
document.addEventListener('keydown', e => {
  if (e.key === 'Escape' && !BOT.hidden) closeBot(true);
});

// On a narrow window a link to a view closes the panel; the router then shows the view.
BM.addEventListener('click', e => {
  if (window.innerWidth < 700 && e.target.closest('a[href^="#"]')) closeBot(false);
});

$('bf').addEventListener('submit', e => {
  e.preventDefault();
  const text = BI.value;
  if (!text.trim()) return;
  add(esc(text), 'u');
  BI.value = '';
  reply(text);
});

$('bq').addEventListener('click', e => {
  const q = e.target.closest('[data-q]');
  if (!q) return;
  add(esc(q.textContent.trim()), 'u');
  const kind = q.getAttribute('data-q');
  if (kind === 'fix') {
    botSay(tr('Type your sentence below. For example: ', 'ඔබේ වාක්‍යය පහළින් ටයිප් කරන්න. උදාහරණයක් විදිහට: ') +
      '<em lang="en">Can you borrow me your pen?</em>', undefined, lang);
  } else if (kind === 'phrase') {
    phraseReply();
  } else if (kind === 'ielts') {
    ieltsTip();
  } else {
    nextReply();
  }
});
