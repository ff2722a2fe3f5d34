// Assembles the trainer's content table from one JSON file per topic.
//
//   node tools/make-ld.mjs DIR      (DIR holds <id>.json for each of the 50 topics)
//
// Each topic file is {"id","en","si","w":[12 x [English, Sinhala]],"p":[6 x [English, Sinhala]]}.
// Writes web/features/88-learn/data/LD.json as {"fields":[20 topics],"places":[30 topics]} in
// table order, one topic per line. Refuses (exit 1, nothing written) when a topic is missing or
// misshapen; the content itself is checked by tests/static/learn-data.test.mjs.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const FIELDS = ['medicine', 'nursing', 'teaching', 'business', 'it', 'banking', 'accounting', 'law',
  'engineering', 'construction', 'tourism', 'agriculture', 'transport', 'automotive', 'beauty',
  'sales', 'customer', 'media', 'sports', 'catering'];
const PLACES = ['kitchen', 'bedroom', 'bathroom', 'livingroom', 'garden', 'classroom', 'office',
  'hospital', 'pharmacy', 'supermarket', 'market', 'restaurant', 'bank', 'postoffice', 'busstation',
  'railway', 'airport', 'hotel', 'beach', 'park', 'library', 'gym', 'salon', 'garage', 'police',
  'mall', 'cinema', 'farm', 'petrol', 'embassy'];

const dir = process.argv[2];
if (!dir) {
  console.error('usage: node tools/make-ld.mjs DIR');
  process.exit(2);
}
const OUT = new URL('../web/features/88-learn/data/LD.json', import.meta.url);

const problems = [];
const isText = s => typeof s === 'string' && s.trim() !== '';
const pairs = (list, n, where) => {
  if (!Array.isArray(list) || list.length !== n) { problems.push(`${where}: expected ${n} pairs`); return []; }
  return list.map((p, i) => {
    if (!Array.isArray(p) || p.length !== 2 || !isText(p[0]) || !isText(p[1])) problems.push(`${where}[${i}]: not a pair of texts`);
    return Array.isArray(p) ? [String(p[0]).trim(), String(p[1]).trim()] : ['', ''];
  });
};

function topic(id) {
  let t;
  try {
    t = JSON.parse(readFileSync(join(dir, id + '.json'), 'utf8'));
  } catch (e) {
    problems.push(`${id}: ${e.message}`);
    return null;
  }
  if (t.id !== id) problems.push(`${id}: file holds id "${t.id}"`);
  if (!isText(t.en) || !isText(t.si)) problems.push(`${id}: topic name missing`);
  // Exactly these keys, in this order, whatever the file had besides.
  return { id, en: String(t.en).trim(), si: String(t.si).trim(), w: pairs(t.w, 12, id + '.w'), p: pairs(t.p, 6, id + '.p') };
}

const fields = FIELDS.map(topic), places = PLACES.map(topic);
if (problems.length) {
  console.error(problems.join('\n'));
  process.exit(1);
}
const line = t => JSON.stringify(t);
const text = '{\n"fields": [\n' + fields.map(line).join(',\n') + '\n],\n"places": [\n'
  + places.map(line).join(',\n') + '\n]\n}\n';
writeFileSync(OUT, text);
console.log(`${OUT.pathname}: ${fields.length} fields, ${places.length} places, ${text.length} characters`);
