// Listen and record with Chromium's stand-in microphone: a take records for as long as the
// learner lets it (at most 15 s on the page's clock), the model sentence is spoken first and
// the recording plays only after it, Again plays both once more, and closing releases the
// microphone and the recording's URL. A refused, missing or absent microphone says so and
// leaves the rest of the phrase working. Speech is the stand-in of speech-stub.mjs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, axeViolations } from './lib.mjs';
import { openSpeaking } from './speech-stub.mjs';

let b;
before(async () => { b = await launch({ microphone: true }); });
after(() => b.close());

// Before the page's script: the streams handed out, the recordings made into URLs, the URLs
// revoked, and each play of a media element with the moment it ended.
function watchMedia() {
  window.__media = { streams: [], blobs: [], revoked: [], plays: [] };
  const m = window.__media;
  if (navigator.mediaDevices && navigator.mediaDevices.getUserMedia) {
    const get = navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
    navigator.mediaDevices.getUserMedia = c => get(c).then(s => { m.streams.push(s); return s; });
  }
  const make = URL.createObjectURL, revoke = URL.revokeObjectURL;
  URL.createObjectURL = o => { const u = make(o); if (o instanceof Blob && /audio|video|webm|ogg/.test(o.type)) m.blobs.push({ url: u, blob: o }); return u; };
  URL.revokeObjectURL = u => { m.revoked.push(u); revoke(u); };
  const play = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function () {
    const entry = { src: this.src, spokenBefore: window.__speech ? window.__speech.said.length : -1, ended: false };
    m.plays.push(entry);
    this.addEventListener('ended', () => { entry.ended = true; }, { once: true });
    return play.call(this);
  };
}

// Resolves when pred(arg) holds in the page, checked on every change of the document: waits on
// the page's own events, whatever its clock does.
const until = (page, pred, arg) => page.evaluate(`new Promise(res => {
  const f = (${pred}), a = ${JSON.stringify(arg === undefined ? null : arg)};
  const check = () => { if (!f(a)) return false; mo.disconnect(); res(); return true; };
  const mo = new MutationObserver(check);
  if (!check()) mo.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
})`);

// Resolves when pred holds, checked every 50 ms of real time (for state outside the document:
// the speech stand-in, the media log).
const poll = (page, pred, arg) => page.waitForFunction(pred, arg, { polling: 50, timeout: 20000 });

const bar = page => page.evaluate(() => {
  const $ = id => document.getElementById(id);
  const shown = id => !$(id).hidden;
  return {
    open: !$('recBar').hidden, live: $('recBar').classList.contains('rec-on'), text: $('recText').textContent,
    time: $('recTime').textContent, meter: shown('recMeter'), stop: shown('recStop'), again: shown('recAgain'),
    state: $('recState').textContent,
  };
});

const toasts = page => page.evaluate(() => {
  const t = document.getElementById('toast');
  if (!window.__toasts) {
    window.__toasts = [];
    new MutationObserver(() => window.__toasts.push(t.textContent)).observe(t, { childList: true, characterData: true, subtree: true });
  }
  return window.__toasts.splice(0);
});

const MODEL = "Hi, I'm Nimal. Nice to meet you.";
const REC = `#phrases [data-record="${MODEL}"]`;

