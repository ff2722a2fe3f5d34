// Application form: the message and both send links, the required fields and their focus, the
// number and e-mail checks with their errors beside the fields, the onboarding tick of a
// WhatsApp send, Sinhala labels over English values, the copy buttons.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPage, axeViolations, fieldState } from './lib.mjs';

const EN = { vel_lang: '"en"' };
const WA = 'https://wa.me/94771234567?text=';
const MAIL = 'mailto:hello@velorin.lk,classes@velorin.lk?subject=';

let b;
before(async () => { b = await launch(); });
after(() => b.close());

// Both send links, their texts decoded.
const links = page => page.evaluate(() => {
  const sw = document.getElementById('sw').getAttribute('href');
  const se = document.getElementById('se').getAttribute('href');
  const q = se.indexOf('?subject=');
  const amp = se.indexOf('&body=');
  return {
    sw,
    text: decodeURIComponent(sw.slice(sw.indexOf('?text=') + 6)),
    se,
    subject: decodeURIComponent(se.slice(q + 9, amp)),
    body: decodeURIComponent(se.slice(amp + 6)),
  };
});

// Records, for each click on a send link, whether the page cancelled it; then cancels it
// itself, so no window or mail program opens during the test.
const watchSends = page => page.evaluate(() => {
  window.sends = [];
  window.addEventListener('click', e => {
    const a = e.target.closest('#sw, #se');
    if (!a) return;
    window.sends.push([a.id, e.defaultPrevented]);
    e.preventDefault();
  });
});
const sends = page => page.evaluate(() => window.sends.splice(0));
const ob = page => page.evaluate(() => localStorage.getItem('vel_ob'));

