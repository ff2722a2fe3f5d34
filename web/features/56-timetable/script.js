// Class timetable: the week of live classes in Sri Lanka time, whatever zone the computer is
// set to, and the countdown to the next class.

import { $, esc } from '../../scripts/config.js';
import { lang, onLang, tr } from '../../scripts/i18n.js';
import { cur, onShow } from '../../scripts/router.js';
import { offer } from '../../scripts/offers.js';

// Weekday names, Monday first: [English, Sinhala].
const DAYS = [
  ['Monday', 'සඳුදා'], ['Tuesday', 'අඟහරුවාදා'], ['Wednesday', 'බදාදා'],
  ['Thursday', 'බ්‍රහස්පතින්දා'], ['Friday', 'සිකුරාදා'], ['Saturday', 'සෙනසුරාදා'], ['Sunday', 'ඉරිදා'],
];

// One record per weekly class: day index (0 = Monday), hour and minute in Sri Lanka time.
const TT = [
  { day: 0, hour: 19, minute: 0, title: 'Beginner Talk', level: 'Beginner' },
  { day: 1, hour: 19, minute: 0, title: 'Confident Conversation', level: 'Intermediate' },
  { day: 2, hour: 19, minute: 0, title: 'IELTS Speaking', level: 'All levels' },
  { day: 3, hour: 19, minute: 0, title: 'PTE Speaking', level: 'All levels' },
  { day: 5, hour: 10, minute: 0, title: 'Professional English', level: 'Advanced' },
  { day: 6, hour: 10, minute: 0, title: 'Free practice room', level: 'Everyone' },
];

const WEEK_S = 604800;
const WD = ['Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun'];

// Made on first use: building a date formatter is the costly part of reading it.
let slkFmt = null;
const SLK_OPTS = {
  timeZone: 'Asia/Colombo', weekday: 'short', hour: '2-digit', minute: '2-digit', second: '2-digit', hourCycle: 'h23',
};

// The Sri Lanka clock at instant t (default now): { d, h, m, s }, d = 0 for Monday.
function slk(t) {
  const at = t === undefined ? Date.now() : t;
  const r = { d: -1, h: 0, m: 0, s: 0 };
  try {
    if (!slkFmt) {
      slkFmt = new Intl.DateTimeFormat('en-GB', SLK_OPTS);
    }
    slkFmt.formatToParts(at).forEach(p => {
      if (p.type === 'weekday') r.d = WD.indexOf(p.value);
      else if (p.type === 'hour') r.h = +p.value % 24;
      else if (p.type === 'minute') r.m = +p.value;
      else if (p.type === 'second') r.s = +p.value;
    });
  } catch (e) { r.d = -1; }
  if (r.d < 0) {
    // No zone data in this engine: Sri Lanka keeps UTC+05:30 all year.
    const c = new Date(at + 19800000);
    return { d: (c.getUTCDay() + 6) % 7, h: c.getUTCHours(), m: c.getUTCMinutes(), s: c.getUTCSeconds() };
  }
  return r;
}

// 19:00 -> "7:00 pm", 0:05 -> "12:05 am".
function fmtT(h, m) {
  return (h % 12 || 12) + ':' + String(m).padStart(2, '0') + ' ' + (h < 12 ? 'am' : 'pm');
}

// The day the grid marks as today; a tick on another day draws the grid again.
let weekDay = -1;

function renderWeek(now) {
  const week = $('week');
  if (!week) return;
  const c = now || slk();
  weekDay = c.d;
  week.innerHTML = DAYS.map((name, i) => {
    const slots = TT.filter(x => x.day === i);
    const today = i === c.d;
    return '<div class="panel day' + (today ? ' today' : '') + '"><span class="dn">' + esc(tr(name[0], name[1])) +
      (today ? esc(tr(' · today', ' · අද')) : '') + '</span>' +
      (slots.length ? slots.map(x =>
        '<div class="slot' + (x.level === 'Everyone' ? ' free' : '') + '"><span class="tm">' + fmtT(x.hour, x.minute) +
        '</span><b>' + esc(x.title) + '</b><small>' + esc(x.level) + '</small></div>').join('')
        : '<span class="none">' + esc(tr('No class', 'පන්ති නැහැ')) + '</span>') +
      '</div>';
  }).join('');
}