test('a take: recorded as long as the learner speaks, the model first, then the recording; Again; Close frees everything', async () => {
  const { page, context, errors } = await openSpeaking(b.browser, { hash: '#lesson', lang: 'en', motion: true, init: [watchMedia] });
  await page.click(REC);
  await until(page, () => document.getElementById('recBar').classList.contains('rec-on'));
  let s = await bar(page);
  assert.deepEqual([s.open, s.text, s.meter, s.stop, s.again], [true, MODEL, true, true, false]);
  assert.equal(await page.getAttribute(REC, 'aria-pressed'), 'true');
  // The meter follows the stand-in microphone's tone.
  await poll(page, () => /scaleX\(0\.[0-9]*[1-9]|scaleX\(1/.test(document.getElementById('recLevel').style.transform));
  // Two seconds or more (a busy machine's timer may step past 0:02).
  await until(page, () => /^0:(0[2-9]|1\d)/.test(document.getElementById('recTime').textContent));
  await page.click(REC);
  // Stopped: the microphone is released, the model is spoken and nothing plays yet.
  await poll(page, text => window.__speech.current === text, MODEL);
  s = await bar(page);
  assert.deepEqual([s.live, s.stop], [false, false]);
  const shown = Number(s.time.split(':')[1]);
  assert.match(s.time, /^0:\d\d$/);
  assert.ok(shown >= 2, s.time);
  assert.equal(await page.getAttribute(REC, 'aria-pressed'), 'false');
  assert.ok(await page.evaluate(() => window.__media.streams[0].getTracks().every(t => t.readyState === 'ended')));
  assert.equal(await page.evaluate(() => window.__media.plays.length), 0);
  await page.evaluate(() => window.__speech.end());
  await poll(page, () => window.__media.plays.length === 1 && window.__media.plays[0].ended);
  await until(page, () => !document.getElementById('recAgain').hidden);
  const play = await page.evaluate(() => window.__media.plays[0]);
  assert.equal(play.src, await page.evaluate(() => window.__media.blobs[0].url));
  assert.equal(play.spokenBefore, 1, 'the recording played after the model');
  // The recording lasts as long as the timer said (decoded, not the container's word for it).
  const seconds = await page.evaluate(async () => {
    const data = await window.__media.blobs[0].blob.arrayBuffer();
    return (await new OfflineAudioContext(1, 1, 48000).decodeAudioData(data)).duration;
  });
  assert.ok(seconds > shown - 0.5 && seconds < shown + 1.5, `recorded ${seconds} s, the timer said ${s.time}`);
  // Again: the model, then the same recording.
  await page.click('#recAgain');
  await poll(page, () => window.__speech.said.length === 2);
  assert.equal(await page.evaluate(() => window.__media.plays.length), 1);
  await page.evaluate(() => window.__speech.end());
  await poll(page, () => window.__media.plays.length === 2 && window.__media.plays[1].ended);
  assert.equal(await page.evaluate(() => window.__media.plays[1].spokenBefore), 2);
  // Close: the URL is revoked, the bar hides and the focus returns to the phrase's button.
  await page.focus('#recClose');
  await page.keyboard.press('Enter');
  s = await bar(page);
  assert.equal(s.open, false);
  assert.equal(await page.evaluate(() => window.__media.revoked.filter(u => u === window.__media.blobs[0].url).length), 1);
  assert.equal(await page.evaluate(() => document.activeElement.getAttribute('data-record')), MODEL);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the recorder stops itself at 15 s on the page clock; reduced motion shows the timer without a meter', async () => {
  const { page, context, errors } = await openSpeaking(b.browser, {
    hash: '#lesson', lang: 'en', clock: { paused: true }, init: [watchMedia],
  });
  await page.click(REC);
  await until(page, () => document.getElementById('recBar').classList.contains('rec-on'));
  await page.clock.runFor(4000);
  let s = await bar(page);
  assert.deepEqual([s.time, s.meter, s.stop], ['0:04 / 0:15', false, true]);
  await page.clock.runFor(11000);
  await poll(page, text => window.__speech.current === text, MODEL);
  s = await bar(page);
  assert.deepEqual([s.live, s.time], [false, '0:15']);
  assert.ok(await page.evaluate(() => window.__media.streams[0].getTracks().every(t => t.readyState === 'ended')));
  // Leaving the view ends the take: speech cut off, nothing left playing, the URL revoked.
  await page.evaluate(() => { location.hash = '#home'; });
  await until(page, () => document.getElementById('recBar').hidden);
  assert.equal(await page.evaluate(() => window.__speech.current), null);
  assert.equal(await page.evaluate(() => window.__media.revoked.filter(u => u === window.__media.blobs[0].url).length), 1);
  assert.deepEqual(errors, []);
  await context.close();
});

test('the trainer\'s phrases carry the button; pressing another phrase while recording starts that one instead', async () => {
  const { page, context, errors } = await openSpeaking(b.browser, {
    hash: '#learn', lang: 'en', storage: { vel_learnState: JSON.stringify({ mode: 'p' }) }, init: [watchMedia],
  });
  const rows = await page.$$eval('#lbody .prow', rs => rs.map(r => !!r.querySelector('[data-record]')));
  assert.ok(rows.length > 0 && rows.every(Boolean));
  const [first, second] = await page.$$eval('#lbody [data-record]', bs => bs.slice(0, 2).map(x => x.getAttribute('data-record')));
  await page.click(`#lbody [data-record="${first}"]`);
  await until(page, () => document.getElementById('recBar').classList.contains('rec-on'));
  await page.click(`#lbody [data-record="${second}"]`);
  await poll(page, () => window.__media.streams.length === 2);
  await until(page, t => document.getElementById('recBar').classList.contains('rec-on') && document.getElementById('recText').textContent === t, second);
  assert.ok(await page.evaluate(() => window.__media.streams[0].getTracks().every(t => t.readyState === 'ended')));
  assert.deepEqual(await page.evaluate(() => window.__speech.said.length), 0, 'the dropped take plays nothing');
  // Escape in the bar closes it.
  await page.focus('#recStop');
  await page.keyboard.press('Escape');
  assert.equal((await bar(page)).open, false);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a refused, missing or absent microphone: a toast in the page\'s language, and the phrase still works', async () => {
  const cases = [
    ['refused', () => { navigator.mediaDevices.getUserMedia = () => Promise.reject(new DOMException('no', 'NotAllowedError')); }, 'en',
      'The microphone is blocked. Allow it in the browser\'s settings to record yourself.'],
    ['missing', () => { navigator.mediaDevices.getUserMedia = () => Promise.reject(new DOMException('none', 'NotFoundError')); }, 'en',
      'No microphone was found. Connect one to record yourself.'],
    ['no mediaDevices', () => { Object.defineProperty(Navigator.prototype, 'mediaDevices', { get: () => undefined, configurable: true }); }, 'si',
      'මෙම බ්‍රවුසරයේ පටිගත කිරීමේ පහසුකම නොමැත.'],
  ];
  for (const [name, init, lang, text] of cases) {
    const { page, context, errors } = await openSpeaking(b.browser, { hash: '#lesson', lang, init: [init] });
    await toasts(page);
    await page.click(REC);
    await until(page, () => document.getElementById('toast').className === 'on');
    assert.deepEqual(await toasts(page), [text], name);
    assert.equal((await bar(page)).open, false, name);
    await page.click(`#phrases [data-say="${MODEL}"]`);
    assert.equal(await page.evaluate(() => window.__speech.current), MODEL, name);
    assert.deepEqual(errors, [], name);
    await context.close();
  }
});

test('axe finds nothing while recording and after, in both themes and languages', async () => {
  for (const theme of ['dark', 'light']) {
    for (const lang of ['en', 'si']) {
      const label = theme + ' ' + lang;
      const { page, context, errors } = await openSpeaking(b.browser, { hash: '#lesson', lang, storage: { vel_theme: JSON.stringify(theme) } });
      await page.click(REC);
      await until(page, () => document.getElementById('recBar').classList.contains('rec-on'));
      assert.deepEqual(await axeViolations(page), [], label + ' recording');
      // Stopped by the press, or by the 15 s limit if the axe run took that long.
      await page.evaluate(() => { const stop = document.getElementById('recStop'); if (!stop.hidden && !stop.disabled) stop.click(); });
      await poll(page, () => window.__speech.current !== null);
      await page.evaluate(() => window.__speech.end());
      await until(page, () => !document.getElementById('recAgain').hidden);
      assert.deepEqual(await axeViolations(page), [], label + ' done');
      assert.deepEqual(errors, [], label);
      await context.close();
    }
  }
});
