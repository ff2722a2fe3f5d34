// The checks that guard the assembled page: its shape (check-page) and its script (lint-page),
// each shown refusing what it must refuse.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { lintScript } from '../../tools/lint-page.mjs';
import { script } from './lib.mjs';

const ROOT = new URL('../../', import.meta.url);

test('check-page accepts one style and one parsing script, and refuses the rest', () => {
  const dir = mkdtempSync(join(tmpdir(), 'check-page-'));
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

// Two sections as the assembler joins them: one function scope for all.
const sections = (...parts) => '(function () {\n"use strict";\n' + parts.join('\n') + '\n})();\n';

test('the lint catches undeclared names, a function declared twice, unused definitions and stale waivers', async () => {
  const cases = [
    // a bare id: the browser would hand back the element with id "n" without complaint
    [sections('function up() { return n.value; }', 'up();'), ['no-undef']],
    // the later section silently replaces the earlier function
    [sections('function render() { return 1; }', 'function render() { return 2; }', 'render();'), ['no-redeclare']],
    [sections('const LD = [];', 'function lcat() { return 1; }'), ['no-unused-vars', 'no-unused-vars']],
    [sections('function f() { return 1; } // eslint-disable-line no-unused-vars', 'f();'), [null]],
    [sections('const A = 1;', 'function f() { return A; }', 'document.addEventListener("click", f);'), []],
  ];
  for (const [code, rules] of cases) {
    assert.deepEqual((await lintScript(code)).map(p => p.rule), rules, code);
  }
});

test('the assembled page passes the lint', async () => {
  assert.deepEqual(await lintScript(script), []);
});
