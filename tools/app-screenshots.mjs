#!/usr/bin/env node
// The web app manifest's screenshots, taken from the real page: the phone home screen and the
// course wizard at 390x844 points (780x1688 pixels), and the desktop home at 1280x800. Needs a
// running host (VELORIN_URL or http://127.0.0.1:47651/) and cwebp (Debian's webp).
//
//   node tools/app-screenshots.mjs [out-dir]      (default: site/screenshots)
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, openPage } from '../tests/web/lib.mjs';

const out = process.argv[2] || new URL('../site/screenshots/', import.meta.url).pathname;
const SHOTS = [
  { file: 'phone-home', hash: '', viewport: { width: 390, height: 844 }, scale: 2, mobile: true },
  { file: 'phone-courses', hash: '#courses', viewport: { width: 390, height: 844 }, scale: 2, mobile: true },
  { file: 'desktop-home', hash: '', viewport: { width: 1280, height: 800 }, scale: 1, mobile: false },
];

mkdirSync(out, { recursive: true });
const tmp = mkdtempSync(join(tmpdir(), 'app-shots-'));
const { browser, close } = await launch();
try {
  for (const s of SHOTS) {
    const { page, context } = await openPage(browser, {
      hash: s.hash, viewport: s.viewport, deviceScaleFactor: s.scale, isMobile: s.mobile, hasTouch: s.mobile,
      colorScheme: 'dark', storage: { vel_lang: '"en"' },
    });
    // Still pictures: every animation at its end state.
    await page.evaluate(() => Promise.all(document.getAnimations()
      .filter(a => a.timeline === document.timeline && a.effect?.getTiming().iterations !== Infinity)
      .map(a => a.finished.catch(() => {}))));
    const png = join(tmp, s.file + '.png');
    await page.screenshot({ path: png });
    execFileSync('cwebp', ['-quiet', '-q', '78', '-m', '6', '-metadata', 'none', png, '-o', join(out, s.file + '.webp')]);
    console.log(join(out, s.file + '.webp'));
    await context.close();
  }
} finally {
  await close();
  rmSync(tmp, { recursive: true, force: true });
}