test('the links carry the message from the start and follow every input', async () => {
  const { page, context, errors } = await openPage(b.browser, { hash: '#apply', storage: EN });
  let l = await links(page);
  assert.ok(l.sw.startsWith(WA), l.sw);
  assert.equal(l.text, 'New application\nName: \nPhone: \nEmail: \nLevel: Beginner\n' +
    'Goal: Everyday conversation\nBest time: Weekday mornings\nNotes: ');
  assert.ok(l.se.startsWith(MAIL), 'both addresses, unencoded');
  assert.equal(l.subject, 'Application: ');

  await page.fill('#n', '  Nimal Perera ');
  await page.fill('#p', ' 077 123 4567');
  await page.selectOption('#l', 'Not sure');
  await page.selectOption('#g', 'PTE');
  await page.selectOption('#t', 'Weekends');
  await page.fill('#m', '  Evenings suit me.\nI work in Kandy.  ');
  l = await links(page);
  const text = 'New application\nName: Nimal Perera\nPhone: +94 77 123 4567\nEmail: \nLevel: Not sure\n' +
    'Goal: PTE\nBest time: Weekends\nNotes: Evenings suit me.\nI work in Kandy.';
  assert.equal(l.text, text);
  assert.equal(l.subject, 'Application: Nimal Perera');
  assert.equal(l.body, text);
  // Characters that mean something in an address stay inside the text.
  await page.fill('#e', 'a&b=c?d#e@example.com');
  l = await links(page);
  assert.match(l.text, /^Email: a&b=c\?d#e@example\.com$/m);
  assert.equal(l.body, l.text);

  // Enter in a field never submits the form away.
  await page.press('#n', 'Enter');
  assert.equal(await page.evaluate(() => location.hash), '#apply');
  assert.equal(await page.inputValue('#n'), '  Nimal Perera ');
  assert.deepEqual(errors, []);
  await context.close();
});

test('name and phone are required: message, focus, the link held back; WhatsApp ticks, e-mail does not', async () => {
  const { page, context, errors } = await openPage(b.browser, { hash: '#apply', storage: EN });
  await watchSends(page);
  const fm = () => page.textContent('#fm');
  const focused = () => page.evaluate(() => document.activeElement.id);

  await page.fill('#n', '   ');
  await page.fill('#p', '0771234567');
  await page.click('#sw');
  assert.deepEqual(await sends(page), [['sw', true]]);
  assert.equal(await fm(), 'Please enter your name and phone number.');
  assert.equal(await focused(), 'n');

  await page.fill('#n', 'Nimal');
  await page.fill('#p', '');
  await page.click('#se');
  assert.deepEqual(await sends(page), [['se', true]]);
  assert.equal(await focused(), 'p');
  await page.fill('#p', '077');
  assert.equal(await fm(), 'Please enter your name and phone number.', 'a number still unusable keeps the message');
  await page.fill('#p', '0771234567');
  assert.equal(await fm(), '', 'the corrected field takes the message with it');
  assert.equal(await ob(page), null, 'no tick for a held-back send');

  await page.click('#se');
  assert.deepEqual(await sends(page), [['se', false]]);
  assert.equal(await fm(), '');
  assert.equal(await ob(page), null, 'e-mail does not tick');

  await page.click('#sw');
  assert.deepEqual(await sends(page), [['sw', false]]);
  assert.equal(await ob(page), '[null,null,true]');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the WhatsApp tick keeps other entries and survives a stored value that is not a list', async () => {
  for (const [stored, after] of [
    ['[true,false,false,true]', '[true,false,true,true]'],
    ['[true]', '[true,null,true]'],
    ['7', '[null,null,true]'],
    ['"yes"', '[null,null,true]'],
    ['{"2":false}', '[null,null,true]'],
    ['not json', '[null,null,true]'],
  ]) {
    const { page, context, errors } = await openPage(b.browser, { hash: '#apply', storage: { ...EN, vel_ob: stored } });
    await watchSends(page);
    await page.fill('#n', 'Nimal');
    await page.fill('#p', '0771234567');
    await page.click('#sw');
    assert.deepEqual(await sends(page), [['sw', false]], stored);
    assert.equal(await ob(page), after, stored);
    assert.deepEqual(errors, [], stored);
    await context.close();
  }
});

test('on a Sinhala page the drop-downs show Sinhala while the message stays English', async () => {
  const { page, context, errors } = await openPage(b.browser, { hash: '#apply', storage: { vel_lang: '"si"' } });
  const shown = await page.$$eval('#l option, #g option, #t option', os => os.map(o => [o.value, o.textContent]));
  for (const [value, text] of shown) {
    if (value === 'IELTS' || value === 'PTE') assert.equal(text, value);
    else assert.match(text, /^[\u0D80-\u0DFF\u200D\s]+$/, value + ' shows Sinhala');
  }
  await page.selectOption('#l', 'Intermediate');
  await page.selectOption('#g', 'Work and interviews');
  await page.selectOption('#t', 'Weekday evenings');
  const { text } = await links(page);
  assert.match(text, /^Level: Intermediate\nGoal: Work and interviews\nBest time: Weekday evenings$/m);
  assert.ok(text.startsWith('New application\nName: '));

  await watchSends(page);
  await page.click('#sw');
  assert.match(await page.textContent('#fm'), /^[\u0D80-\u0DFF\u200D\s.]+$/, 'the check speaks Sinhala');
  assert.deepEqual(errors, []);
  await context.close();
});

test('copy buttons: clipboard and its toast, else the contact text selected', async () => {
  const granted = await openPage(b.browser, {
    hash: '#apply', storage: EN, permissions: ['clipboard-read', 'clipboard-write'],
  });
  await granted.page.locator('#apply .copy').nth(0).click();
  await granted.page.waitForFunction(() => document.getElementById('toast').textContent.startsWith('Copied'));
  assert.equal(await granted.page.textContent('#toast'), 'Copied: +94771234567');
  assert.equal(await granted.page.evaluate(() => navigator.clipboard.readText()), '+94771234567');
  assert.deepEqual(granted.errors, []);
  await granted.context.close();

  // Refused, missing, and throwing clipboards all fall back to the selection.
  const clipboards = {
    refused: () => { navigator.clipboard.writeText = () => Promise.reject(new DOMException('denied', 'NotAllowedError')); },
    missing: () => { Object.defineProperty(Navigator.prototype, 'clipboard', { get: () => undefined }); },
    throwing: () => { navigator.clipboard.writeText = () => { throw new Error('no'); }; },
  };
  for (const [name, stub] of Object.entries(clipboards)) {
    const { page, context, errors } = await openPage(b.browser, { hash: '#apply', storage: EN });
    await page.evaluate(stub);
    await page.locator('#apply .copy').nth(1).click();
    await page.waitForFunction(() => document.getElementById('toast').textContent !== '');
    assert.equal(await page.textContent('#toast'), 'Selected. Press copy on your keyboard.', name);
    assert.equal(await page.evaluate(() => String(getSelection())), 'hello@velorin.lk', name);
    assert.equal(await page.evaluate(() => getSelection().rangeCount), 1, name);
    assert.deepEqual(errors, [], name);
    await context.close();
  }
});

test('phone and e-mail are checked: each error beside its field and marked, the sends held back', async () => {
  const { page, context, errors } = await openPage(b.browser, { hash: '#apply', storage: EN });
  await watchSends(page);
  const DIGITS = 'Use digits only, like 077 123 4567.';
  const FORM = 'Enter a Sri Lankan mobile number like 077 123 4567, or an overseas number starting with + and the country code.';
  const MAILERR = 'Check the email address: it needs one @ and a full ending, like name@gmail.com.';
  await page.fill('#n', 'Nimal');
  for (const [phone, email, phoneErr, mailErr] of [
    ['abc', '', DIGITS, null], ['07l 123 4567', '', DIGITS, null], ['77123', '', FORM, null], ['011 234 5678', '', FORM, null],
    ['0771234567', 'nimal@@gmail.com', null, MAILERR], ['0771234567', 'nimal@gmail', null, MAILERR],
    ['12', 'x', FORM, MAILERR],
  ]) {
    await page.fill('#p', phone);
    await page.fill('#e', email);
    await page.click('#sw');
    assert.deepEqual(await sends(page), [['sw', true]], phone + ' ' + email);
    assert.equal(await page.textContent('#fm'), 'Some details need correcting: see the message under each marked field.');
    const p = await fieldState(page, 'p'), e = await fieldState(page, 'e');
    assert.deepEqual([p.error, e.error], [phoneErr, mailErr], phone + ' ' + email);
    const bad = phoneErr ? p : e;
    assert.deepEqual([bad.beside, bad.invalid, bad.describedBy, bad.focused], [true, 'true', (phoneErr ? 'p' : 'e') + '-err', true]);
  }
  // Corrected, each error goes; the message line with the last one.
  await page.fill('#p', '+94 77 123 4567');
  assert.deepEqual([(await fieldState(page, 'p')).error, (await fieldState(page, 'p')).invalid, (await fieldState(page, 'p')).describedBy], [null, null, null]);
  assert.notEqual(await page.textContent('#fm'), '');
  await page.fill('#e', 'nimal@gmail.com');
  assert.equal(await page.textContent('#fm'), '');
  for (const [phone, sent] of [['077-123-4567', '+94 77 123 4567'], ['0094 71 234 5678', '+94 71 234 5678'], ['+44 20 7946 0958', '+442079460958']]) {
    await page.fill('#p', phone);
    await page.click('#se');
    assert.deepEqual(await sends(page), [['se', false]], phone);
    const se = await page.getAttribute('#se', 'href');
    assert.match(decodeURIComponent(se.slice(se.indexOf('&body=') + 6)), new RegExp('^Phone: ' + sent.replace('+', '\\+') + '$', 'm'));
  }
  assert.deepEqual(errors, []);
  await context.close();
});

test('on a phone the error is in sight beside its field, in English and Sinhala; a language change says it again', async () => {
  for (const lang of ['en', 'si']) {
    const { page, context, errors } = await openPage(b.browser, {
      hash: '#apply', lang, viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true,
    });
    await watchSends(page);
    await page.fill('#n', 'Nimal');
    await page.fill('#p', '77123');
    await page.locator('#sw').scrollIntoViewIfNeeded();
    await page.locator('#sw').tap();
    const p = await fieldState(page, 'p');
    assert.ok(p.seen && p.focused && p.invalid === 'true', JSON.stringify(p));
    if (lang === 'si') assert.match(p.error, /ශ්‍රී ලංකා ජංගම/);
    await page.screenshot({ path: '/tmp/r20b-apply-error-390' + (lang === 'si' ? '-si' : '') + '.png' });
    assert.deepEqual(await axeViolations(page), [], lang);
    await page.click(lang === 'si' ? '#lang-en' : '#lang-si');
    const again = (await fieldState(page, 'p')).error;
    assert.equal(/[\u0D80-\u0DFF]/.test(again), lang === 'en', again);
    assert.deepEqual(errors, []);
    await context.close();
  }
});
