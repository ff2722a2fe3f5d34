#!/usr/bin/env node
// Lints the page's sources (web/**/*.js, as ES modules) with ESLint; rules in eslint.config.mjs.
// Problems name the source file and line.   Usage: node tools/lint-page.mjs    Exit code 1 on any.
import { fileURLToPath } from 'node:url';
import { relative } from 'node:path';
import { ESLint } from 'eslint';

const ROOT = fileURLToPath(new URL('..', import.meta.url));

function linter() {
  return new ESLint({ cwd: ROOT, overrideConfigFile: ROOT + 'eslint.config.mjs' });
}

// Problems of every source file: [{ file, line, rule, message }].
export async function lintSources(patterns = ['web/**/*.js']) {
  const results = await linter().lintFiles(patterns);
  return results.flatMap(r => r.messages.map(m => ({ file: relative(ROOT, r.filePath), line: m.line, rule: m.ruleId, message: m.message })));
}

// Problems of one module's text, linted as if it stood at path (relative to the repository).
export async function lintModule(code, path = 'web/features/00-check/script.js') {
  const [result] = await linter().lintText(code, { filePath: ROOT + path });
  return result.messages.map(m => ({ line: m.line, rule: m.ruleId || (m.fatal ? 'parse' : null), message: m.message }));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const problems = await lintSources();
  for (const p of problems) console.error(`${p.file}:${p.line}: ${p.message} (${p.rule})`);
  if (problems.length) process.exit(1);
  console.log('lint-page: web/ ok');
}
