// A form field's own error: its message right under it (above a hint it may have), the field
// marked invalid for assistive technology and described by that message. Shared by the forms.

import { RM } from './config.js';

// Shows text as the field's error, or with an empty text removes the error and the marks.
// The message element is the field's id plus "-err"; it leads the field's description, before
// a hint the field may already carry.
export function fieldError(field, text) {
  const id = field.id + '-err';
  let note = document.getElementById(id);
  const others = (field.getAttribute('aria-describedby') || '').split(/\s+/).filter(ref => ref && ref !== id);
  if (!text) {
    if (note) note.remove();
    field.removeAttribute('aria-invalid');
    if (others.length) field.setAttribute('aria-describedby', others.join(' '));
    else field.removeAttribute('aria-describedby');
    return;
  }
  if (!note) {
    note = document.createElement('p');
    note.className = 'ferr';
    note.id = id;
    field.insertAdjacentElement('afterend', note);
  }
  note.textContent = text;
  field.setAttribute('aria-invalid', 'true');
  field.setAttribute('aria-describedby', [id].concat(others).join(' '));
}

// Whether the field shows an error now.
export function hasFieldError(field) { return field.getAttribute('aria-invalid') === 'true'; }

// Focuses the field and brings it into the middle of the window with its label and message:
// a focus alone scrolls only as far as the field, and on a phone the message below it would
// stay under the keyboard or off the screen.
export function showFieldError(field) {
  field.focus({ preventScroll: true });
  const block = field.closest('.fld') || field;
  block.scrollIntoView({ block: 'center', behavior: RM ? 'instant' : 'smooth' });
}
