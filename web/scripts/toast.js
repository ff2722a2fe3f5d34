// One-line transient message. A new toast replaces the text at once and restarts the timer.

import { $ } from './config.js';

let toastTimer = 0;

export function toast(text) {
  const el = $('toast');
  if (!el) return;
  el.textContent = String(text);
  el.className = 'on';
  clearTimeout(toastTimer);
  toastTimer = setTimeout(() => { el.className = ''; }, 2800);
}
