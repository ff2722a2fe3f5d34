// A practice take as pure steps: what a press means in each step, the order record -> model ->
// recording -> done, the timer's text at the limit, and what each microphone error tells.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { MIC_PROBLEMS, TAKE_LIMIT, clockText, levelOf, micProblem, nextStep, pressMeans, timerText } from '../../web/features/87-record/take.js';

test('a take runs record, model, recording, done; presses and stray events in between', () => {
  const walk = events => events.reduce((s, e) => nextStep(s, e), 'idle');
  assert.equal(walk(['press', 'granted', 'press', 'stop', 'heard', 'played']), 'done');
  assert.equal(walk(['press', 'granted', 'stop']), 'model', 'the limit stops without a press');
  assert.equal(walk(['press', 'granted', 'press', 'stop', 'heard', 'played', 'again']), 'model');
  // The recording never plays before the model has been heard, whatever arrives early.
  assert.equal(walk(['press', 'granted', 'stop', 'played']), 'model');
  assert.equal(walk(['press', 'heard', 'played', 'again']), 'asking');
  assert.equal(walk(['press', 'failed']), 'idle');
  for (const step of ['asking', 'recording', 'stopping', 'model', 'mine', 'done']) assert.equal(nextStep(step, 'close'), 'idle', step);
  const presses = [
    ['idle', true, 'start'], ['asking', true, 'wait'], ['asking', false, 'wait'], ['recording', true, 'stop'],
    ['recording', false, 'start'], ['stopping', true, 'wait'], ['model', true, 'start'], ['done', false, 'start'],
  ];
  for (const [step, same, means] of presses) assert.equal(pressMeans(step, same), means, step + ' ' + same);
});

test('timer text, capped at the limit', () => {
  assert.equal(TAKE_LIMIT, 15000);
  const cases = [[0, '0:00 / 0:15'], [999, '0:00 / 0:15'], [4200, '0:04 / 0:15'], [15000, '0:15 / 0:15'], [61000, '0:15 / 0:15'], [-5, '0:00 / 0:15']];
  for (const [ms, text] of cases) assert.equal(timerText(ms), text, String(ms));
  assert.equal(clockText(75000), '1:15');
});

test('microphone errors: refused, missing, busy or unsupported, each with a text in both languages', () => {
  const cases = [
    ['NotAllowedError', 'refused'], ['SecurityError', 'refused'], ['NotFoundError', 'missing'],
    ['OverconstrainedError', 'missing'], ['NotReadableError', 'busy'], ['TypeError', 'unsupported'],
  ];
  for (const [name, problem] of cases) assert.equal(micProblem({ name }), problem, name);
  assert.equal(micProblem(null), 'unsupported');
  for (const [en, si] of Object.values(MIC_PROBLEMS)) assert.ok(en && /[\u0D80-\u0DFF]/.test(si));
});

test('level: silence is 0, a loud block fills the meter', () => {
  assert.equal(levelOf(new Uint8Array(64).fill(128)), 0);
  assert.equal(levelOf(Uint8Array.from({ length: 64 }, (_, i) => (i % 2 ? 0 : 255))), 1);
  assert.equal(levelOf([]), 0);
});
