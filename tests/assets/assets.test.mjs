// Reads the committed brand assets back and checks their formats, pixel sizes,
// transparency and the exact crawler texts. Run: node --test tests/assets/
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { inflateSync, crc32 } from 'node:zlib';

const ROOT = fileURLToPath(new URL('../../', import.meta.url));
const read = (rel) => readFileSync(ROOT + rel);

// ---------------------------------------------------------------- PNG

/** Parse a PNG: checks signature, chunk CRCs and order; returns IHDR and chunk names. */
function pngInfo(buf) {
  assert.deepEqual([...buf.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], 'PNG signature');
  const chunks = [];
  const idat = [];
  let pos = 8;
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const body = buf.subarray(pos + 8, pos + 8 + len);
    if (typeof crc32 === 'function') {
      assert.equal(buf.readUInt32BE(pos + 8 + len), crc32(buf.subarray(pos + 4, pos + 8 + len)), `CRC of ${type}`);
    }
    chunks.push(type);
    if (type === 'IDAT') idat.push(body);
    pos += 12 + len;
  }
  assert.equal(chunks[0], 'IHDR');
  assert.equal(chunks.at(-1), 'IEND');
  assert.equal(pos, buf.length, 'no bytes after IEND');
  const h = buf.subarray(16, 29);
  return {
    width: h.readUInt32BE(0), height: h.readUInt32BE(4), depth: h[8], colorType: h[9], interlace: h[12],
    chunks, idat: Buffer.concat(idat),
  };
}

