// The first paint never waits for the web-font service: with its hosts hanging the page paints
// about as soon as with them refused (compared as a ratio, not against a time).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, BASE } from './lib.mjs';
import { firstPaint } from '../../tools/bench-paint.mjs';

let b;
before(async () => { b = await launch(); });
after(() => b.close());

test('hanging font hosts do not hold up the first paint', async () => {
  const best = async mode => {
    const t = [];
    for (let i = 0; i < 3; i++) t.push(await firstPaint(b.browser, BASE, mode));
    return Math.min(...t);
  };
  const refused = await best('refused');
  const hanging = await best('hanging');
  assert.ok(Number.isFinite(hanging), 'the page painted while the font hosts hung');
  assert.ok(hanging < refused * 1.5 + 50, `hanging ${hanging} ms against refused ${refused} ms`);
});
