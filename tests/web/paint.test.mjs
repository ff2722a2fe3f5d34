// The first paint never waits for the web-font service: with its hosts hanging the page paints
// about as soon as with them refused. Loads alternate between the two so a busy machine slows
// both alike; the margin is under the three seconds a blocked web font would hide text for.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, BASE } from './lib.mjs';
import { firstPaint } from '../../tools/bench-paint.mjs';

let b;
before(async () => { b = await launch(); });
after(() => b.close());

test('hanging font hosts do not hold up the first paint', async () => {
  let refused = Infinity, hanging = Infinity;
  for (let i = 0; i < 3; i++) {
    refused = Math.min(refused, await firstPaint(b.browser, BASE, 'refused'));
    hanging = Math.min(hanging, await firstPaint(b.browser, BASE, 'hanging'));
  }
  assert.ok(Number.isFinite(hanging), 'the page painted while the font hosts hung');
  assert.ok(hanging < refused + 2000, `hanging ${hanging} ms against refused ${refused} ms`);
});