/** Decode an 8-bit non-interlaced RGB or RGBA PNG to { width, height, px(x, y) -> [r, g, b, a] }. */
function decodePng(buf) {
  const info = pngInfo(buf);
  assert.equal(info.depth, 8);
  assert.equal(info.interlace, 0);
  const ch = { 2: 3, 6: 4 }[info.colorType];
  assert.ok(ch, `colour type ${info.colorType} is RGB or RGBA`);
  const raw = inflateSync(info.idat);
  const stride = info.width * ch;
  assert.equal(raw.length, info.height * (stride + 1), 'image data length');
  const out = Buffer.alloc(info.height * stride);
  for (let y = 0; y < info.height; y++) {
    const f = raw[y * (stride + 1)];
    for (let i = 0; i < stride; i++) {
      const x = raw[y * (stride + 1) + 1 + i];
      const a = i >= ch ? out[y * stride + i - ch] : 0;
      const b = y ? out[(y - 1) * stride + i] : 0;
      const c = y && i >= ch ? out[(y - 1) * stride + i - ch] : 0;
      let p;
      if (f === 0) p = 0;
      else if (f === 1) p = a;
      else if (f === 2) p = b;
      else if (f === 3) p = (a + b) >> 1;
      else if (f === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else assert.fail(`filter type ${f}`);
      out[y * stride + i] = (x + p) & 255;
    }
  }
  return {
    ...info,
    px(x, y) {
      const o = y * stride + x * ch;
      return [out[o], out[o + 1], out[o + 2], ch === 4 ? out[o + 3] : 255];
    },
  };
}

const INK = [0x1b, 0x12, 0x03];
const AMBER = [0xff, 0xb5, 0x47];
const CORAL = [0xff, 0x6a, 0x4d];
const near = (rgb, want, tol = 40) => rgb.slice(0, 3).every((v, i) => Math.abs(v - want[i]) <= tol);

/** Checks shared by every rendering of the mark, in 64-unit coordinates of the tile. */
function checkMark(img, { rounded, scale = 1 }) {
  const at = (u, v) => img.px(Math.floor((u / 64) * img.width), Math.floor((v / 64) * img.height));
  const last = img.width - 1;
  for (const [x, y] of [[0, 0], [last, 0], [0, last], [last, last]]) {
    const a = img.px(x, y)[3];
    if (rounded) assert.equal(a, 0, `corner ${x},${y} transparent`);
    else assert.equal(a, 255, `corner ${x},${y} opaque`);
  }
  // diagonal gradient: amber towards the top left, coral towards the bottom right
  assert.ok(near(at(16, 12), AMBER, 30), `top left is amber: ${at(16, 12)}`);
  assert.ok(near(at(50, 54), CORAL, 30), `bottom right is coral: ${at(50, 54)}`);
  // the letter (shrunk by `scale` around the tile's centre): dark foot on the
  // centre line above the baseline, gradient in the notch above it
  const foot = 32 + 10 * scale, notch = 32 - 6 * scale;
  assert.ok(near(at(32, foot), INK), `letter foot is ink: ${at(32, foot)}`);
  assert.equal(at(32, foot)[3], 255);
  assert.ok(!near(at(32, notch), INK, 60), 'notch of the v is open');
}

test('app icons: sizes, RGBA, transparent corners on the rounded tiles, the letter drawn', async (t) => {
  const cases = [
    { file: 'site/icons/favicon-32.png', size: 32, rounded: true },
    { file: 'site/icons/icon-192.png', size: 192, rounded: true },
    { file: 'site/icons/icon-512.png', size: 512, rounded: true },
    { file: 'site/icons/maskable-512.png', size: 512, rounded: false, scale: 0.72 },
  ];
  for (const c of cases) {
    await t.test(c.file, () => {
      const img = decodePng(read(c.file));
      assert.equal(img.width, c.size);
      assert.equal(img.height, c.size);
      assert.equal(img.colorType, 6, 'RGBA');
      checkMark(img, c);
    });
  }
});

test('maskable icon: gradient fills the square, the letter stays inside the central safe zone', () => {
  const img = decodePng(read('site/icons/maskable-512.png'));
  const r = 0.4 * img.width;
  let dark = 0;
  for (let y = 0; y < img.height; y++) {
    for (let x = 0; x < img.width; x++) {
      const p = img.px(x, y);
      assert.equal(p[3], 255);
      if (near(p, INK, 60)) {
        dark++;
        assert.ok(Math.hypot(x + 0.5 - img.width / 2, y + 0.5 - img.height / 2) < r, `ink at ${x},${y} outside the safe zone`);
      }
    }
  }
  assert.ok(dark > 2000, 'letter present');
});

test('apple touch icon: 180 x 180 with no transparency', () => {
  const img = decodePng(read('site/icons/apple-touch-icon.png'));
  assert.equal(img.width, 180);
  assert.equal(img.height, 180);
  assert.ok(img.colorType === 2 || img.colorType === 6);
  if (img.colorType === 6) {
    for (let y = 0; y < 180; y++) for (let x = 0; x < 180; x++) assert.equal(img.px(x, y)[3], 255);
  }
  checkMark(img, { rounded: false });
});

test('PNG files carry no metadata chunks (no timestamps or text)', () => {
  for (const f of ['favicon-32', 'icon-192', 'icon-512', 'maskable-512', 'apple-touch-icon']) {
    const { chunks } = pngInfo(read(`site/icons/${f}.png`));
    assert.deepEqual([...new Set(chunks)], ['IHDR', 'IDAT', 'IEND'], f);
  }
});

// ---------------------------------------------------------------- ICO

test('program icon: seven 32-bit PNG images of 16 to 256 pixels, directory consistent', () => {
  const buf = read('host/velorin.ico');
  assert.equal(buf.readUInt16LE(0), 0, 'reserved');
  assert.equal(buf.readUInt16LE(2), 1, 'type icon');
  const count = buf.readUInt16LE(4);
  assert.equal(count, 7);
  const sizes = [];
  let end = 6 + 16 * count;
  for (let i = 0; i < count; i++) {
    const e = 6 + 16 * i;
    const w = buf[e] || 256, h = buf[e + 1] || 256;
    assert.equal(w, h);
    assert.equal(buf[e + 2], 0, 'no palette');
    assert.equal(buf[e + 3], 0, 'reserved');
    assert.equal(buf.readUInt16LE(e + 4), 1, 'planes');
    assert.equal(buf.readUInt16LE(e + 6), 32, 'bits per pixel');
    const len = buf.readUInt32LE(e + 8), off = buf.readUInt32LE(e + 12);
    assert.equal(off, end, 'images follow each other without gaps');
    end = off + len;
    assert.ok(end <= buf.length, 'image inside the file');
    const img = decodePng(buf.subarray(off, end));
    assert.equal(img.width, w);
    assert.equal(img.height, h);
    assert.equal(img.colorType, 6, `${w}px image is RGBA`);
    if (w >= 32) checkMark(img, { rounded: true });
    else assert.equal(img.px(0, 0)[3], 0, `${w}px corner transparent`);
    sizes.push(w);
  }
  assert.equal(end, buf.length, 'no trailing bytes');
  assert.deepEqual(sizes, [16, 24, 32, 48, 64, 128, 256]);
});

// ---------------------------------------------------------------- WebP and JPEG

/** Width and height from a WebP's first chunk (lossy VP8, lossless VP8L or extended VP8X). */
function webpSize(buf) {
  assert.equal(buf.toString('latin1', 0, 4), 'RIFF');
  assert.equal(buf.readUInt32LE(4) + 8, buf.length, 'RIFF size');
  assert.equal(buf.toString('latin1', 8, 12), 'WEBP');
  const kind = buf.toString('latin1', 12, 16);
  const d = buf.subarray(20);
  if (kind === 'VP8 ') {
    assert.deepEqual([...d.subarray(3, 6)], [0x9d, 0x01, 0x2a], 'VP8 start code');
    return { kind, width: d.readUInt16LE(6) & 0x3fff, height: d.readUInt16LE(8) & 0x3fff };
  }
  if (kind === 'VP8L') {
    assert.equal(d[0], 0x2f);
    const bits = d.readUInt32LE(1);
    return { kind, width: (bits & 0x3fff) + 1, height: ((bits >> 14) & 0x3fff) + 1 };
  }
  assert.equal(kind, 'VP8X');
  return { kind, width: d.readUIntLE(4, 3) + 1, height: d.readUIntLE(7, 3) + 1 };
}

/** Width, height and components from a JPEG's start-of-frame segment. */
function jpegSize(buf) {
  assert.equal(buf.readUInt16BE(0), 0xffd8, 'SOI');
  assert.equal(buf.readUInt16BE(buf.length - 2), 0xffd9, 'EOI');
  let pos = 2;
  while (pos < buf.length) {
    assert.equal(buf[pos], 0xff, `marker at ${pos}`);
    const m = buf[pos + 1];
    const len = buf.readUInt16BE(pos + 2);
    if (m >= 0xc0 && m <= 0xcf && m !== 0xc4 && m !== 0xc8 && m !== 0xcc) {
      return { sof: m, height: buf.readUInt16BE(pos + 5), width: buf.readUInt16BE(pos + 7), components: buf[pos + 9] };
    }
    pos += 2 + len;
  }
  assert.fail('no start-of-frame marker');
}

test('portrait: 395 x 546 WebP, small enough for the hero', () => {
  const buf = read('site/images/dr-orvend.webp');
  const s = webpSize(buf);
  assert.equal(s.width, 395);
  assert.equal(s.height, 546);
  assert.ok(buf.length < 30 * 1024, `${buf.length} bytes`);
});

test('sharing card: 1200 x 630 colour JPEG', () => {
  const s = jpegSize(read('site/images/og-cover.jpg'));
  assert.equal(s.width, 1200);
  assert.equal(s.height, 630);
  assert.equal(s.components, 3);
});

test('header parsers reject wrong files', () => {
  const png = read('site/icons/favicon-32.png');
  assert.throws(() => webpSize(png));
  assert.throws(() => jpegSize(png));
  assert.throws(() => pngInfo(read('site/images/og-cover.jpg')));
  const bad = Buffer.from(png);
  bad[20] ^= 1; // inside IHDR: the CRC no longer matches
  if (typeof crc32 === 'function') assert.throws(() => pngInfo(bad), /CRC/);
});

// ---------------------------------------------------------------- vector icon and crawler files

test('favicon.svg: rounded gradient square with the letter as text', () => {
  const svg = read('site/favicon.svg').toString('utf8');
  const attrs = (tag) => {
    const m = svg.match(new RegExp(`<${tag}\\b([^>]*)>`));
    assert.ok(m, `<${tag}> present`);
    return Object.fromEntries([...m[1].matchAll(/([\w:-]+)="([^"]*)"/g)].map((a) => [a[1], a[2]]));
  };
  assert.equal(attrs('svg').viewBox, '0 0 64 64');
  const rect = attrs('rect');
  assert.deepEqual([rect.width, rect.height, rect.rx, rect.fill], ['64', '64', '18', 'url(#g)']);
  const grad = attrs('linearGradient');
  assert.deepEqual([grad.id, grad.x1, grad.y1, grad.x2, grad.y2], ['g', '0', '0', '1', '1']);
  const stops = [...svg.matchAll(/<stop offset="([^"]+)" stop-color="([^"]+)"/g)].map((m) => [m[1], m[2]]);
  assert.deepEqual(stops, [['0', '#FFB547'], ['1', '#FF6A4D']]);
  const text = attrs('text');
  assert.deepEqual(text, {
    x: '32', y: '45', 'text-anchor': 'middle', 'font-family': 'Arial Black,Arial,sans-serif',
    'font-weight': '900', 'font-size': '38', fill: '#1B1203',
  });
  assert.match(svg, /<text[^>]*>v<\/text>/);
  assert.ok(Math.abs(svg.length - 418) <= 40, `${svg.length} bytes`);
});

// The public address is a setting of the art generator; the crawler files must match it.
const PUBLIC_URL = read('tools/art/art.py').toString('utf8').match(/^PUBLIC_URL = "([^"]+)"$/m)[1];

test('public address setting is an absolute https address ending in a slash', () => {
  assert.match(PUBLIC_URL, /^https:\/\/[a-z0-9.-]+\/$/);
});

test('robots.txt: exact text', () => {
  assert.equal(read('site/robots.txt').toString('utf8'),
    `User-agent: *\nAllow: /\nSitemap: ${PUBLIC_URL}sitemap.xml\n`);
});

test('sitemap.xml: exact text', () => {
  assert.equal(read('site/sitemap.xml').toString('utf8'),
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    + '<urlset xmlns="http://www.sitemaps.org/schemas/sitemap/0.9">\n'
    + `<url><loc>${PUBLIC_URL}</loc><changefreq>weekly</changefreq></url>\n`
    + `<url><loc>${PUBLIC_URL}books/ielts-speaking-part1-42-topics.pdf</loc></url>\n`
    + '</urlset>\n');
});

// ---------------------------------------------------------------- Web app manifest

test('the manifest names its icons, shortcuts and screenshots, and every file is there at its size', () => {
  const m = JSON.parse(read('site/site.webmanifest').toString('utf8'));
  assert.equal(m.id, '/');
  assert.equal(m.start_url, '/?source=app');
  assert.equal(m.display, 'standalone');
  assert.deepEqual(m.display_override, ['standalone', 'minimal-ui']);
  assert.deepEqual(m.shortcuts.map(s => [s.short_name, s.url]),
    [['Courses', '/#courses'], ['Free lesson', '/#lesson'], ['Books', '/#books'], ['Timetable', '/#time']]);
  for (const icon of m.icons.filter(i => i.type === 'image/png')) {
    const png = read('site/' + icon.src);
    assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
  }
  assert.deepEqual(m.screenshots.map(s => [s.src, s.form_factor]), [
    ['screenshots/phone-home.webp', 'narrow'], ['screenshots/phone-courses.webp', 'narrow'],
    ['screenshots/desktop-home.webp', 'wide']]);
  for (const shot of m.screenshots) {
    const s = webpSize(read('site/' + shot.src));
    assert.equal(`${s.width}x${s.height}`, shot.sizes, shot.src);
  }
});
