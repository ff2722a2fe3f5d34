// Installable app: the desktop window counts as installed; on a secure origin the service
// worker stores the core files and the page works offline; the install buttons, the iPhone
// sheet and the sorted app section; nothing is offered inside a frame.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPage, BASE, installabilityErrors, pageStarted } from './lib.mjs';

// The same host under the name "localhost": a secure context that is not the desktop window.
const LOCAL = BASE.replace('127.0.0.1', 'localhost');
const IPHONE = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_4 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.4 Mobile/15E148 Safari/604.1';
const OTHER_MOBILE = 'Mozilla/5.0 (X11; Linux x86_64; Mobile) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Safari/537.36';
const EN = { vel_lang: '"en"' };

let b;
before(async () => { b = await launch(); });
after(() => b.close());

// A page on LOCAL (other hosts refused), in English.
const openLocal = (options = {}) => openPage(b.browser, { base: LOCAL, lang: 'en', ...options });

const visibleInstall = page => page.evaluate(() => [...document.querySelectorAll('[data-install], [data-getapp]')]
  .filter(el => el.getBoundingClientRect().height > 0).length);

// Hands the page a browser install prompt whose choice is OUTCOME; counts prompt() calls.
const offerPrompt = (page, outcome) => page.evaluate(outcome => {
  window.__prompts = 0;
  const e = new Event('beforeinstallprompt', { cancelable: true });
  e.prompt = () => { window.__prompts++; };
  e.userChoice = Promise.resolve({ outcome });
  window.dispatchEvent(e);
  return e.defaultPrevented;
}, outcome);

const shownButtons = page => page.evaluate(() => [...document.querySelectorAll('[data-install]')]
  .map(btn => (btn.closest('.ga') ? btn.closest('.ga').dataset.os : btn.closest('header') ? 'header' : 'cta') + (btn.hidden ? '-' : '+')));

test('in the desktop window the page counts as installed: no install controls, no worker; the probe gets 404', async () => {
  const { page, context, errors } = await openPage(b.browser, { storage: EN, clock: false });
  const probe = page.waitForResponse(r => r.url().endsWith('download/Velorin.apk'));
  await page.reload();
  await pageStarted(page);
  assert.equal((await probe).status(), 404);
  assert.equal(await page.evaluate(() => document.documentElement.classList.contains('standalone')), true);
  assert.equal(await visibleInstall(page), 0);
  assert.equal(await offerPrompt(page, 'accepted'), true);
  assert.equal(await visibleInstall(page), 0, 'a prompt shows nothing in the desktop window');
  assert.equal(await page.evaluate(() => navigator.serviceWorker.getRegistrations().then(r => r.length)), 0);
  assert.equal(await page.isHidden('#apkBtn'), true);
  assert.deepEqual(errors, []);
  await context.close();
});

