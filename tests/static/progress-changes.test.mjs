// What restoring a progress file changes, as the dialog lists it: replaced, added and removed
// keys in the learner's order, short values, and the file's Sri Lanka date.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { backupName, describe, restoreChanges } from '../../web/features/90-progress/changes.js';

test('changes: unchanged keys left out, known names first, the rest by key', () => {
  const current = { vel_lang: '"en"', vel_learned: '{"w:a:0":1}', vel_ob: '[true]', vel_zz: '1', vel_mascot: '"shown"' };
  const values = { vel_lang: '"si"', vel_learned: '{"w:a:0":1}', vel_ob: '[true,true]', vel_review: '{}', vel_aa: '2' };
  assert.deepEqual(restoreChanges(current, values), [
    { key: 'vel_review', change: 'add' }, { key: 'vel_ob', change: 'replace' }, { key: 'vel_lang', change: 'replace' },
    { key: 'vel_mascot', change: 'clear' }, { key: 'vel_aa', change: 'add' }, { key: 'vel_zz', change: 'clear' },
  ]);
  assert.deepEqual(restoreChanges(values, values), []);
});

test('lines: names with counts and values in both languages; odd values give the name alone', () => {
  const cases = [
    ['vel_learned', '{"w:a:0":1,"w:a:1":1,"p:b:2":0}', 'en', 'Words and phrases marked learned: 2'],
    ['vel_lms', '[true,null,true,false]', 'en', 'Course lessons done: 2'],
    ['vel_lang', '"si"', 'en', 'Language: සිංහල'],
    ['vel_theme', '"light"', 'si', 'ආලෝකමත් හෝ අඳුරු පෙනුම: ආලෝකමත්'],
    ['vel_theme', '"blue"', 'en', 'Light or dark look'],
    ['vel_learned', '{', 'en', 'Words and phrases marked learned'],
    ['vel_streak', '{"current":3}', 'en', 'Daily streak'],
    ['vel_newThing', '1', 'en', 'Another saved setting: newThing'],
  ];
  for (const [key, raw, lang, line] of cases) assert.equal(describe(key, raw, lang), line, key + ' ' + raw);
});

test('the file is named by the Sri Lanka day', () => {
  // 20:00 UTC on 1 March is already 2 March in Sri Lanka.
  assert.equal(backupName(Date.parse('2026-03-01T20:00:00Z')), 'velorin-progress-2026-03-02.json');
  assert.equal(backupName(Date.parse('2026-03-01T18:00:00Z')), 'velorin-progress-2026-03-01.json');
});
