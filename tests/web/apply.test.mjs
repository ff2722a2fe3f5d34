// Application form: the message and both send links, the required fields and their focus, the
// onboarding tick of a WhatsApp send, Sinhala labels over English values, the copy buttons.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openPage } from './lib.mjs';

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
  const text = 'New application\nName: Nimal Perera\nPhone: 077 123 4567\nEmail: \nLevel: Not sure\n' +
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
  await page.fill('#p', '0771234567');
  assert.equal(await fm(), 'Please enter your name and phone number.', 'typing leaves the message');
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
