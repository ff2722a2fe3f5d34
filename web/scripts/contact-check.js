// Phone numbers and e-mail addresses as learners type them, checked before a form sends them.
// Pure: no page, no storage, so both enrolment forms and the node tests share it.
//
// A Sri Lankan mobile number is accepted in the ways people write it (077 123 4567,
// 077-123-4567, 0771234567, 771234567, +94 77 123 4567, +94 (0)77 ..., 94771234567,
// 0094 77 ...) and always given back as "+94 77 123 4567". A number from abroad must start
// with + or 00 and its country code; it is given back as + and its digits (8 to 15 of them).

// Separators people put between digit groups: spaces of any kind, dashes, dots, brackets.
const SEPARATORS = /[\s\-\u2010-\u2015.()]/g;

// The number in its one outgoing form, or why it cannot be used:
//   { ok: true, number }   number is "+94 7X XXX XXXX" at home, "+<digits>" from abroad
//   { ok: false, why }     why is 'empty', 'chars' (a letter or a sign where digits belong)
//                          or 'form' (digits, but not a mobile number we can reach)
export function checkPhone(text) {
  const typed = String(text === null || text === undefined ? '' : text).trim();
  if (!typed) return { ok: false, why: 'empty' };
  // "+94 (0)77 ..." carries the home prefix in brackets; it is dropped with the brackets.
  const compact = typed.replace(/\(0\)/g, '').replace(SEPARATORS, '');
  if (!/^\+?\d+$/.test(compact)) return { ok: false, why: 'chars' };
  let international = null;
  if (compact.startsWith('+')) international = compact.slice(1);
  else if (compact.startsWith('00')) international = compact.slice(2);
  let national = null;
  if (international !== null) {
    if (international.startsWith('94')) national = international.slice(2).replace(/^0/, '');
    else if (/^[1-9]\d{7,14}$/.test(international)) return { ok: true, number: '+' + international };
    else return { ok: false, why: 'form' };
  } else if (/^947\d{8}$/.test(compact)) {
    national = compact.slice(2);
  } else {
    national = compact.replace(/^0/, '');
  }
  const m = /^(7\d)(\d{3})(\d{4})$/.exec(national);
  if (!m) return { ok: false, why: 'form' };
  return { ok: true, number: '+94 ' + m[1] + ' ' + m[2] + ' ' + m[3] };
}

// The number as a message carries it: the one form when it can be read, else as typed
// (trimmed), so that nothing the learner wrote is lost.
export function phoneOut(text) {
  const found = checkPhone(text);
  return found.ok ? found.number : String(text === null || text === undefined ? '' : text).trim();
}

// An e-mail address is one local part, one @ and a domain of at least two labels, the last of
// two letters or more (letters of any script, so a Sinhala domain passes); no spaces anywhere. Empty is allowed: both forms ask for it as optional.
//   { ok: true }   usable (or empty)
//   { ok: false }  not an address a reply could reach
const LOCAL = /^[^\s@"(),:;<>[\\\]]+$/u;
const LABEL = /^[\p{L}\p{N}](?:[\p{L}\p{M}\p{N}-]*[\p{L}\p{M}\p{N}])?$/u;
export function checkEmail(text) {
  const typed = String(text === null || text === undefined ? '' : text).trim();
  if (!typed) return { ok: true };
  const at = typed.split('@');
  if (at.length !== 2) return { ok: false };
  const [local, domain] = at;
  if (!LOCAL.test(local) || local.startsWith('.') || local.endsWith('.') || local.includes('..')) return { ok: false };
  const labels = domain.split('.');
  if (labels.length < 2 || !labels.every(label => LABEL.test(label))) return { ok: false };
  return { ok: /^\p{L}[\p{L}\p{M}]+$/u.test(labels[labels.length - 1]) };
}
