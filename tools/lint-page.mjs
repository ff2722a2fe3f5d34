#!/usr/bin/env node
// Lints the script of an assembled index.html with ESLint (rules in eslint.config.mjs).
// Usage: node tools/lint-page.mjs path/to/index.html    Exit code 1 on any problem.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { ESLint } from 'eslint';

// The text of the document's one <script> element, and the line it starts on.
export function pageScript(html) {
  const m = /<script\b[^>]*>([\s\S]*?)<\/script\s*>/i.exec(html);
  if (!m) return null;
  const line = html.slice(0, m.index + m[0].indexOf('>') + 1).split('\n').length;
  return { code: m[1], line };
}

// Lint results for a script text: [{ line, rule, message }].
export async function lintScript(code) {
  const root = fileURLToPath(new URL('..', import.meta.url));
  const eslint = new ESLint({ cwd: root, overrideConfigFile: root + 'eslint.config.mjs' });
  const [result] = await eslint.lintText(code, { filePath: root + 'page-script.js' });
  return result.messages.map(m => ({ line: m.line, rule: m.ruleId, message: m.message }));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const file = process.argv[2];
  if (!file) {
    console.error('usage: node tools/lint-page.mjs <index.html>');
    process.exit(2);
  }
  const script = pageScript(readFileSync(file, 'utf8'));
  if (!script) {
    console.error('lint-page: no script element in ' + file);
    process.exit(1);
  }
  const problems = await lintScript(script.code);
  const lines = script.code.split('\n');
  for (const p of problems) {
    console.error(`${file}:${p.line + script.line - 1}: ${p.message} (${p.rule})\n    ${(lines[p.line - 1] || '').trim()}`);
  }
  if (problems.length) process.exit(1);
  console.log('lint-page: ' + file + ' ok');
}