// The next class from a clock reading (default now): { s: slot, mins, secs }, secs the whole
// seconds until it starts. A class is next up to and including its first second.
function nextSlot(now) {
  const c = now || slk();
  const at = ((c.d * 24 + c.h) * 60 + c.m) * 60 + c.s;
  let best = TT[0], wait = Infinity;
  TT.forEach(x => {
    let w = ((x.day * 24 + x.hour) * 60 + x.minute) * 60 - at;
    if (w < 0) w += WEEK_S;
    if (w < wait) { wait = w; best = x; }
  });
  return { s: best, mins: wait / 60, secs: wait };
}

// The second (of the epoch) the countdown shows.
let shownSec = -1;

function put(el, text) {
  if (el && el.textContent !== text) el.textContent = text;
}

// Refreshes the next-class line and the countdown; returns the next-class record.
function tickNext() {
  const t = Date.now();
  const c = slk(t);
  shownSec = Math.floor(t / 1000);
  if (weekDay >= 0 && c.d !== weekDay) renderWeek(c);
  const r = nextSlot(c);
  const R = r.secs;
  const days = Math.floor(R / 86400), hrs = Math.floor(R % 86400 / 3600);
  const mins = String(Math.floor(R % 3600 / 60)).padStart(2, '0'), secs = String(R % 60).padStart(2, '0');
  const d = DAYS[r.s.day];
  put($('nx'), tr(d[0], d[1]) + ' ' + fmtT(r.s.hour, r.s.minute) + ' · ' + r.s.title);
  put($('cd'), lang === 'si'
    ? 'තව ' + (days > 0 ? days + ' දින ' : '') + hrs + ' පැය ' + mins + ' මි. ' + secs + ' තත්.'
    : 'in ' + (days > 0 ? days + 'd ' : '') + hrs + 'h ' + mins + 'm ' + secs + 's');
  return r;
}

// The countdown ticks just after each second boundary, so a timer that runs a little late (or
// a hair early) still lands in the second it is meant for: never a skipped or repeated second.
// Only the timetable shows the countdown: elsewhere the loop just keeps time.
function tickLoop() {
  if (cur === 'time' && Math.floor(Date.now() / 1000) !== shownSec) tickNext();
  setTimeout(tickLoop, 1020 - Date.now() % 1000);
}
setTimeout(tickLoop, 1020 - Date.now() % 1000);

// The timetable in the page language, drawn when it is shown (and on a language switch while
// it is): the Sri Lanka clock's first reading is costly, so a page opened elsewhere waits.
function showTime() {
  renderWeek();
  tickNext();
}

// The first date formatter a page builds loads the platform's locale and zone data, one piece
// of work of tens of milliseconds. A throwaway worker, started while the page is idle, builds
// the same formatter first, off the main thread (that data is shared by the whole page
// process); the page's own is then built in a millisecond or two. So the first answer that
// needs the clock (the timetable, the helper's next class) is quick, and no idle moment stalls.
function warmClock() {
  let url = '';
  try {
    const src = 'new Intl.DateTimeFormat("en-GB",' + JSON.stringify(SLK_OPTS) + ').formatToParts(0);postMessage(0)';
    url = URL.createObjectURL(new Blob([src], { type: 'text/javascript' }));
    const w = new Worker(url);
    w.onmessage = w.onerror = () => {
      w.terminate();
      URL.revokeObjectURL(url);
      slk();
    };
  } catch (e) {
    if (url) URL.revokeObjectURL(url);
    slk();
  }
}
onShow('time', showTime);
onLang(() => { if (cur === 'time') showTime(); });

// The next class for other features (the chat helper's answer), in English: its title, day
// and time. Asking refreshes the countdown too.
offer('nextClass', () => {
  const next = tickNext();
  const c = next && next.s;
  return c ? { title: c.title, day: DAYS[c.day][0], at: fmtT(c.hour, c.minute) } : null;
});

onShow('time', showTime);
onLang(() => { if (cur === 'time') showTime(); });

// The next class for other features (the chat helper's answer), in English: its title, day
// and time. Asking refreshes the countdown too.
offer('nextClass', () => {
  const next = tickNext();
  const c = next && next.s;
  return c ? { title: c.title, day: DAYS[c.day][0], at: fmtT(c.hour, c.minute) } : null;
});

window.addEventListener('load', () => {
  if (window.requestIdleCallback) requestIdleCallback(warmClock, { timeout: 3000 });
  else setTimeout(warmClock, 1000);
});
