// The checks that guard the assembled page: its shape (check-page) and its script (lint-page),
// each shown refusing what it must refuse.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { lintModule, lintSources } from '../../tools/lint-page.mjs';

// Working folders of this file, removed when its tests end.
const made = [];
after(() => made.forEach(dir => rmSync(dir, { recursive: true, force: true })));
const tempDir = prefix => { const dir = mkdtempSync(join(tmpdir(), prefix)); made.push(dir); return dir; };

const ROOT = new URL('../../', import.meta.url);

test('check-page accepts one style and one parsing script, and refuses the rest', () => {
  const dir = tempDir('check-page-');
  const tool = new URL('tools/check-page.mjs', ROOT).pathname;
  const run = html => {
    const f = join(dir, 'index.html');
    writeFileSync(f, html);
    try {
      execFileSync(process.execPath, [tool, f], { stdio: 'pipe' });
      return 'ok';
    } catch (e) {
      return e.status + ' ' + String(e.stderr);
    }
  };
  const page = (head, body) => '<!doctype html><html><head>' + head + '</head><body>' + body + '</body></html>';
  const S = '<style>p{}</style>', J = '<script>(function(){"use strict";var a="<style>";})();</script>';
  assert.equal(run(page(S, '<!-- <script> --><p>x</p>' + J)), 'ok');
  const bad = [
    [page(S + S, J), /one <style>.*found 2/],
    [page('', J), /one <style>.*found 0/],
    [page(S, J + J), /one <script>.*found 2/],
    [page(S, ''), /one <script>.*found 0/],
    [page(S, '<script>function (</script>'), /does not parse/],
    [page(S, '<script>let x = 1;'), /not closed/],
  ];
  for (const [html, why] of bad) {
    const out = run(html);
    assert.match(out, /^1 /, html);
    assert.match(out, why, html);
  }
});

test('the lint catches undeclared names, a name declared twice, unused definitions, use before definition and stale waivers', async () => {
  const cases = [
    // a bare id: the browser would hand back the element with id "n" without complaint
    ['export function up() { return n.value; }', ['no-undef']],
    // declared twice in one module: refused as it is parsed
    ['function render() { return 1; }\nfunction render() { return 2; }\nrender();', ['parse']],
    ['const LD = [];\nfunction lcat() { return 1; }', ['no-unused-vars', 'no-unused-vars']],
    // at load, before the definition: "cannot access before initialization"
    ['export const AREA = 2 * SIZE;\nconst SIZE = 3;', ['no-use-before-define']],
    ["import { lang } from '../../scripts/i18n.js';\nlang = 'si';", ['no-import-assign', 'no-unused-vars']],
    ['export function f() { return 1; } // eslint-disable-line no-unused-vars', [null]],
    ["import { $ } from '../../scripts/config.js';\nconst A = 1;\nexport function f() { return $('x') && A; }", []],
  ];
  for (const [code, rules] of cases) {
    assert.deepEqual((await lintModule(code)).map(p => p.rule), rules, code);
  }
});

test('the page sources pass the lint', async () => {
  assert.deepEqual(await lintSources(), []);
});
