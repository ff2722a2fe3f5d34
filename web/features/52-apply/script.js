// Application form: the learner's details leave as a prepared message, through WhatsApp or the
// mail program. Nothing of the form is kept; every value is read, trimmed, when it is used.

import { $, CFG, WA_BASE } from '../../scripts/config.js';
import { tr } from '../../scripts/i18n.js';
import { toast } from '../../scripts/toast.js';
import { tickOb } from '../../scripts/onboarding.js';

// The trimmed value of a form field.
function v(id) {
  const el = $(id);
  return el ? String(el.value).trim() : '';
}

// The application message; always English (the drop-downs carry English values).
function msg() {
  return [
    'New application',
    'Name: ' + v('n'),
    'Phone: ' + v('p'),
    'Email: ' + v('e'),
    'Level: ' + v('l'),
    'Goal: ' + v('g'),
    'Best time: ' + v('t'),
    'Notes: ' + v('m'),
  ].join('\n');
}

// Both send links carry the form as it stands.
function up() {
  const text = encodeURIComponent(msg());
  const sw = $('sw'), se = $('se');
  if (sw) sw.href = WA_BASE + CFG.wa + '?text=' + text;
  if (se) se.href = 'mailto:' + CFG.email + '?subject=' + encodeURIComponent('Application: ' + v('n')) + '&body=' + text;
}

// Name and phone are required; the first empty one takes the focus.
function okForm() {
  const fm = $('fm');
  const name = v('n');
  if (!name || !v('p')) {
    if (fm) fm.textContent = tr('Please enter your name and phone number.', 'කරුණාකර ඔබේ නම සහ දුරකථන අංකය ඇතුළත් කරන්න.');
    const el = $(name ? 'p' : 'n');
    if (el) el.focus();
    return false;
  }
  if (fm) fm.textContent = '';
  return true;
}

// Selects el's whole text as the page's only selection and says how to copy it.
function selectText(el) {
  try {
    const range = document.createRange();
    range.selectNodeContents(el);
    const selection = window.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    toast(tr('Selected. Press copy on your keyboard.', 'තෝරාගත්තා. දැන් යතුරුපුවරුවෙන් පිටපත් කරන්න.'));
  } catch (e) { /* nothing left to offer */ }
}

const FORM = $('f');
if (FORM) {
  FORM.addEventListener('input', up);
  FORM.addEventListener('submit', e => e.preventDefault());
  FORM.addEventListener('click', e => {
    const link = e.target.closest('#sw, #se');
    if (!link) return;
    if (!okForm()) {
      e.preventDefault();
      return;
    }
    up();
    if (link.id === 'sw') tickOb('sendApplication');
  });
}
up();

// Copy buttons anywhere in the page: the clipboard, else the text beside the button selected.
document.addEventListener('click', e => {
  const button = e.target.closest('[data-copy]');
  if (!button) return;
  const text = button.getAttribute('data-copy');
  const fallback = () => selectText(button.previousElementSibling);
  try {
    navigator.clipboard.writeText(text).then(() => toast(tr('Copied: ', 'පිටපත් කළා: ') + text), fallback);
  } catch (err) {
    fallback();
  }
});
