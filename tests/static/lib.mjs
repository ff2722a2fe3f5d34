// Helpers for the checks that need no browser: the built document, parsed with linkedom, its
// script and its Sinhala dictionary.
import { readFileSync } from 'node:fs';
import { parseHTML } from 'linkedom';

export const ROOT = new URL('../../', import.meta.url);
export const PAGE_FILE = process.env.VELORIN_PAGE
  || new URL('build/native/stage/site/index.html', ROOT).pathname;

export const html = readFileSync(PAGE_FILE, 'utf8');
export const { document } = parseHTML(html);

// The one script's text.
export const script = /<script\b[^>]*>([\s\S]*?)<\/script\s*>/i.exec(html)[1];

// A top-level constant of the script (the literal after "const NAME = "), evaluated alone.
export function constant(name) {
  const at = script.indexOf('\nconst ' + name + ' = ');
  if (at < 0) throw new Error('no constant ' + name);
  const start = at + ('\nconst ' + name + ' = ').length;
  // The literal ends at the first line that closes it: "};" or "];" at the line start.
  const close = script.slice(start).search(/\n[}\]];\n/);
  return new Function('return ' + script.slice(start, start + close + 2) + ';')();
}

export const SI = constant('SI');
