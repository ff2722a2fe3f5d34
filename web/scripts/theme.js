// Theme. The stylesheet follows the system colour scheme unless the root carries an explicit
// data-theme; the learner's choice is stored as "theme" once the theme button is first used.

import { $, st } from './config.js';
import { readColors, schemeLight } from './look.js';

(function restoreTheme() {
  const t = st('theme');
  if (t !== null && t !== undefined) document.documentElement.setAttribute('data-theme', String(t));
})();

// The theme in effect: the explicit choice, else what the system asks for.
function themeNow() {
  const t = document.documentElement.getAttribute('data-theme');
  if (t) return t;
  return schemeLight && schemeLight.matches ? 'light' : 'dark';
}

function switchTheme() {
  const next = themeNow() === 'dark' ? 'light' : 'dark';
  document.documentElement.setAttribute('data-theme', next);
  st('theme', next);
  readColors();
}

if ($('themeBtn')) $('themeBtn').addEventListener('click', switchTheme);
