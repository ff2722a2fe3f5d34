// What restoring a progress file would change, told in a learner's words. Pure: stored values
// come in as the raw JSON texts of their "vel_" keys.

import { DAY_MS, slDay } from '../../scripts/sri-lanka-time.js';

// A bigger file is not read at all: the page's whole storage is a few hundred kilobytes.
export const MAX_FILE_BYTES = 5 * 1024 * 1024;
export const TOO_BIG = ['This file is far too big to be a progress file. Nothing was changed.',
  'මෙම ගොනුව ප්‍රගති ගොනුවකට වඩා බොහෝ විශාලයි. කිසිවක් වෙනස් කළේ නැහැ.'];

// The stored values a learner knows by name, in the order the list shows them.
const NAMES = [
  ['vel_learned', 'Words and phrases marked learned', 'ඉගෙන ගත් බව සලකුණු කළ වචන සහ යෙදුම්'],
  ['vel_review', 'Review schedule', 'පුනරීක්ෂණ කාලසටහන'],
  ['vel_streak', 'Daily streak', 'නොකඩවා පුහුණුව'],
  ['vel_ob', 'Getting-ready steps', 'සූදානම් වීමේ පියවර'],
  ['vel_lms', 'Course lessons done', 'අවසන් කළ පාඨමාලා පාඩම්'],
  ['vel_wiz2', 'Course registration answers', 'පාඨමාලාව තෝරා ගැනීමේදී දුන් පිළිතුරු'],
  ['vel_lang', 'Language', 'භාෂාව'],
  ['vel_theme', 'Light or dark look', 'ආලෝකමත් හෝ අඳුරු පෙනුම'],
  ['vel_learnState', 'Learn page topic and speed', 'ඉගෙනුම් කොටසේ මාතෘකාව සහ වේගය'],
  ['vel_mascot', 'Little Dr. Orvend shown or hidden', 'Little Dr. Orvend පෙන්වීම හෝ සැඟවීම'],
];
const ORDER = new Map(NAMES.map((row, i) => [row[0], i]));

function parsed(raw) {
  try { return JSON.parse(raw); } catch (e) { return null; }
}

// What restoring values (key -> JSON text) over current (key -> JSON text) does to each key:
// { key, change } with change 'replace' (a different value), 'add' (not there now) or 'clear'
// (there now, not in the file), known names first in their order, then the rest by key. Keys
// whose value stays the same are left out.
export function restoreChanges(current, values) {
  const out = [];
  for (const key of Object.keys(values)) {
    if (!(key in current)) out.push({ key, change: 'add' });
    else if (current[key] !== values[key]) out.push({ key, change: 'replace' });
  }
  for (const key of Object.keys(current)) {
    if (key.startsWith('vel_') && !(key in values)) out.push({ key, change: 'clear' });
  }
  const rank = key => (ORDER.has(key) ? ORDER.get(key) : NAMES.length);
  return out.sort((a, b) => rank(a.key) - rank(b.key) || (a.key < b.key ? -1 : a.key > b.key ? 1 : 0));
}

// How many entries of a stored list or map are set.
function countSet(v) {
  if (Array.isArray(v)) return v.filter(x => x === true).length;
  if (v && typeof v === 'object') return Object.keys(v).filter(k => v[k]).length;
  return null;
}

// One line for a key and the value it would have (a JSON text): its name and, where it says
// something, the value in short ("12", "Sinhala"). lang: 'en' or 'si'.
export function describe(key, raw, lang) {
  const si = lang === 'si';
  const row = NAMES[ORDER.get(key)];
  const name = row ? row[si ? 2 : 1] : (si ? 'වෙනත් සුරැකි සැකසුමක්: ' : 'Another saved setting: ') + key.slice(4);
  const v = parsed(raw);
  let detail = '';
  if (key === 'vel_learned' || key === 'vel_ob' || key === 'vel_lms') {
    const n = countSet(v);
    if (n !== null) detail = String(n);
  } else if (key === 'vel_lang' && (v === 'en' || v === 'si')) {
    detail = v === 'si' ? 'සිංහල' : 'English';
  } else if (key === 'vel_theme' && (v === 'light' || v === 'dark')) {
    detail = v === 'light' ? (si ? 'ආලෝකමත්' : 'light') : (si ? 'අඳුරු' : 'dark');
  }
  return detail ? name + ': ' + detail : name;
}

// The saved file's name, dated by the Sri Lanka day of now.
export function backupName(now) {
  return 'velorin-progress-' + new Date(slDay(now) * DAY_MS).toISOString().slice(0, 10) + '.json';
}
