// Phone numbers and e-mail addresses as learners type them: what passes, the one form a
// message carries, and why the rest is refused.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { checkPhone, phoneOut, checkEmail } from '../../web/scripts/contact-check.js';

test('Sri Lankan mobile numbers in every usual writing give one form', () => {
  for (const typed of [
    '077 123 4567', '0771234567', '077-123-4567', ' 077 123 4567  ', '077.123.4567', '(077) 123 4567',
    '+94 77 123 4567', '+94771234567', '+94-77-123-4567', '+94 (0)77 123 4567', '+94 077 123 4567',
    '94771234567', '94 77 123 4567', '0094 77 123 4567', '0094771234567', '771234567', '77 123 4567',
    '077\u00a0123\u00a04567', '077\u2013123\u20134567',
  ]) assert.deepEqual(checkPhone(typed), { ok: true, number: '+94 77 123 4567' }, JSON.stringify(typed));
  assert.deepEqual(checkPhone('070 999 0000'), { ok: true, number: '+94 70 999 0000' });
});

test('numbers from abroad need + or 00 and their country code', () => {
  for (const [typed, number] of [
    ['+971 50 123 4567', '+971501234567'], ['00971 50 123 4567', '+971501234567'],
    ['+82 10-1234-5678', '+821012345678'], ['+81 90 1234 5678', '+819012345678'], ['+1 (415) 555-2671', '+14155552671'],
  ]) assert.deepEqual(checkPhone(typed), { ok: true, number }, typed);
});

test('refused numbers say why', () => {
  for (const [typed, why] of [
    ['', 'empty'], ['   ', 'empty'], [null, 'empty'],
    ['abc', 'chars'], ['O77 123 4567', 'chars'], ['077 l23 4567', 'chars'], ['077 123 456x', 'chars'],
    ['077/123/4567', 'chars'], ['077+1234567', 'chars'], ['077 123 4567 ext 2', 'chars'],
    ['77123', 'form'], ['077 123', 'form'], ['077 123 45678', 'form'], ['0771234567890', 'form'],
    // landlines and Sri Lankan numbers that are not mobiles
    ['011 234 5678', 'form'], ['+94 11 234 5678', 'form'], ['+94', 'form'],
    // an overseas number without its + is not guessed at; too short or too long abroad
    ['971501234567', 'form'], ['+971 1234', 'form'], ['+1234567890123456', 'form'], ['+0 123 456 789', 'form'],
  ]) assert.deepEqual(checkPhone(typed), { ok: false, why }, JSON.stringify(typed));
});

test('a message carries the one form, or the text as typed when it cannot be read', () => {
  assert.equal(phoneOut(' 0771234567 '), '+94 77 123 4567');
  assert.equal(phoneOut(' 12 ab '), '12 ab');
  assert.equal(phoneOut(undefined), '');
});

test('e-mail: one @, a domain with a dot and a real ending; empty is allowed', () => {
  for (const typed of ['', '  ', 'nimal@gmail.com', ' nimal.perera@gmail.com ', 'n+classes@mail.example.lk',
    'a&b=c?d#e@example.com', 'NIMAL@YAHOO.CO.UK', 'නිමල්@උදාහරණ.ලංකා', 'x@my-school.edu.lk']) {
    assert.deepEqual(checkEmail(typed), { ok: true }, typed);
  }
  for (const typed of ['nimal@@gmail.com', 'nimal@gmail@com', 'nimal', 'nimal@', '@gmail.com', 'nimal@gmail',
    'nimal@gmail.', 'nimal@gmail..com', 'nimal@.com', 'nimal@gmail.c', 'nimal@gmail.123', 'nimal @gmail.com',
    'nimal@gmail .com', 'nimal@gmail,com', 'nimal@-gmail.com', '.nimal@gmail.com', 'ni..mal@gmail.com']) {
    assert.deepEqual(checkEmail(typed), { ok: false }, typed);
  }
});
