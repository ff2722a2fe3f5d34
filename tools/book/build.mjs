// Builds the free book "IELTS Speaking Part 1: 42 Topics" as an A4 PDF.
//
// The topics come from topics.txt; book.html holds the fixed pages (cover,
// introduction, contents, closing page) and book.css the look. Chromium lays the
// page out, the script below pours the topics into A4 page boxes (a question and
// its answer never split, a topic heading never ends a page), numbers the pages,
// fills in the contents and prints. The book must come out at PAGES pages.
//
// Usage: node tools/book/build.mjs OUT.pdf     (make-book.sh runs it)
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { dirname, resolve } from 'node:path';
import { chromium } from 'playwright-core';

const PAGES = 32;
const TOPICS = 42;
const here = dirname(fileURLToPath(import.meta.url));
const out = resolve(process.argv[2] || 'book.pdf');

const esc = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
/** Escapes a line of text and turns *text* into italics and straight quotes into curly ones. */
const inline = (s) => esc(s)
  .replace(/\*([^*]+)\*/g, '<em>$1</em>')
  .replace(/(^|[\s(])"/g, '$1“').replace(/"/g, '”')
  .replace(/'/g, '’');

/** Parses topics.txt: "## title", "? question", answer lines, "= word — gloss | ...". */
export function parseTopics(text) {
  const topics = [];
  let topic = null;
  text.split('\n').forEach((raw, i) => {
    const line = raw.trim();
    const where = `topics.txt:${i + 1}`;
    if (!line || (line.startsWith('#') && !line.startsWith('## '))) return;
    if (line.startsWith('## ')) {
      topic = { title: line.slice(3).trim(), qas: [], words: null };
      topics.push(topic);
      return;
    }
    if (!topic) throw new Error(`${where}: text before the first topic`);
    if (line.startsWith('? ')) topic.qas.push({ q: line.slice(2).trim(), a: [] });
    else if (line.startsWith('= ')) {
      topic.words = line.slice(2).split('|').map((w) => {
        const [term, gloss] = w.split(' — ').map((x) => x && x.trim());
        if (!term || !gloss) throw new Error(`${where}: useful word without "term — gloss": ${w}`);
        return { term, gloss };
      });
    } else {
      if (!topic.qas.length) throw new Error(`${where}: answer before a question`);
      topic.qas.at(-1).a.push(line);
    }
  });
  for (const t of topics) {
    if (t.qas.length < 3 || t.qas.length > 4) throw new Error(`${t.title}: ${t.qas.length} questions`);
    if (t.qas.some((qa) => !qa.a.length)) throw new Error(`${t.title}: a question without an answer`);
    if (!t.words) throw new Error(`${t.title}: no useful words`);
  }
  return topics;
}

function topicHtml(t, i) {
  const n = String(i + 1).padStart(2, '0');
  const qas = t.qas.map((qa) => `<div class="qa"><p class="q">${inline(qa.q)}</p>${
    qa.a.map((a) => `<p class="a">${inline(a)}</p>`).join('')}</div>`).join('\n');
  const words = t.words.map((w) => `<span><b>${inline(w.term)}</b> <span class="g">${inline(w.gloss)}</span></span>`).join('');
  return `<section class="topic" data-n="${i + 1}" data-title="${esc(t.title)}">
<div class="topic-head"><span class="num">${n}</span><h2>${esc(t.title)}</h2></div>
${qas}
<div class="words"><span class="lbl">Useful words</span>${words}</div>
</section>`;
}

/** Runs in the page: pours the topics into pages and fills in numbers and contents. */
function paginate() {
  const book = document.getElementById('book');
  const closing = document.getElementById('closing');
  const tpl = document.getElementById('inner-page');
  const pages = [];
  let body = null;
  const newPage = () => {
    const page = tpl.content.firstElementChild.cloneNode(true);
    book.insertBefore(page, closing);
    pages.push({ page, topics: [] });
    body = page.querySelector('.body');
  };
  const overflows = () => body.scrollHeight > body.clientHeight + 0.5;
  const toc = [];
  newPage();
  for (const src of document.querySelectorAll('#flow .topic')) {
    const n = +src.dataset.n, title = src.dataset.title;
    const head = src.querySelector('.topic-head');
    const qas = [...src.querySelectorAll('.qa')];
    const words = src.querySelector('.words');
    // units that stay together: heading with the first question; the last question with the words
    const units = qas.map((qa) => [qa]);
    units[0].unshift(head);
    units.at(-1).push(words);
    let section = null;
    units.forEach((unit, k) => {
      for (let attempt = 0; attempt < 2; attempt++) {
        if (!section) {
          section = document.createElement('section');
          section.className = 'topic';
          if (k > 0) {
            const cont = document.createElement('p');
            cont.className = 'topic-cont';
            const b = document.createElement('b');
            b.textContent = `${String(n).padStart(2, '0')} ${title}`;
            cont.append(b, ' continued');
            section.append(cont);
          }
          body.append(section);
        }
        unit.forEach((el) => section.append(el));
        if (!overflows()) break;
        if (attempt === 1) throw new Error(`topic ${n} (${title}): a part does not fit on an empty page`);
        unit.forEach((el) => el.remove());
        if (!section.querySelector('.qa')) section.remove();
        newPage();
        section = null;
      }
      const cur = pages.at(-1);
      if (!cur.topics.includes(n)) cur.topics.push(n);
      if (k === 0) toc.push({ n, title, page: 0, el: section });
    });
  }
  // the space left under the last topic becomes a page for the learner's own notes
  const last = body.lastElementChild;
  const top = last.offsetTop + last.offsetHeight + 12 * 96 / 25.4;
  if (body.clientHeight - top > 60 * 96 / 25.4) {
    const notes = document.getElementById('notes').content.firstElementChild.cloneNode(true);
    notes.style.top = `${top}px`;
    const ruled = notes.querySelector('.ruled');
    for (let i = 0; i < 40; i++) ruled.append(document.createElement('span'));
    body.append(notes);
  }
  // number every page, name the topics in the running head, fill in the contents
  const all = [...book.querySelectorAll('.page')];
  all.forEach((p, i) => { const pno = p.querySelector('.pno'); if (pno) pno.textContent = String(i + 1); });
  for (const { page, topics } of pages) {
    const a = topics[0], b = topics.at(-1);
    page.querySelector('.range').textContent = a === b ? `Topic ${a}` : `Topics ${a}–${b}`;
  }
  const list = document.getElementById('toc');
  for (const e of toc) {
    const li = document.createElement('li');
    const page = all.indexOf(e.el.closest('.page')) + 1;
    li.innerHTML = `<span class="n">${String(e.n).padStart(2, '0')}</span><span class="t"></span><span class="dots"></span><span class="p">${page}</span>`;
    li.querySelector('.t').textContent = e.title;
    list.append(li);
  }
  document.getElementById('flow').remove();
  return { pages: all.length, topicPages: pages.length, toc: toc.length };
}

async function main() {
  const topics = parseTopics(readFileSync(resolve(here, 'topics.txt'), 'utf8'));
  if (topics.length !== TOPICS) throw new Error(`${topics.length} topics, want ${TOPICS}`);
  const html = readFileSync(resolve(here, 'book.html'), 'utf8')
    .replace('{{CSS}}', () => readFileSync(resolve(here, 'book.css'), 'utf8'))
    .replace('{{TOPICS}}', () => topics.map(topicHtml).join('\n'));
  const work = resolve(here, '../../build/book');
  mkdirSync(work, { recursive: true });
  const htmlFile = resolve(work, 'book.html');
  writeFileSync(htmlFile, html);

  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--allow-file-access-from-files'],
  });
  try {
    const page = await browser.newPage();
    await page.emulateMedia({ media: 'print' });
    await page.goto(pathToFileURL(htmlFile).href);
    // load every face before measuring: the topics are hidden until they are poured into pages
    const failed = await page.evaluate(async () => {
      await Promise.allSettled([...document.fonts].map((f) => f.load()));
      return [...document.fonts].filter((f) => f.status !== 'loaded').map((f) => `${f.family} ${f.weight} ${f.style}`);
    });
    if (failed.length) throw new Error(`fonts not loaded: ${failed.join(', ')} (apt-get install fonts-noto-core)`);
    const r = await page.evaluate(paginate);
    console.log(`book: ${r.pages} pages (${r.topicPages} of topics), ${r.toc} topics in the contents`);
    writeFileSync(htmlFile, await page.content());
    await page.pdf({ path: out, preferCSSPageSize: true, printBackground: true });
    if (r.pages !== PAGES) {
      throw new Error(`the book has ${r.pages} pages, not ${PAGES}: tighten or loosen the topic spacing in book.css`);
    }
  } finally {
    await browser.close();
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  main().catch((e) => { console.error(`build-book: ${e.message}`); process.exit(1); });
}