test('on a secure origin the worker stores the core files and the page works offline', async () => {
  const { page, context, errors } = await openLocal();
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => caches.open('velorin-v5').then(c => c.keys()).then(k => k.length >= 10));
  const stored = await page.evaluate(() => caches.open('velorin-v5').then(c => c.keys())
    .then(keys => keys.map(r => new URL(r.url).pathname).sort()));
  for (const p of ['/', '/index.html', '/favicon.svg', '/site.webmanifest', '/images/dr-orvend.webp',
    '/images/ielts-42-cover.webp', '/icons/icon-192.png', '/icons/icon-512.png', '/icons/apple-touch-icon.png',
    '/books/ielts-speaking-part1-42-topics.pdf']) assert.ok(stored.includes(p), p + ' stored');

  // An error page while online is passed on, but does not replace the stored page.
  const missing = await page.goto(LOCAL + 'no-such-page');
  assert.equal(missing.status(), 404);
  await context.setOffline(true);
  await page.goto(LOCAL + '#books');
  await pageStarted(page);
  assert.equal(await page.title(), 'Velorin Spoken English');
  assert.equal(await page.isVisible('#books'), true);
  const offline = await page.evaluate(async () => {
    const pdf = await fetch('books/ielts-speaking-part1-42-topics.pdf');
    const cover = await fetch('images/ielts-42-cover.webp');
    return [pdf.status, (await pdf.arrayBuffer()).byteLength > 100000, cover.status];
  });
  assert.deepEqual(offline, [200, true, 200]);
  await context.setOffline(false);

  assert.deepEqual(await installabilityErrors(context, page), [], 'Chromium finds the site installable');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a browser install prompt offers the buttons of this device; accepted hides them, dismissed keeps them', async () => {
  for (const outcome of ['accepted', 'dismissed']) {
    const { page, context, errors } = await openLocal();
    assert.deepEqual(await shownButtons(page), ['header-', 'pc-', 'android-', 'cta-']);
    assert.equal(await page.evaluate(() => document.querySelector('.ga.mine')?.dataset.os), 'pc');
    assert.equal(await offerPrompt(page, outcome), true, 'the browser\'s own offer is stopped');
    assert.deepEqual(await shownButtons(page), ['header+', 'pc+', 'android-', 'cta+']);
    const hints = await page.evaluate(() => [...document.querySelectorAll('.ga')].map(c => c.dataset.os + (c.classList.contains('show-hint') ? '+' : '-')));
    assert.deepEqual(hints, ['pc-', 'android+', 'ios-']);

    await page.click('header [data-install]');
    assert.equal(await page.evaluate(() => window.__prompts), 1);
    await page.evaluate(() => new Promise(r => setTimeout(r, 0))); // the choice settles
    if (outcome === 'accepted') {
      assert.deepEqual(await shownButtons(page), ['header-', 'pc-', 'android-', 'cta-']);
    } else {
      assert.deepEqual(await shownButtons(page), ['header+', 'pc+', 'android-', 'cta+']);
      // No prompt is held any more: the next click explains the browser menu.
      await page.click('header [data-install]');
      assert.equal(await page.textContent('#toast'), 'Open your browser menu and choose Install app.');
      assert.equal(await page.evaluate(() => window.__prompts), 1);
    }
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test('installed: the buttons go and a toast says where to find the app', async () => {
  const { page, context, errors } = await openLocal();
  await offerPrompt(page, 'dismissed');
  await page.evaluate(() => window.dispatchEvent(new Event('appinstalled')));
  assert.deepEqual(await shownButtons(page), ['header-', 'pc-', 'android-', 'cta-']);
  assert.equal(await page.textContent('#toast'), 'Velorin is installed. Find it on your home screen.');
  assert.deepEqual(errors, []);
  await context.close();
});

test('on an iPhone the buttons show at once and open the sheet, which "Got it" and the backdrop close', async () => {
  const { page, context, errors } = await openLocal({ userAgent: IPHONE, viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  assert.deepEqual(await shownButtons(page), ['header+', 'pc-', 'android-', 'cta+']);
  assert.equal(await page.evaluate(() => document.querySelector('.ga.mine')?.dataset.os), 'ios');
  await page.evaluate(() => document.querySelector('.cta [data-install]').click());
  assert.equal(await page.isVisible('#iosSheet'), true);
  await page.click('#iosClose');
  assert.equal(await page.isHidden('#iosSheet'), true);
  await page.evaluate(() => document.getElementById('iosHow').click());
  assert.equal(await page.isVisible('#iosSheet'), true);
  await page.mouse.click(5, 5); // the backdrop, outside the panel
  assert.equal(await page.isHidden('#iosSheet'), true);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a mobile device that is neither Android nor iPhone gets no sorted grid', async () => {
  const { page, context, errors } = await openLocal({ userAgent: OTHER_MOBILE });
  const r = await page.evaluate(() => ({
    sorted: document.getElementById('gaGrid').classList.contains('sorted'),
    mine: document.querySelectorAll('.ga.mine').length,
  }));
  assert.deepEqual(r, { sorted: false, mine: 0 });
  assert.deepEqual(errors, []);
  await context.close();
});

test('inside another page\'s frame nothing is offered, probed or registered', async () => {
  const context = await b.browser.newContext({ reducedMotion: 'reduce' });
  const asked = [];
  await context.route(url => url.hostname !== 'localhost', route => route.abort());
  context.on('request', r => { if (r.url().includes('Velorin.apk')) asked.push(r.url()); });
  await context.route(LOCAL + 'frame-host.html', route => route.fulfill({
    contentType: 'text/html', body: `<iframe src="${LOCAL}" width="1200" height="800"></iframe>`,
  }));
  const page = await context.newPage();
  await page.goto(LOCAL + 'frame-host.html');
  const frame = await (await page.waitForSelector('iframe')).contentFrame();
  await frame.waitForLoadState('load');
  await frame.evaluate(() => {
    const e = new Event('beforeinstallprompt', { cancelable: true });
    e.prompt = () => {};
    e.userChoice = Promise.resolve({ outcome: 'accepted' });
    window.dispatchEvent(e);
  });
  const shown = await frame.evaluate(() => [...document.querySelectorAll('[data-install]')].filter(b => !b.hidden).length);
  assert.equal(shown, 0);
  assert.equal(await frame.evaluate(() => navigator.serviceWorker.getRegistrations().then(r => r.length)), 0);
  assert.deepEqual(asked, []);
  await context.close();
});
