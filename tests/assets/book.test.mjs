// Reads the committed free book and its cover picture back: page count and size,
// embedded fonts, the contents against the pages, the topic order, the cover's
// format. Needs poppler-utils (pdfinfo, pdftotext, pdffonts). Run: node --test tests/assets/
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const PDF = ROOT + 'site/books/ielts-speaking-part1-42-topics.pdf';
const COVER = ROOT + 'site/images/ielts-42-cover.webp';
// pdftotext writes to standard output only when told to with "-"
const poppler = (tool, ...args) => execFileSync(tool, [...args, PDF, ...(tool === 'pdftotext' ? ['-'] : [])],
  { encoding: 'utf8', maxBuffer: 1 << 24 });

const FIRST = ['Name', 'Study and work', 'Hometown', 'Accommodation', 'Weather', 'Punctuality',
  'TV programmes', 'Museums', 'Holidays', 'Films', 'Leisure time', 'Sports', 'Fruits', 'Reading'];

/** Text of each page (1-based), as pdftotext reads it. */
const pageTexts = () => ['', ...poppler('pdftotext', '-enc', 'UTF-8').split('\f')];
const lines = (text) => text.split('\n').map((l) => l.trim());

/** Contents entries of page 4: [{ n, title, page }], in the order of the numbers. */
function contents() {
  const text = poppler('pdftotext', '-layout', '-enc', 'UTF-8', '-f', '4', '-l', '4');
  const entries = [...text.matchAll(/(?:^|\s{2,})(\d\d) {2,}(\S.*?) {2,}(\d+)(?= {2,}|$)/gm)]
    .map((m) => ({ n: +m[1], title: m[2], page: +m[3] }));
  return entries.sort((a, b) => a.n - b.n);
}

test('book: a titled PDF of 32 A4 pages, small enough to download on a phone', () => {
  const info = poppler('pdfinfo', '-f', '1', '-l', '999');
  assert.match(info, /^Title:\s+IELTS Speaking Part 1: 42 Topics$/m);
  assert.match(info, /^Pages:\s+32$/m);
  const sizes = [...info.matchAll(/^Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+) pts/gm)];
  assert.equal(sizes.length, 32);
  for (const [, page, w, h] of sizes) {
    assert.ok(Math.abs(w - 595) <= 1 && Math.abs(h - 842) <= 1, `page ${page} is ${w} x ${h} pt`);
  }
  const bytes = readFileSync(PDF).length;
  assert.ok(bytes > 100_000 && bytes < 600_000, `${bytes} bytes`);
});

test('book: every font is embedded as a subset', () => {
  const rows = poppler('pdffonts').split('\n').slice(2).filter(Boolean);
  assert.ok(rows.length >= 3, 'serif, sans and display faces');
  for (const row of rows) {
    const [emb, sub] = row.trim().split(/\s+/).slice(-5, -3);
    assert.deepEqual([emb, sub], ['yes', 'yes'], row);
  }
});

test('contents: 42 numbered topics, the named fourteen first, each on the page it gives', () => {
  const toc = contents();
  assert.deepEqual(toc.map((e) => e.n), Array.from({ length: 42 }, (_, i) => i + 1));
  assert.deepEqual(toc.slice(0, 14).map((e) => e.title), FIRST);
  assert.equal(new Set(toc.map((e) => e.title)).size, 42, 'no topic twice');
  const pages = pageTexts();
  let last = 5;
  for (const e of toc) {
    assert.ok(e.page >= last && e.page <= 31, `${e.title}: page ${e.page} after ${last}, before the closing page`);
    last = e.page;
    assert.ok(lines(pages[e.page]).includes(e.title), `${e.title} is a heading on page ${e.page}`);
  }
});

test('topics: the headings follow one another in the order of the contents', () => {
  const body = lines(pageTexts().slice(5).join('\n'));
  let at = -1;
  for (const { title } of contents()) {
    const next = body.indexOf(title, at + 1);
    assert.ok(next > at, `${title} comes after the topic before it`);
    at = next;
  }
});

test('cover: page 1 as a 360 x 509 WebP, and the cover text is on page 1', () => {
  const buf = readFileSync(COVER);
  assert.equal(buf.toString('latin1', 0, 4), 'RIFF');
  assert.equal(buf.readUInt32LE(4) + 8, buf.length, 'RIFF size');
  assert.equal(buf.toString('latin1', 8, 16), 'WEBPVP8 ', 'lossy WebP');
  const frame = buf.subarray(20);
  assert.deepEqual([...frame.subarray(3, 6)], [0x9d, 0x01, 0x2a], 'VP8 start code');
  assert.deepEqual([frame.readUInt16LE(6) & 0x3fff, frame.readUInt16LE(8) & 0x3fff], [360, 509]);
  assert.ok(buf.length < 40 * 1024, `${buf.length} bytes`);
  const cover = pageTexts()[1];
  for (const want of ['42 Topics', 'Suggested answers for 42 common topics', 'Dr. Orvend · Velorin', 'FREE']) {
    assert.ok(cover.includes(want), `page 1 says "${want}"`);
  }
});
