// Accessibility: axe-core's WCAG 2.x A and AA rules (its settled ones, not the experimental)
// over every view, in both themes and both languages.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { launch, openPage } from './lib.mjs';

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const VIEWS = ['home', 'learn', 'courses', 'about', 'lesson', 'apply', 'start', 'time', 'books', 'lms'];

let b;
before(async () => { b = await launch(); });
after(() => b.close());

// Violations on the page as it stands: "rule: target" lines.
async function violations(page) {
  const found = await page.evaluate(async () => {
    const experimental = Object.fromEntries(window.axe.getRules(['experimental'])
      .map(r => [r.ruleId, { enabled: false }]));
    const r = await window.axe.run(document, {
      resultTypes: ['violations'],
      rules: experimental,
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] },
    });
    return r.violations.flatMap(v => v.nodes.map(n => `${v.id}: ${n.target.join(' ')}`));
  });
  return found;
}

for (const theme of ['dark', 'light']) {
  for (const lang of ['en', 'si']) {
    test(`every view passes axe in the ${theme} theme, ${lang === 'en' ? 'English' : 'Sinhala'}`, async () => {
      const { page, context, errors } = await openPage(b.browser, {
        storage: { vel_lang: JSON.stringify(lang), vel_theme: JSON.stringify(theme) },
      });
      await page.addScriptTag({ content: AXE });
      const found = [];
      for (const view of VIEWS) {
        await page.evaluate(v => { location.hash = '#' + v; }, view);
        await page.waitForFunction(v => !document.getElementById(v).hidden, view);
        // The view's entry animation starts from transparent: measure colours once it has run.
        await page.evaluate(() => Promise.all(document.getAnimations()
          .filter(a => a.timeline === document.timeline).map(a => a.finished.catch(() => {}))));
        found.push(...(await violations(page)).map(v => `#${view} ${v}`));
      }
      assert.deepEqual(found, []);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
}

test('the first-visit language chooser passes axe', async () => {
  const { page, context } = await openPage(b.browser, { clock: true });
  await page.clock.runFor(700);
  await page.waitForSelector('#langModal', { state: 'visible' });
  await page.addScriptTag({ content: AXE });
  assert.deepEqual(await violations(page), []);
  await context.close();
});
